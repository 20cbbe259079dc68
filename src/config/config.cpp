// The setup record, paths and addresses of Config. Its tables are in config_tables.cpp.
#include "config/config.h"

#include "config/gvn_setup.h"
#include "shared/crc32.h"
#include "shared/environment.h"

namespace gorvan {

Config::Config(std::string_view systemDir, Log& log)
    : Config(systemDir, LoadSetupRecord(AsDirectory(systemDir), log.GetClock()), log) {
  // The other constructor has finished by now, so the translator that TranslatedPath needs is
  // there.
  forRun_ = true;
  log.Configure({setup_.LogStyle, setup_.LogLevelMask, TranslatedPath(setup_.AreaMgrLogFile), systemDir_});
}

// Members are initialized in the order of their declaration, and HostDirectory is already called
// for preReleases_, so systemDir_ and translator_ must stay declared before it. The function given
// to fileAreas_ holds this object's address, which the deleted copying keeps valid.
Config::Config(std::string_view systemDir, const GORVANcfg& setup, Log& log)
    : systemDir_(AbsolutePath(ResolveFileCase(AsDirectory(systemDir)))),
      log_(log),
      setup_(setup),
      translator_(systemDir_),
      temps_(log.GetClock()),
      marks_(systemDir_),
      programs_(log),
      preReleases_(systemDir_, HostDirectory(setup.QueuePath), log, setup.UtcOffset),
      fileAreas_(systemDir_, programs_, ProgramDirectory(), [this](std::string_view path) { return HostPath(path); },
                 {.Quiet = setup.RunRedirect}) {}

IoResult Config::SaveSetupRecord() const { return gorvan::SaveSetupRecord(systemDir_, setup_); }

std::string Config::HostPath(std::string_view configured) const {
  return configured.empty() ? "" : AbsolutePath(ResolveFileCase(TranslatedPath(configured)));
}

// The separator comes first, so that a rule for "C:\FIDO\" also translates "C:\FIDO".
std::string Config::HostDirectory(std::string_view configured) const {
  return AsDirectory(HostPath(AsDirectory(configured)));
}

std::string Config::HostDirectoryOrSystemDir(std::string_view configured) const {
  return configured.empty() ? systemDir_ : HostDirectory(configured);
}

std::uint8_t Config::AkaForAddress(const netaddress& destination, int preferred) const {
  return gorvan::AkaForAddress(destination, preferred, setup_.Addresses, setup_.AkaMatch);
}

// The first call reads the node table to learn which configured address owns each distance; later
// ones use the map.
std::uint32_t Config::AddressKey(const netaddress& address) {
  if (keyOwners_.empty()) {
    const auto claim = [this](const netaddress& configured) {
      if (configured.Zone == 0) return;
      // The first address at a distance becomes its owner. The same address claimed again changes
      // nothing, while a different one empties the entry, and it stays empty whoever claims it
      // next.
      auto& owner = keyOwners_.try_emplace(AddressDistance(configured, setup_.MainAddress()), configured).first->second;
      if (owner != configured) owner.reset();
    };
    for (const NodeMGRidx& node : Nodes().Items()) claim(node.Address);
    for (const netaddress& own : setup_.Addresses) claim(own);
    claim(setup_.PointAddress);
  }
  const std::uint32_t distance = AddressDistance(address, setup_.MainAddress());
  const auto owner = keyOwners_.find(distance);
  // An address that is not configured gets the CRC-32 even where its distance has an owner, so it
  // cannot take over that owner's number.
  return owner != keyOwners_.end() && owner->second == address ? distance : StrCrc32(AddressToStr(address));
}

FileAreaList& Config::FileAreas() {
  // The flag is set before the attempt, so a list that could not be opened is not tried again at
  // each use.
  if (!std::exchange(fileAreasTried_, true)) fileAreas_.OpenFileAreas(true);
  return fileAreas_;
}

FileAreaList& Config::UnopenedFileAreas() {
  // Keeps a later FileAreas from opening the list on its own after the caller has dealt with it.
  fileAreasTried_ = true;
  return fileAreas_;
}

}  // namespace gorvan
