// Archives from strangers, unpacked by the real unzip: a byte that chooses the road, a TIC, a NUL and a zip file. On
// the first road the zip is a TIC archive that brings TICs and their files; on the second it is the file that the TIC
// announces, whose FILE_ID.DIZ is read and which is packed anew. Whatever the members are called or point at, nothing
// outside the inbound and the echo changes, the work directories go, and no other file's bytes leak into what is sent.
#include <cstdint>
#include <string>
#include <string_view>

#include "fileecho/tic/tic_record.h"
#include "require.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/strings.h"
#include "support/file_run.h"

namespace gorvan::fuzz {
namespace {

constexpr int kZip = 5;
constexpr int kZap = 6;

void Describe(test::Station& station) {
  ArcRecord& zap = station.setup.ExternalPrograms.Archivers[kZap - 1];
  zap = station.setup.ExternalPrograms.Archivers[kZip - 1];
  zap.Extension = "ZAP";
  station.AddNode(test::kUplink);
  FileMGRrec& echo = station.AddEcho("GAMES", {test::kUplink, test::kLink});
  echo.DescSource = DescSourceType::FileIdDiz;
  echo.ConvertType = kZap;
  echo.Options2.Set(EchoOption2::ConvertNested);
}

// Every file below a directory of the station, links too.
void CheckNoLeak(const test::Station& station, std::string_view secret, const std::string& folder = "") {
  for (const std::string& name : station.dir.List(folder)) {
    const std::string path = folder + name;
    if (path == "private") continue;
    if (DirExists(Path::Exact(station.dir / path))) {
      CheckNoLeak(station, secret, path + "/");
    } else if (FileExistsShort(Path::Exact(station.dir / path))) {
      Require(station.dir.Read(path).find(secret) == std::string::npos);
    }
  }
}

void Deliver(std::string_view input) {
  if (input.empty()) return;
  // Named after the input, so that no input can hold it.
  const std::string secret = Concat("PRIVATE-", HexLong(StrCrc32(input)), HexLong(StrCrc32(Concat(input, input))));
  const bool ticArchive = input.front() % 2 == 0;
  input.remove_prefix(1);
  const std::string_view tic = SplitFirstWord(input, '\0');

  test::Station station(test::kHub, test::RamDisk());
  Describe(station);
  station.dir.Write("private", secret);
  station.dir.Write(ticArchive ? "in/PACK.ZIC" : "in/A.ZIP", input);
  if (!tic.empty()) station.dir.Write("in/1.TIC", tic);
  station.Open();
  const std::vector<std::string> before = station.dir.List();
  const std::string nodes = station.dir.Read("system/NODEFILE.GVN");

  test::ProcessTicsOf(station, {.DoCrcCheck = false});

  Require(station.dir.List() == before && station.dir.Read("private") == secret);
  Require(station.dir.Read("system/NODEFILE.GVN") == nodes);
  Require(station.dir.List("temp").empty());
  CheckNoLeak(station, secret);
  for (const std::string& outgoing : station.dir.List("tic")) {
    const TICrec sent = ParseTic(station.dir.Read("tic/" + outgoing), test::kHub);
    Require(sent.From == test::kHub && !sent.Hatch && sent.Pw.empty());
  }
}

}  // namespace
}  // namespace gorvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gorvan::fuzz::Deliver({reinterpret_cast<const char*>(data), size});
  return 0;
}
