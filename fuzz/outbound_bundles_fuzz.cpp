// The input is a bundle from a stranger in the inbound, which the real unzip unpacks. Its members reach the inbound
// under plain names or not at all, never in place of a file there, and every packet among them is tossed or set aside.
#include "outbound/echomail/arcmail.h"
#include "require.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan {
namespace {

constexpr std::string_view kBundle = "in/00000001.MO0";
constexpr std::string_view kResident = "in/00000001.tic";

void Unpack(std::string_view input) {
  static test::Station station(test::kHub, test::RamDisk());
  static Config& config = [&]() -> Config& {
    station.AddNode(test::kUplink);
    station.AddMsgArea("GAMES", {test::kUplink});
    return station.Open();
  }();
  static Poster poster(config, station.log, station.counters);
  static Archives archives(config, station.log);
  static Tosser tosser(config, station.log, poster, true);
  static ArcMail arcMail(config, station.log, archives, tosser);
  static const std::vector<std::string> top = station.dir.List();

  station.dir.Write(kResident, "resident");
  station.dir.Write(kBundle, input);
  arcMail.ProcessArcMail();

  Require(station.dir.Read(kResident) == "resident");
  Require(station.dir.List() == top);
  Require(station.dir.List("temp").empty());
  for (const std::string& name : station.dir.List("in")) {
    Require(!EndsWithNoCase(name, ".pkt"));
    station.dir.Remove("in/" + name);
  }
  for (const std::string_view base : {"netmail", "msgbase/games"}) {
    for (const std::string& name : station.dir.List(base)) station.dir.Remove(Concat(base, '/', name));
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Unpack({data, size});
  return 0;
}
