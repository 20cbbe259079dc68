/*
 * Works out which of the station's directories a written path leads into, and which file on disk
 * it means. Both questions try the path as written, less its drive letter, and as the
 * configuration translates it. PlacesOf remembers its answer for each spelling of a directory, so
 * the comparisons on disk are made once per spelling, while Locate and FindInInbounds look at the
 * disk afresh on each call.
 */
#include "robots/maintenance/station_places.h"

#include "config/config.h"
#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

std::string_view WithoutDrive(std::string_view path) {
  const bool hasDrive = path.size() >= 2 && IsLetterChar(path[0]) && path[1] == ':';
  return hasDrive ? path.substr(2) : path;
}

}  // namespace

bool IsGone(const Path& file) { return File::Open(file, OpenMode::Read).Error().IsMissing(); }

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare name comes back
// whole.
std::string_view LastComponent(std::string_view path) { return path.substr(path.find_last_of("/\\:") + 1); }

StationPlaces::StationPlaces(const Config& config)
    : config_(config),
      inbound_(config.HostDirectory(config.Setup().InboundPath)),
      secondInbound_(config.HostDirectory(config.Setup().SecondInboundPath)),
      outboundMail_(config.HostDirectory(config.Setup().OutboundPath)),
      queue_(config.HostDirectory(config.Setup().QueuePath)),
      tics_(config.HostDirectory(config.Setup().TicPath)) {}

OptionBits<Place> StationPlaces::PlacesOf(std::string_view path) {
  const auto [known, isNew] = recognised_.try_emplace(SplitFileName(path).Directory);
  // A bare name keeps the empty set. If its empty directory were compared, it would equal every
  // place that the setup leaves empty.
  if (isNew && !known->first.empty()) known->second = Recognise(known->first);
  return known->second;
}

// A mailer that runs under DOS writes the paths that the setup has before they are translated.
OptionBits<Place> StationPlaces::Recognise(std::string_view directory) const {
  const Path asWritten = WithoutDrive(directory);
  const Path translated = config_.TranslatedPath(directory);
  const auto leadsTo = [&](const std::string& place) {
    const Path target = Path::Exact(place);
    return EqualsNoCase(asWritten.Text(), place) || IsSameFile(asWritten, target) || IsSameFile(translated, target);
  };
  OptionBits<Place> places;
  places.Set(Place::Inbound, leadsTo(inbound_) || leadsTo(secondInbound_));
  places.Set(Place::OutboundMail, leadsTo(outboundMail_));
  places.Set(Place::Queue, leadsTo(queue_));
  places.Set(Place::Tics, leadsTo(tics_));
  return places;
}

Path StationPlaces::Locate(std::string_view path) const {
  Path asWritten = WithoutDrive(path);
  const std::string directory = asWritten.Directory();
  // An existing directory settles the matter even when the file is not in it; no inbound is
  // searched then.
  if (!directory.empty() && DirExists(Path::Exact(directory))) return asWritten;
  // The translated path must name something that exists, or the search goes on in the inbounds.
  if (Path translated = config_.TranslatedPath(path); !directory.empty() && NameExists(translated)) return translated;
  return FindInInbounds(path).value_or(asWritten);
}

std::optional<Path> StationPlaces::FindInInbounds(std::string_view path) const {
  const std::string_view name = LastComponent(path);
  if (!IsPlainFileName(name)) return std::nullopt;
  // The first inbound wins when both hold a file of that name.
  for (const std::string* inbound : {&inbound_, &secondInbound_}) {
    if (inbound->empty()) continue;
    const std::optional<DirEntry> found = FindEntry(JoinPath(*inbound, name));
    if (found && found->IsRegularFile()) return found->Location;
  }
  return std::nullopt;
}

}  // namespace gorvan
