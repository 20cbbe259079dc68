// The input is a line of requested names, then REQUEST.IDX, in which "@" stands for the station's directory. The index
// is written by a program of the operator's and added to by the import, with the names that strangers gave their
// files; a run that was killed leaves its last line torn. Whatever it holds, a request gets no more than the limits
// allow, and only files that are there.
#include <sys/stat.h>

#include "filebase/file_lists.h"
#include "fileecho/import/request_index.h"
#include "msgbase/poster.h"
#include "reports/notify/notifier.h"
#include "require.h"
#include "robots/freq/file_request.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/sample_templates.h"
#include "support/station.h"

namespace gorvan {
namespace {

constexpr std::uint16_t kFileLimit = 3;
constexpr std::uint16_t kSizeLimitKB = 2;

void Describe(test::Station& station) {
  test::InstallSampleTemplates(station);
  FileRequestRec& freq = station.setup.FileRequest;
  freq.ReportTemplate = "REQUEST";
  freq.PublicGroups = StrToByteSet("0");
  freq.ListedFileLimit = kFileLimit;
  freq.ListedSizeLimit = kSizeLimitKB;
  station.AddEcho("GAMES");
  station.AddEcho("PRIVATE").Group = 5;
  for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip", "e.txt"})
    station.dir.Write(Concat("files/games/", name), "x");
  station.dir.Write("files/games/big.zip", std::string(3000, 'x'));
  station.dir.Write("files/private/secret.zip", "secret");
}

std::int64_t SizeOf(const std::string& path) {
  struct stat status {};
  Require(::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode));
  return status.st_size;
}

void Exercise(std::string_view input) {
  std::string_view index = input;
  const std::string_view names = SplitFirstWord(index, '\n');

  test::Station station(test::kHub, test::RamDisk());
  Describe(station);
  station.dir.Write(Concat("system/", kRequestIndexName), ReplaceTextNoCase(index, "@", station.dir.Root()));
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Notifier notifier(config, poster, station.log, station.counters);
  FileLists lists(config, station.log);
  const FreqServices services{config, station.log, station.counters, poster, notifier, lists};
  const FreqSessionRec session{.Requester = {2, 280, 300, 0},
                               .SysOp = "Eve",
                               .Listed = true,
                               .ResponseList = station.dir / "response.lst",
                               .SessionType = "UNSECURE"};
  std::vector<FreqItem> items;
  ParseRequestLine(names, items);
  Require(ProcessFileRequest(services, {session, {}, 0, "REQUEST"}, items));

  const std::string listed = station.dir.Read(session.ResponseList);
  std::string_view response = listed;
  std::size_t files = 0;
  std::int64_t bytes = 0;
  while (!response.empty()) {
    const std::string_view line = SplitFirstWord(response, '\n');
    const std::string path(line.substr(1));
    if (line.front() == '-') {
      Require(path.starts_with(station.dir / "out/") || path.starts_with(station.dir / "tic/"));
      continue;
    }
    Require(line.front() == '+' && path.starts_with(station.dir.Root()));
    ++files;
    bytes += SizeOf(path);
  }
  Require(files <= kFileLimit && bytes / 1024 < kSizeLimitKB);
  Require(static_cast<std::size_t>(station.counters.FilesRequested) == files);
  Require(!station.dir.Exists("system/RP.$$$"));
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
