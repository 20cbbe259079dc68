// Strangers' tags, file names and senders against a station's tables.
#include <cstdint>
#include <cstdlib>

#include "config/area_dir_name.h"
#include "support/station.h"

namespace gorvan {
namespace {

struct Fixture : test::Station {
  Fixture() : Station(test::kHub, test::RamDisk()) {
    AddEcho("GAMES", {test::kLink});
    AddGroup(1, "Games", "GAME*;?UTIL,*.X");
    AddMagic(MagicKind::NoForward, "A@#?*.Z*");
  }
};

// The station is built once and kept for all inputs. The lookups' results are ignored, as they
// only have to return.
void LookUp(std::string_view text) {
  static Fixture station;
  Config& config = station.Open();
  config.FindFileArea(text);
  config.FindNodeByEmail(text);
  config.AreaFromGroupTemplate(text, 0);
  MagicWalk walk;
  config.FindMagicForFile(text, text, walk);

  const std::string_view base = "/files/";
  const std::string directory = UniqueAreaDirName(config, base, text, true).value();
  // What follows the base, less the closing separator, must be one plain name: "/files/games/" has
  // 13 characters, the base 7, which leaves the 5 of "games".
  if (!IsPlainFileName(directory.substr(base.size(), directory.size() - base.size() - 1))) std::abort();
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gorvan::LookUp({reinterpret_cast<const char*>(data), size});
  return 0;
}
