// The input is a system's address and a byte of flavours, then what T-Mail and others have left in its outbound: names,
// each behind a byte of length and a byte that makes it a file or a directory. A file and its TIC go into the system's
// box both or neither; the file stays where it was, nothing that waits in the outbound is replaced, and nothing else in
// it changes.
#include <filesystem>
#include <map>

#include "outbound/outbound.h"
#include "require.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan {
namespace {

constexpr std::string_view kOutbound = "flow/out/";
constexpr std::string_view kTheirs = "theirs";

struct Head {
  netaddress Address;
  std::uint8_t Flavours = 0;
};

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\0') != std::string_view::npos) {
    return false;
  }
  for (std::string_view rest = name; !rest.empty();) {
    const std::string_view part = SplitFirstWord(rest, '/');
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

// The files that were laid, by their name below the outbound.
std::map<std::string, std::string> Lay(const test::TempDir& dir, std::string_view entries) {
  std::map<std::string, std::string> files;
  while (entries.size() >= 2) {
    const auto length = static_cast<std::uint8_t>(entries[0]);
    const bool isFile = (entries[1] & 1) == 0;
    entries.remove_prefix(2);
    const std::string name(entries.substr(0, length));
    entries.remove_prefix(std::min<std::size_t>(length, entries.size()));
    const std::string path = Concat(kOutbound, name);
    if (!IsPlainName(name) || dir.Exists(path)) continue;
    // What lies on the way to it must be a directory.
    bool clear = true;
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      clear = clear && !files.contains(name.substr(0, slash));
    }
    if (!clear) continue;
    if (isFile) {
      dir.Write(path, kTheirs);
      files.emplace(name, kTheirs);
    } else {
      dir.MakeDir(path);
    }
  }
  return files;
}

void Exercise(std::string_view input) {
  if (input.size() < sizeof(Head)) return;
  static test::Station station(test::kHub, test::RamDisk());
  static Config& config = [&]() -> Config& {
    station.setup.LogFile = "";
    station.setup.MailerMode = MailerModeType::TMailMode;
    return station.Open();
  }();
  const test::TempDir& dir = station.dir;
  const auto head = RecordFrom<Head>(input);
  const FlavourTypeSet flavours = (head.Flavours & 1) != 0 ? FlavourTypeSet{FlavourType::Hold} : FlavourTypeSet{};
  const std::map<std::string, std::string> laid = Lay(dir, input.substr(sizeof head));
  const Path file = Path::Exact(dir.Write("files/a.zip", "a"));
  const Path tic = Path::Exact(dir.Write("tic/X.TIC", "tic"));

  Outbound outbound(config, station.log);
  const std::string box = outbound.FileBox(head.Address, flavours);
  const bool attached = outbound.FileBoxAttach(head.Address, file, tic, flavours);

  Require(dir.Read("files/a.zip") == "a");
  if (attached) {
    Require(dir.Read(box + "a.zip") == "a" && dir.Read(box + "X.TIC") == "tic" && !dir.Exists("tic/X.TIC"));
    Require(outbound.StillNames(head.Address, file, flavours));
  } else {
    Require(dir.Read("tic/X.TIC") == "tic");
    Require(!std::filesystem::is_regular_file(box + "a.zip") || dir.Read(box + "a.zip") != "a");
  }
  // Nothing that waits in a box is replaced: the mailer is still to send it.
  for (const auto& [name, contents] : laid) Require(dir.Read(Concat(kOutbound, name)) == contents);

  dir.Remove("flow/out");
  dir.MakeDir("flow/out");
  if (dir.Exists("tic/X.TIC")) dir.Remove("tic/X.TIC");
  station.shown.clear();
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
