// The input is a byte that chooses the form, then what a stranger controls: a request list, an SRIF file or an internet
// request list. Whatever it says, only offered files and the station's own report may reach the response list.
#include "filebase/file_lists.h"
#include "msgbase/poster.h"
#include "reports/notify/notifier.h"
#include "require.h"
#include "robots/freq/internet_request.h"
#include "robots/freq/rp_command.h"
#include "shared/text/concat.h"
#include "support/sample_templates.h"
#include "support/station.h"

namespace gorvan {
namespace {

void Describe(test::Station& station) {
  test::InstallSampleTemplates(station);
  station.setup.FileRequest.ReportTemplate = "REQUEST";
  station.setup.FileRequest.PublicGroups = StrToByteSet("0");
  station.AddEcho("GAMES");
  station.dir.Write("files/games/a.zip", "a");
  station.dir.Write("files/games/FILES.BBS", "A.ZIP  A game\n");
  station.dir.Write("secret/key.txt", "key");
  station.setup.AliasFile = station.dir.Write("alias.cfg", "GAME " + station.dir / "files/games/*.zip /pw\n");
}

// Every line names a file of the offered places or one that the station made.
void CheckResponse(const test::Station& station, std::string_view text) {
  while (!text.empty()) {
    const std::string_view line = SplitFirstWord(text, '\n');
    if (line.empty()) continue;
    const std::string_view path = line.substr(1);
    Require(path.starts_with(station.dir / "files/games/") || path.starts_with(station.dir / "out/") ||
            path.starts_with(station.dir / "tic/"));
    Require(path.find("..") == std::string_view::npos);
  }
}

void Exercise(std::string_view input) {
  if (input.empty()) return;
  const int form = static_cast<unsigned char>(input.front()) % 3;
  input.remove_prefix(1);

  test::Station station(test::kHub, test::RamDisk());
  Describe(station);
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Notifier notifier(config, poster, station.log, station.counters);
  FileLists lists(config, station.log);
  const FreqServices services{config, station.log, station.counters, poster, notifier, lists};
  const std::string response = station.dir / "response.lst";

  if (form == 0) {
    const std::string request = station.dir.Write("request.lst", input);
    RpCommand(services, std::vector<std::string>{"2:280/300", "Eve", "9600", "SECURE", response, request});
  } else if (form == 1) {
    const std::string srif = station.dir.Write("session.srf", Concat("ResponseList ", response, "\n", input));
    RpCommand(services, std::vector<std::string>{"-SRIF", srif});
  } else {
    const std::string list = station.dir.Write("system/GIRF.$$$", input);
    if (!ProcessInternetFileRequest(services, Path(list), {})) {
      Require(station.dir.Read(list) == input);
      return;
    }
    CheckResponse(station, station.dir.Read(list));
    return;
  }
  if (station.dir.Exists(response)) CheckResponse(station, station.dir.Read(response));
  Require(station.dir.Read("secret/key.txt") == "key");
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
