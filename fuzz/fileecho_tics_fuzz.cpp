// A stranger's delivery goes through the whole File command: a file's name, a NUL, a TIC, a NUL and the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "fileecho/tic/tic_record.h"
#include "require.h"
#include "shared/files/directory.h"
#include "shared/text/strings.h"
#include "support/file_run.h"

namespace gorvan::fuzz {
namespace {

// Deliver calls this before Open, so the nodes, groups and echoes are in place when the station's
// files are first listed.
void Describe(test::Station& station) {
  // No archiver or other external program is configured, so a delivery is handled by the program's
  // own code.
  station.setup.ExternalPrograms = {};
  station.setup.AliasFile = station.dir.Write("alias", "@ALL /all/FILES.ZIP\n");
  station.setup.StripAnsi = true;
  station.setup.UpdateDescriptIon = true;
  station.AddNode(test::kUplink).AllowAutoAdd = true;
  station.AddNode(test::kLink).TicMode = TicModeType::Advanced;
  station.AddGroup(1, "New", "N*").Template.Options2.Set(EchoOption2::OwnDirectory);
  FileMGRrec& echo = station.AddEcho("GAMES", {test::kUplink, test::kLink, test::kOtherLink});
  echo.Options = {EchoOption::HonourReplaces, EchoOption::HonourMagic, EchoOption::PictureSize,
                  EchoOption::ReportNewFiles};
  echo.DescSource = DescSourceType::LongDesc;
  echo.KeepIncomingCost = true;
  echo.KeepCount = 1;
}

void Deliver(std::string_view input) {
  const std::string_view name = SplitFirstWord(input, '\0');
  const std::string_view tic = SplitFirstWord(input, '\0');
  test::Station station(test::kHub, test::RamDisk());
  Describe(station);
  station.dir.Write("private", "secret");
  // A name that cannot be a file in the inbound is skipped, and then the TIC arrives without its
  // file.
  if (IsPlainFileName(name) && name.size() <= 255) station.dir.Write(Concat("in/", name), input);
  // Written last, so a delivered file that is itself called 1.TIC gives way to the TIC.
  station.dir.Write("in/1.TIC", tic);
  station.Open();
  // Listed only after Open, so that what opening creates does not count as a change made by the
  // delivery.
  const std::vector<std::string> before = station.dir.List();
  const std::string nodes = station.dir.Read("system/NODEFILE.GVN");

  test::ProcessTicsOf(station);

  Require(station.dir.List() == before && station.dir.Read("private") == "secret");
  Require(station.dir.Read("system/NODEFILE.GVN") == nodes);
  for (const std::string& outgoing : station.dir.List("tic")) {
    // Whatever the stranger's TIC claimed, each one sent on must name the hub as its sender, and
    // carry no hatch mark, no password and no negative cost.
    const TICrec sent = ParseTic(station.dir.Read("tic/" + outgoing), test::kHub);
    Require(sent.From == test::kHub && !sent.Hatch && sent.Pw.empty() && sent.Cost >= 0);
  }
}

}  // namespace
}  // namespace gorvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gorvan::fuzz::Deliver({reinterpret_cast<const char*>(data), size});
  return 0;
}
