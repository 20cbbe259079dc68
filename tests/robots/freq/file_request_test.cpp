/*
 * Checks how file requests are answered, by running the whole path against a station built in a
 * temporary directory. Each test lays out echoes, files, lists and limits; then Request reopens
 * the configuration, parses the names into items and has them answered. The result is read from
 * the response list, the report packets in "out", the TIC files, the log, the counters and the
 * items, which hold the latest request only. Settings must therefore be in place before Request is
 * called, while packets from earlier requests on the same station stay in "out". Separate tests
 * cover the request line parser and the SRIF reader on their own.
 */
#include <algorithm>

#include "fileecho/import/request_index.h"
#include "freq_station.h"
#include "outbound/echomail/tosser.h"
#include "robots/freq/rp_command.h"
#include "shared/identity.h"
#include "shared/text/strings.h"

namespace gorvan::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

TEST(RequestLine, TakesNamesWithTheirPasswordsUpToAHundred) {
  std::vector<FreqItem> items;
  // A word that starts with "!" belongs to the name before it and is stored in upper case, while
  // names keep their case. The double space must not yield an empty item.
  ParseRequestLine("first.zip !secret second.zip  third*", items);
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(items[0].Name, "first.zip");
  EXPECT_EQ(items[0].Password, "SECRET");
  EXPECT_EQ(items[1].Password, "");
  EXPECT_EQ(items[2].Name, "third*");
  // Items pile up over calls and the cap covers the whole vector: the three above plus f0 to f96
  // make 100, and f97 to f119 are dropped.
  for (int i = 0; i < 120; ++i) ParseRequestLine(Concat("f", i), items);
  EXPECT_EQ(items.size(), kMostRequestedNames);
  EXPECT_EQ(items.back().Name, "f96");
}

TEST(FileRequest, SendsFromEchoesAndListsOnceEachWithTheReportPacketFirst) {
  FreqStation station;
  station.AddEcho("GAMES").DestDir = station.dir.MakeDir("files/Games");
  station.File("files/Games/Chess.Zip");
  station.File("files/Games/go.zip");
  station.File("files/Games/readme.txt");
  // Shares its name with the file in the echo directory. Only the echo's copy may be sent, so this
  // path must be absent from the response.
  station.File("pub/Chess.Zip");
  station.File("pub/Other.ARJ");
  // The "/" binds tighter than the "+", so the path is built first, with the newline already in
  // its last part. The line with the semicolon is a comment in the list.
  station.setup.FileRequest.PublicDirList = station.dir.Write("dirs.lst", "; offered\n" + station.dir / "pub\n");

  // The patterns differ in case from the names on disk. The third name leads to a file that does
  // exist, but a request may not carry a path, so it has to end as not found.
  const std::string response = station.Request(station.Session(), "*.ZIP other.arj ../files/Games/readme.txt");
  ASSERT_TRUE(station.answered);
  const std::vector<std::string> packets = station.dir.List("out");
  ASSERT_EQ(packets.size(), 1U);
  // A "-" marks what the mailer deletes after sending, here the report packet, and a "+" what it
  // keeps. The exact comparison also fixes the order: packet, echo files, then files from the
  // directory list.
  EXPECT_EQ(response, Concat("-", station.dir / "out/", packets[0], "\n+", station.dir / "files/Games/Chess.Zip\n+",
                             station.dir / "files/Games/go.zip\n+", station.dir / "pub/Other.ARJ\n"));
  EXPECT_THAT(station.LogText(), HasSubstr("  Not found: ../FILES/GAMES/README.TXT"));

  const std::vector<std::string> reports = station.PacketTexts("out");
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_THAT(reports[0], HasSubstr("Sent      Chess.Zip, 10 bytes"));
  EXPECT_THAT(reports[0], HasSubstr("Sent      Other.ARJ, 10 bytes"));
  // A refused name is reported in upper case as it was requested; a sent file appears as it is
  // spelled on disk.
  EXPECT_THAT(reports[0], HasSubstr("Not sent  ../FILES/GAMES/README.TXT: File not found"));
  EXPECT_EQ(station.counters.FilesRequested, 3);
}

TEST(FileRequest, GivesAConfiguredSystemItsGroupsAndTicsOnlyInAProtectedSession) {
  FreqStation station;
  station.AddEcho("PUBLIC").Group = 0;
  // Group 5 is not among the public groups, which the fixture sets to 0, so only the node's own
  // authorization can open this echo.
  station.AddEcho("PRIVATE").Group = 5;
  station.File("files/public/open.zip");
  station.File("files/private/secret.zip");
  NodeMGRrec& node = station.AddNode(kRequester);
  node.AuthorizedGroups = StrToByteSet("0,5");
  node.TicWithFreq = true;
  node.EchoPassword = "TICPW";
  Config& config = station.Open();
  // The node's fields are filled in before Open, so that the record found here carries the groups,
  // the TIC switch and the password.
  const StoredNode found = config.FindNode(kRequester);

  // What a mailer session that only claims the address gets.
  const std::string claimed = station.Request(station.Session(), "*.zip");
  EXPECT_THAT(claimed, HasSubstr("open.zip"));
  EXPECT_THAT(claimed, Not(HasSubstr("secret.zip")));
  EXPECT_THAT(station.dir.List("tic"), testing::IsEmpty());

  // Both the protected session and the node record are passed now; the request above had neither,
  // and got no TIC even for the public file.
  const std::string proven = station.Request(station.Session(true, true), "*.zip", found);
  EXPECT_THAT(proven, HasSubstr("secret.zip"));
  const std::vector<std::string> tics = station.dir.List("tic");
  ASSERT_EQ(tics.size(), 2U);
  // One TIC belongs to each of the two files. They are joined because the test does not depend on
  // which of them is listed first.
  const std::string tic = station.dir.Read("tic/" + tics[0]) + station.dir.Read("tic/" + tics[1]);
  EXPECT_THAT(tic, HasSubstr("Area PRIVATE\n"));
  EXPECT_THAT(tic, HasSubstr("\nPw TICPW\n"));
  // TICs are made for this one answer, so they carry the mark for deletion after sending.
  EXPECT_THAT(proven, HasSubstr("-" + station.dir / "tic/" + tics[0]));
}

TEST(FileRequest, ReportsNumberSizeAndPasswordRefusalsWithoutLoggingPasswords) {
  FreqStation station;
  // Two files and 2 KB at most. The request below runs into both limits: small.zip passes, big.zip
  // with 5000 bytes is too large, more.zip is the second file sent, and extra.zip would be the
  // third. A refused file uses up neither limit.
  station.setup.FileRequest.ListedFileLimit = 2;
  station.setup.FileRequest.ListedSizeLimit = 2;
  station.AddEcho("GAMES");
  station.File("files/games/small.zip", 100);
  station.File("files/games/big.zip", 5000);
  station.File("files/games/more.zip", 100);
  station.File("files/games/extra.zip", 100);
  station.File("locked/key.zip");
  // The password follows the directory after a space and a slash.
  station.setup.FileRequest.PublicDirList = station.dir.Write("dirs.lst", station.dir / "locked /Sesame\n");

  station.Request(station.Session(), "small.zip big.zip more.zip extra.zip");
  const std::string report = station.PacketTexts("out").at(0);
  EXPECT_THAT(report, HasSubstr("Sent      small.zip"));
  EXPECT_THAT(report, HasSubstr("Not sent  BIG.ZIP: File exceeds size limit"));
  EXPECT_THAT(report, HasSubstr("Not sent  EXTRA.ZIP: File exceeds number of files limit"));
  const std::string log = station.LogText();
  // The size is known only once the file has been found, so this entry has its path. The number
  // limit entry has just the requested name.
  EXPECT_THAT(log, HasSubstr("  Size limit: " + station.dir / "files/games/big.zip"));
  EXPECT_THAT(log, HasSubstr("  Number limit: EXTRA.ZIP"));

  // Zero lifts the limit on the number of files. The size limit stays, but key.zip has only 10
  // bytes.
  station.setup.FileRequest.ListedFileLimit = 0;
  station.Request(station.Session(), "key.zip !wrong");
  EXPECT_THAT(station.LogText(), HasSubstr("  Perr: " + station.dir / "locked/key.zip expected '***' received '***'"));
  // Both words are looked for in upper case, the form in which the parser stores passwords.
  EXPECT_THAT(station.LogText(), Not(HasSubstr("SESAME")));
  EXPECT_THAT(station.LogText(), Not(HasSubstr("WRONG")));
  // The packet of the first request is still in the directory, so any of the packets may hold this
  // line.
  EXPECT_THAT(station.PacketTexts("out"), testing::Contains(HasSubstr("Not sent  KEY.ZIP: Password error")));
  EXPECT_THAT(station.Request(station.Session(), "key.zip !sesame"), HasSubstr("locked/key.zip"));

  // Only the first slash before a password is dropped.
  station.setup.FileRequest.PublicDirList = station.dir.Write("dirs.lst", station.dir / "locked //Sesame\n");
  // With two slashes the password is "/Sesame", so the word that worked before is refused and only
  // "!/sesame" opens the directory.
  EXPECT_THAT(station.Request(station.Session(), "key.zip !sesame"), Not(HasSubstr("locked/key.zip")));
  EXPECT_THAT(station.Request(station.Session(), "key.zip !/sesame"), HasSubstr("locked/key.zip"));
}

TEST(FileRequest, TakesTheIndexButOnlyFilesThatAreOnDisk) {
  FreqStation station;
  station.AddEcho("NEWS");
  station.File("files/news/Today.TXT", 300);
  station.dir.SetTime("files/news/Today.TXT", 1600000000);
  const std::string directory = station.dir / "files/news/";
  // An entry starting with 0x05 names a directory with its echo and group, one with 0x0c a
  // directory with its level alone, and one with 0x06 a file in the directory before it. GONE.TXT
  // has no file on disk.
  station.dir.Write("system/REQUEST.IDX", Concat("\x05", directory, " NEWS 0\n\x06TODAY.TXT\n\x06GONE.TXT 5 5\n",
                                                 "\x0c", station.dir / "files/", " 2\n\x06today.txt\n"));

  const std::string response = station.Request(station.Session(), "*.txt");
  // The index says TODAY.TXT, but the response has the spelling on disk, which a case-sensitive
  // file system needs. The 300 bytes in the report also come from the disk, as the index gives no
  // size here.
  EXPECT_THAT(response, HasSubstr("+" + directory + "Today.TXT\n"));
  EXPECT_THAT(response, Not(HasSubstr("GONE")));
  EXPECT_THAT(station.PacketTexts("out").at(0), HasSubstr("Today.TXT, 300 bytes"));
}

TEST(FileRequest, AnIndexDirectoryWithoutEchoForgetsTheEchoBeforeIt) {
  FreqStation station;
  station.AddEcho("NEWS");
  station.File("files/news/today.txt");
  station.File("files/plain/other.txt");
  NodeMGRrec& node = station.AddNode(kRequester);
  node.AuthorizedGroups = StrToByteSet("0");
  node.TicWithFreq = true;
  const StoredNode found = station.Open().FindNode(kRequester);
  // The order matters: the directory without an echo follows the one of NEWS. If NEWS were still
  // remembered there, other.txt would get a TIC for an area it is not part of.
  station.dir.Write("system/REQUEST.IDX", Concat("\x05", station.dir / "files/news/", " NEWS 0\n\x06TODAY.TXT\n",
                                                 "\x0c", station.dir / "files/plain/", " 0\n\x06OTHER.TXT\n"));

  const std::string response = station.Request(station.Session(true, true), "*.txt", found);
  EXPECT_THAT(response, AllOf(HasSubstr("files/news/today.txt"), HasSubstr("files/plain/other.txt")));
  // Only the file of the echo has a TIC.
  EXPECT_EQ(station.dir.List("tic").size(), 1U);
}

TEST(FileRequest, AnAdvancedTicDescribesTheEchoAndTheFile) {
  FreqStation station;
  FileMGRrec& echo = station.AddEcho("GAMES");
  echo.Description = "Games for all";
  // Ten bytes of "x", the fixture's default. The size and the CRC expected below are literals that
  // hold for exactly this content.
  station.File("files/games/chess.zip");
  NodeMGRrec& node = station.AddNode(kRequester);
  node.AuthorizedGroups = StrToByteSet("0");
  node.TicWithFreq = true;
  node.TicMode = TicModeType::Advanced;
  const StoredNode found = station.Open().FindNode(kRequester);

  station.Request(station.Session(true, true), "chess.zip", found);
  const std::vector<std::string> tics = station.dir.List("tic");
  ASSERT_EQ(tics.size(), 1U);
  const std::string tic = station.dir.Read("tic/" + tics[0]);
  const std::string own = AddressToStr(station.setup.MainAddress());
  // Origin and From are both the station's own address, because the TIC is made here for the
  // request. No description was given for the file, so the substitute text stands in its place.
  EXPECT_THAT(tic, testing::StartsWith(Concat("Area GAMES\nAreadesc Games for all\nOrigin ", own, "\nFrom ", own,
                                              "\nFile chess.zip\nSize 10\nDesc Description not found\n")));
  EXPECT_THAT(tic, HasSubstr("Ldesc Description not found\n"));
  // The Path line is compared only up to the space after the address; what follows it is left
  // open.
  EXPECT_THAT(tic, HasSubstr(Concat("\nCrc 8EDF4777\nCreated by ", ProgramName, ", ", VersionText(), kProgramNotice,
                                    "\nPath ", own, ' ')));
  // The node has no echo password, yet the Pw line is written, with nothing after it. Seenby names
  // this station alone, not the requester.
  EXPECT_THAT(tic, testing::EndsWith(Concat("\nSeenby ", own, "\nPw \n")));
}

TEST(FileRequest, ServiceWordsAnswerOnlyAConfiguredSystemAndTravelWithTheReport) {
  FreqStation station;
  NodeMGRrec& node = station.AddNode(kRequester);
  node.AuthorizedGroups = StrToByteSet("0");
  const StoredNode found = station.Open().FindNode(kRequester);

  const std::string response = station.Request(station.Session(true, true), "%help", found);
  EXPECT_EQ(station.dir.List("out").size(), 1U) << response;
  EXPECT_EQ(station.counters.ServiceRequests, 1);
  // The item is flagged as a service word, so it is not searched for as a file name.
  EXPECT_TRUE(station.items.at(0).ServiceWord);
  // The answer is in the one packet that the response list sends.
  EXPECT_EQ(response, Concat("-", station.dir / "out/", station.dir.List("out").at(0), '\n'));
  EXPECT_FALSE(station.PacketTexts("out").empty());

  // Without a node record the same word is treated as a file name that nobody has. The counter is
  // back at 0, so it counts per request and does not add up over the station's life.
  station.Request(station.Session(), "%help");
  EXPECT_EQ(station.counters.ServiceRequests, 0);
  EXPECT_THAT(station.LogText(), HasSubstr("  Not found: %HELP"));
}

// The names of the files that a response list sends, sorted.
std::string SentNames(std::string_view response) {
  std::vector<std::string> names;
  for (const std::string_view line : SplitWords(response, {'\n'})) {
    // Packets and TICs start with "-" in the fixture's response style and are skipped.
    // "-/out/1.pkt", "+/x/b.zip" and "+/y/a.zip" give "a.zip b.zip".
    if (line.starts_with('+')) names.emplace_back(FileNameOf(line));
  }
  std::sort(names.begin(), names.end());
  return Join(names, " ");
}

// Each place is offered to unlisted systems, to listed ones or only to listed ones in a protected session.
TEST(FileRequest, EachPlaceIsOpenOnlyToTheSessionsItIsKeptFor) {
  // The first letter of a file tells its place: "e" an echo, "d" a directory list, "a" an alias,
  // and "i" a directory that only the index knows. With the index the directory lists are not
  // scanned, so the "d" files drop out. A protected session of an unlisted system gets no more
  // than an unprotected one.
  const struct {
    const char* Session;
    bool Listed, Protected;
    std::string FromIndex, FromScan;  // sent with REQUEST.IDX, and without it
  } cases[] = {
      {"unlisted", false, false, "a_open.zip e_open.zip i_0.zip", "a_open.zip d_open.zip e_open.zip"},
      {"unlisted, protected", false, true, "a_open.zip e_open.zip i_0.zip", "a_open.zip d_open.zip e_open.zip"},
      {"listed", true, false, "a_listed.zip a_open.zip e_listed.zip e_open.zip i_0.zip i_1.zip",
       "a_listed.zip a_open.zip d_listed.zip d_open.zip e_listed.zip e_open.zip"},
      {"listed, protected", true, true,
       "a_guarded.zip a_listed.zip a_open.zip e_guarded.zip e_listed.zip e_open.zip i_0.zip i_1.zip i_2.zip",
       "a_guarded.zip a_listed.zip a_open.zip d_guarded.zip d_listed.zip d_open.zip e_guarded.zip e_listed.zip "
       "e_open.zip"},
  };
  for (const bool indexed : {true, false}) {
    for (const auto& sample : cases) {
      SCOPED_TRACE(Concat(sample.Session, indexed ? " with the index" : " by scanning"));
      FreqStation station;
      FileRequestRec& freq = station.setup.FileRequest;
      freq.PublicGroups = StrToByteSet("0");
      freq.ListedGroups = StrToByteSet("1");
      freq.ProtectedGroups = StrToByteSet("2");
      std::string index;
      // The first element is spelled as a pair so that the type of the list can be deduced; the
      // two others are converted to it.
      for (const auto& [kind, group] : {std::pair{"open", 0}, {"listed", 1}, {"guarded", 2}}) {
        station.AddEcho(Concat("E_", kind)).Group = static_cast<std::uint8_t>(group);
        station.File(Concat("files/e_", kind, "/e_", kind, ".zip"));
        // The control character is an argument of its own because "E" is a hexadecimal digit:
        // "\x06E_" would be read as the single character 0x6E and an underscore.
        index += Concat('\x05', station.dir / Concat("files/e_", kind, "/ E_"), kind, ' ', group, '\n', '\x06', "E_",
                        kind, ".ZIP\n");
        station.File(Concat("dirs/", kind, "/d_", kind, ".zip"));
        station.File(Concat("alias/a_", kind, ".zip"));
      }
      // A level that is none of the three opens to nobody.
      for (int level = 0; level <= 3; ++level) {
        station.File(Concat("levels/", level, "/i_", level, ".zip"));
        // Level 0 is for everybody, 1 for listed systems and 2 for listed ones in a protected
        // session. i_3.zip must not turn up in any of the expected lists.
        index += Concat('\x0c', station.dir / Concat("levels/", level, "/ "), level, "\n\x06I_", level, ".ZIP\n");
      }
      if (indexed) station.dir.Write("system/REQUEST.IDX", index);
      freq.PublicDirList = station.dir.Write("open.lst", station.dir / "dirs/open\n");
      freq.ListedDirList = station.dir.Write("listed.lst", station.dir / "dirs/listed\n");
      freq.ProtectedDirList = station.dir.Write("guarded.lst", station.dir / "dirs/guarded\n");
      // Writes a list with a single alias, such as A_open for alias/a_open.zip, and gives its
      // path.
      const auto alias = [&](std::string_view kind) {
        return station.dir.Write(Concat(kind, ".alias"),
                                 Concat("A_", kind, ' ', station.dir / "alias/a_", kind, ".zip\n"));
      };
      station.setup.AliasFile = alias("open");
      freq.ListedAliasFile = alias("listed");
      freq.ProtectedAliasFile = alias("guarded");

      // The aliases are asked for by name, since "*.zip" does not reach the files behind them. No
      // node record is passed, so the session's two flags alone decide.
      const std::string response =
          station.Request(station.Session(sample.Listed, sample.Protected), "*.zip a_open a_listed a_guarded");
      EXPECT_EQ(SentNames(response), indexed ? sample.FromIndex : sample.FromScan);
    }
  }
}

// A limit is the first amount that is refused.
TEST(FileRequest, TheLimitsStopAtTheirValue) {
  // The size limit refuses the file that would bring the total to the limit: with 2 KB, 1024 and
  // 1023 bytes pass, but a second 1024 would make 2048. The number limit is the count that may
  // still be sent: with 2, the third file is refused. Zero means no limit in both.
  const struct {
    std::uint16_t Files, KiloBytes;
    std::vector<std::size_t> Sizes;  // of the requested files, in the order they are found
    std::string Sent;
  } cases[] = {
      {0, 2, {2047}, "f0.zip"},
      {0, 2, {2048}, ""},
      {0, 2, {1024, 1023}, "f0.zip f1.zip"},
      {0, 2, {1024, 1024}, "f0.zip"},
      {2, 0, {1, 1}, "f0.zip f1.zip"},
      {2, 0, {1, 1, 1}, "f0.zip f1.zip"},
      {1, 0, {1, 1}, "f0.zip"},
      {0, 0, {5000, 5000, 5000}, "f0.zip f1.zip f2.zip"},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(Concat(sample.Files, " files, ", sample.KiloBytes, " KB, ", sample.Sizes.size(), " files"));
    FreqStation station;
    station.setup.FileRequest.ListedFileLimit = sample.Files;
    station.setup.FileRequest.ListedSizeLimit = sample.KiloBytes;
    station.AddEcho("GAMES");
    std::string names;
    for (std::size_t i = 0; i < sample.Sizes.size(); ++i) {
      station.File(Concat("files/games/f", i, ".zip"), sample.Sizes[i]);
      // The leading space is harmless, as the parser skips blanks between names.
      names += Concat(" f", i, ".zip");
    }
    EXPECT_EQ(SentNames(station.Request(station.Session(), names)), sample.Sent);
  }
}

TEST(SrifFile, TakesEachKeywordAsTheMailerWritesIt) {
  TempDir dir;
  // The fields are zone, net, node and point, so this is 2:280/1.
  const netaddress main{2, 280, 1, 0};
  FreqSessionRec session;
  EXPECT_TRUE(ReadSrifFile(Path::Exact(dir.Write("a.srf",
                                                 "SysOpName Ann  Other\n"
                                                 "AKA @fidonet\n"
                                                 "aka 2:280/300.1@fidonet\n"
                                                 "AKA 2:280/999\n"
                                                 "Password Secret\n"
                                                 "RemoteStatus UNPROTECTED\n"
                                                 "SystemStatus Listed\n"
                                                 "Baud fast\n"
                                                 "MailerType Ignored\n"
                                                 "Mailer  Some Mailer 1.0\n"
                                                 "RequestList /in/Req.lst\n"
                                                 "ResponseList /in/Resp.lst\n")),
                           main, session));
  // Blanks within a value are kept, while those between the keyword and the value are dropped, as
  // the mailer's name below shows.
  EXPECT_EQ(session.SysOp, "Ann  Other");
  // The first AKA with a usable address wins: "@fidonet" has none and is passed over, and
  // 2:280/999 comes too late.
  EXPECT_EQ(session.Requester, (netaddress{2, 280, 300, 1}));
  // A password alone makes a session protected, as in the second file, but the RemoteStatus line
  // after it takes that back.
  EXPECT_FALSE(session.Protected);
  // Keywords match in any case, but the value does not: "Listed" leaves the flag off, while LISTED
  // in the second file sets it.
  EXPECT_FALSE(session.Listed);
  // A speed that is not a number counts as 0 and does not make the reading fail.
  EXPECT_EQ(session.Speed, 0);
  // MailerType is a keyword of its own and must not be taken for Mailer with a longer value.
  EXPECT_EQ(session.RemoteMailer, "Some Mailer 1.0");
  EXPECT_EQ(session.RequestList, "/in/Req.lst");
  EXPECT_EQ(session.ResponseList, "/in/Resp.lst");

  FreqSessionRec second;
  EXPECT_TRUE(
      ReadSrifFile(Path::Exact(dir.Write("b.srf", "SYSTEMSTATUS LISTED\nPASSWORD x\nBAUD 33600\n")), main, second));
  EXPECT_TRUE(second.Protected);
  EXPECT_TRUE(second.Listed);
  EXPECT_EQ(second.SpeedText, "33600");
}

TEST(FileRequest, AliasesStandForPathsAndKeepTheirPassword) {
  FreqStation station;
  station.File("one/nodelist.123");
  // The second path of PARTS finds the file; the password at the end holds for both.
  station.setup.AliasFile = station.dir.Write(
      "alias.txt", Concat("NODES ", station.dir / "one/nodelist.*\n", "PARTS ", station.dir / "one/none.zip ",
                          station.dir / "one//nodelist.123 /Key ; both\n"));

  // NODES has no password, so the file goes out through it. PARTS leads to the same file but is
  // refused, which leaves the entry in the log.
  EXPECT_THAT(station.Request(station.Session(), "nodes parts"), HasSubstr("one/nodelist.123"));
  EXPECT_THAT(station.LogText(), HasSubstr("  Perr: "));
  const std::string response = station.Request(station.Session(), "PARTS !key");
  // The alias has a doubled slash in this path, and the response must have a single one. It also
  // must not be taken for the start of a password.
  EXPECT_THAT(response, HasSubstr("+" + station.dir / "one/nodelist.123\n"));
  // An alias that has been answered leaves its item with an empty name and Found set, so code that
  // reads the items later cannot rely on the name.
  EXPECT_TRUE(station.items.at(0).Name.empty());
  EXPECT_TRUE(station.items.at(0).Found);
}

// A directory's password holds however a request reaches it: through the index, or through an alias that has none.
TEST(FileRequest, ADirectoryListPasswordHoldsForTheIndexAndForAliases) {
  FreqStation station;
  station.File("locked/key.zip");
  station.setup.FileRequest.PublicDirList = station.dir.Write("dirs.lst", station.dir / "locked /Sesame\n");
  station.setup.AliasFile = station.dir.Write("alias.txt", Concat("VAULT ", station.dir / "locked/key.zip\n"));
  const std::string sent = "+" + station.dir / "locked/key.zip\n";
  // The index entry is open to everybody and has no place for a password. The only one for this
  // directory is in dirs.lst.
  station.dir.Write("system/REQUEST.IDX", Concat("\x0c", station.dir / "locked/", " 0\n\x06KEY.ZIP\n"));
  EXPECT_THAT(station.Request(station.Session(), "key.zip"), Not(HasSubstr(sent)));
  EXPECT_TRUE(station.items.at(0).PasswordError);
  EXPECT_THAT(station.Request(station.Session(), "key.zip !sesame"), HasSubstr(sent));

  // The alias has no password of its own, so the refusal can come only from the directory that the
  // path lies in.
  EXPECT_THAT(station.Request(station.Session(), "vault"), Not(HasSubstr(sent)));
  EXPECT_TRUE(station.items.at(0).PasswordError);
  EXPECT_THAT(station.Request(station.Session(), "vault !sesame"), HasSubstr(sent));
}

TEST(FileRequest, ServicesGetTheirArgumentsWhole) {
  FreqStation station;
  const std::string arguments = station.dir / "arguments";
  // The script writes each argument on a line of its own in brackets, so a split or joined
  // argument shows up in the result.
  const std::string script =
      station.dir.WriteScript("service.sh", Concat("for a in \"$@\"; do echo \"[$a]\" >>", arguments, "; done\n"));
  MagicFileMgrRec& magic = station.AddMagic(MagicKind::RequestService, "");
  magic.Area = "RUN";
  // Each "@" takes the next argument of the request: the first one becomes "x" within the quoted
  // word, the second a@%S. The third finds none left and stays as it is.
  magic.Command = Concat(script, " '@ and' \"%s\" %A @ @");
  magic.Directory = station.dir.MakeDir("results");
  station.File("results/answer.txt");

  const std::string response = station.Request(station.Session(), "run \"x\" a@%S");
  // The blank in the operator's name becomes an underscore. The "%S" that came with the request is
  // not expanded again, so a requester cannot have macros filled in.
  EXPECT_EQ(station.dir.Read("arguments"), "[\"x\" and]\n[Ann_Other]\n[2:280/300]\n[a@%S]\n[@]\n");
  // What lies in the service's directory after the run is sent and then deleted.
  EXPECT_THAT(response, HasSubstr("-" + station.dir / "results/answer.txt\n"));
  EXPECT_EQ(station.counters.ServiceRequests, 1);

  // The script appends to this file, so it must be gone for the next check to show whether the
  // script ran at all.
  station.dir.Remove("arguments");
  // An argument with a leading dash could be read as an option by the command, so the service is
  // not started.
  station.Request(station.Session(), "run -rf");
  EXPECT_FALSE(station.dir.Exists("arguments"));
  EXPECT_THAT(station.LogText(), HasSubstr("  Warn: Unsafe parameter, service not run: RUN"));
}

TEST(FileRequest, WritesEachResponseStyle) {
  struct Case {
    ResponseStyleType Style;
    std::string_view Kept, Deleted;
  };
  // PlusMinusSlashes gives the same text as PlusMinus here, as the station's paths already have
  // forward slashes.
  for (const Case& c :
       {Case{ResponseStyleType::PlusMinus, "+", "-"}, Case{ResponseStyleType::PlainCaret, "", "^"},
        Case{ResponseStyleType::PlainMinus, "", "-"}, Case{ResponseStyleType::PlusMinusSlashes, "+", "-"}}) {
    FreqStation station;
    station.setup.FileRequest.ResponseStyle = c.Style;
    station.AddEcho("GAMES");
    station.File("files/games/a.zip");
    const std::string response = station.Request(station.Session(), "a.zip");
    EXPECT_EQ(response, Concat(c.Deleted, station.dir / "out/", station.dir.List("out").at(0), '\n', c.Kept,
                               station.dir / "files/games/a.zip\n"));
  }
}

TEST(FileRequest, LeavesNoEmptyReportPacketAndSaysWhichListFailed) {
  FreqStation station;
  // Without a template the report has no text, and then no packet may stay behind or be named in
  // the response.
  station.setup.FileRequest.ReportTemplate = "";
  station.AddEcho("GAMES");
  station.File("files/games/a.zip");
  EXPECT_EQ(station.Request(station.Session(), "a.zip"), "+" + station.dir / "files/games/a.zip\n");
  EXPECT_THAT(station.dir.List("out"), testing::IsEmpty());
  EXPECT_TRUE(station.answered);

  FreqSessionRec session = station.Session();
  // The name "blocker" belongs to a plain file, so nothing can be created below it and writing the
  // response list fails.
  session.ResponseList = station.dir.Write("blocker", "") + "/response.lst";
  station.Request(session, "nothing.zip");
  EXPECT_FALSE(station.answered);
  EXPECT_THAT(station.LogText(), HasSubstr("Unable to create response file: " + session.ResponseList + ", IO error "));

  // Without a report packet the response list sends the files alone.
  FreqStation blocked;
  blocked.AddEcho("GAMES");
  blocked.File("files/games/a.zip");
  blocked.dir.Remove("out");
  // A file takes the place of the outbound directory, so the packet cannot be created. The
  // requested file must still be sent.
  blocked.dir.Write("out", "");
  EXPECT_EQ(blocked.Request(blocked.Session(), "a.zip"), "+" + blocked.dir / "files/games/a.zip\n");
  EXPECT_THAT(blocked.LogText(),
              HasSubstr("Unable to create file request report: the mailer's list of files to send names no packet\n"));
}

// The operator's copy is a packet of this system's own, which its tosser takes only from the trusted inbound.
TEST(FileRequest, TheCopyForTheOperatorReachesTheNetmailFolder) {
  FreqStation station;
  station.setup.FileRequest.ReportCopy = ReportCopyType::Always;
  station.setup.SecondInboundPath = station.dir.MakeDir("local");
  station.AddEcho("GAMES");
  station.File("files/games/a.zip");
  station.Request(station.Session(), "a.zip");

  // The request has only written the copy as a packet. It becomes netmail when the tosser runs,
  // and both inbound directories must be empty afterwards.
  Config& config = station.Reopen();
  Poster poster(config, station.log, station.counters);
  Tosser(config, station.log, poster, true).TossPacketDir();
  EXPECT_THAT(station.dir.List("in"), testing::IsEmpty());
  EXPECT_THAT(station.dir.List("local"), testing::IsEmpty());
  const std::vector<std::string> netmail = station.dir.List("netmail");
  ASSERT_EQ(netmail.size(), 1U);
  EXPECT_THAT(station.dir.Read("netmail/" + netmail[0]),
              HasSubstr("CC of file request report to Ann Other, 2:280/300"));
}

}  // namespace
}  // namespace gorvan::test
