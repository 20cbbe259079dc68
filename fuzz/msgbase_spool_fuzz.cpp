// The internet log and the spool with its index, as a crash may leave them: torn records, parts whose bytes never
// arrived, the new files of a purge that did not finish. The input is a sequence of pieces, each a byte that names the
// file, two bytes of length and the bytes; the named copy in mail/sent/ is one that the log may point at.
//
// A run over them leaves no file of its own making but the spool and the log, and a second run changes nothing: what
// was built is not built again, and nothing waits that cannot come.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "require.h"
#include "shared/files/directory.h"
#include "shared/files/path.h"
#include "support/mail_station.h"

namespace gorvan {
namespace {

constexpr std::array<std::string_view, 7> kFiles = {"system/INTLOG.GVN", "system/INTSPOOL.IDX", "system/INTSPOOL.GVN",
                                                    "system/SDATA.TMP",  "system/SIDX.TMP",     "system/INTLOG.GV2",
                                                    "mail/sent/COPY.TXT"};

// Every file below the station's directory, with its bytes.
std::map<std::string, std::string> Contents(const test::TempDir& dir, const std::string& folder = "") {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.List(folder)) {
    const std::string path = folder + name;
    if (DirExists(Path::Exact(dir / path))) {
      files.merge(Contents(dir, path + "/"));
    } else if (name != "gorvan.log") {
      files.emplace(path, dir.Read(path));
    }
  }
  return files;
}

// The internet steps of a run of its own.
void Run(test::Station& station) {
  Config& config = station.Reopen();
  Poster poster(config, station.log, station.counters);
  InternetMail mail(config, station.log, station.counters, poster);
  mail.ScanIncomingMail();
  mail.ProcessInternetSpool(station.SystemDir(), station.dir / "in/");
  mail.PurgeInternetSpool(station.SystemDir());
  mail.ProcessInternetLog();
}

void Exercise(std::string_view input) {
  test::MailStation station(test::kHub, "hub@example.org");
  station.setup.Internet.ResendDays = 1;
  station.setup.Internet.MaxResends = 3;
  station.setup.Internet.SpoolKeepDays = 30;
  station.dir.MakeDir("mail/sent");
  while (input.size() >= 3) {
    const std::string_view file = kFiles[static_cast<unsigned char>(input[0]) % kFiles.size()];
    const std::size_t length = static_cast<unsigned char>(input[1]) | static_cast<unsigned char>(input[2]) << 8;
    input.remove_prefix(3);
    const std::string_view bytes = input.substr(0, length);
    input.remove_prefix(bytes.size());
    station.dir.Write(file, bytes);
  }
  station.dir.Write("secret", "secret");
  station.Open();
  const std::vector<std::string> places = station.dir.List();
  std::set<std::string> mayStay = {"INTLOG.GVN", "INTSPOOL.GVN", "INTSPOOL.IDX", "gorvan.log"};
  for (const std::string& name : station.dir.List("system")) {
    if (name != "SDATA.TMP" && name != "SIDX.TMP") mayStay.insert(name);
  }

  Run(station);
  Require(station.dir.List() == places && station.dir.Read("secret") == "secret");
  for (const std::string& name : station.dir.List("system")) Require(mayStay.contains(name));
  for (const std::string& name : station.dir.List("in")) Require(IsPlainFileName(name));

  const std::map<std::string, std::string> before = Contents(station.dir);
  Run(station);
  Require(Contents(station.dir) == before);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
