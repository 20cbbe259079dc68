// The places that are a link's own, a T-Mail file box and a holding directory, hold each file for it until the mailer
// calls or the link fetches it. One of the same name from another echo never takes its place there: it goes the way
// that a file goes which cannot be put there, and each reaches the link once, with its own TIC.
#include "outbound/mailers/file_box.h"
#include "tic_station.h"

namespace gorvan::test {
namespace {

using testing::UnorderedElementsAre;

// What the link gets on one road: the files it is handed there, by name, and the TICs.
struct Road {
  std::map<std::string, std::string> Files;
  std::vector<std::string> Tics;
};

void Take(const TicStation& hub, Road& road, const std::string& path) {
  if (!hub.dir.Exists(path)) return;
  if (EndsWithNoCase(path, ".TIC")) {
    road.Tics.push_back(hub.dir.Read(path));
  } else {
    road.Files[FileNameOf(path)] = hub.dir.Read(path);
  }
}

// "A.TXT <contents>" for each TIC whose file travels with it on its road and has the CRC and size it gives; "?" for
// each that does not.
std::vector<std::string> WhatTheLinkGets(const TicStation& hub, std::string_view place) {
  std::map<std::string, Road> roads;
  for (const std::string& name : hub.dir.List(place)) Take(hub, roads["place"], Concat(hub.dir / place, '/', name));
  for (const std::string& name : hub.dir.List("netmail")) {
    const std::string message = hub.dir.Read("netmail/" + name);
    const std::string subject = CutAtNulTrim(message.substr(72, 72));
    for (const std::string_view path : SplitWords(subject, {' '})) {
      Take(hub, roads["netmail"], std::string(path));
    }
  }
  const std::string flow = hub.Flow();
  for (const std::string_view line : SplitWords(flow, {'\n'})) {
    Take(hub, roads["flow file"], std::string(line.substr(line.starts_with('^') ? 1 : 0)));
  }
  std::vector<std::string> gets;
  for (const auto& [name, road] : roads) {
    for (const std::string& text : road.Tics) {
      const TICrec tic = ParseTic(text, kHub);
      const auto file = road.Files.find(tic.File);
      const bool sound = file != road.Files.end() && tic.Crc == HexLong(StrCrc32(file->second)) &&
                         tic.Size == std::ssize(file->second);
      gets.push_back(sound ? Concat(tic.File, ' ', file->second) : "?");
    }
  }
  return gets;
}

TEST(LinkPlaces, TwoFilesOfOneNameFromTwoEchoesEachReachTheLinkOnceWithTheirOwnTic) {
  const std::string box = "flow/out/" + FileBoxName(kLink, false);
  for (const bool holding : {false, true}) {
    SCOPED_TRACE(holding ? "holding directory" : "T-Mail box");
    TicStation hub;
    hub.AddEcho("MOVIES", {kUplink, kLink});
    if (holding) {
      hub.AddNode(kLink).HoldingDir = hub.dir / "hold/";
    } else {
      hub.setup.MailerMode = MailerModeType::TMailMode;
    }
    hub.Deliver("A.TXT", "games");
    hub.RunFile();
    hub.dir.Write("in/A.TXT", "movies!");
    hub.dir.Write("in/2.TIC", TicFromUplink("MOVIES", "A.TXT", "movies!"));
    hub.RunFile();
    hub.Close();
    EXPECT_THAT(hub.dir.List("in"), IsEmpty());
    EXPECT_THAT(WhatTheLinkGets(hub, holding ? "hold" : box), UnorderedElementsAre("A.TXT games", "A.TXT movies!"))
        << hub.LogText();
  }
}

}  // namespace
}  // namespace gorvan::test
