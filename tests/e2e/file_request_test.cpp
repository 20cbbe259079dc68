/*
 * Runs the program as a mailer would to answer file requests, and checks the response list, the
 * report, the log and what is left on disk. One test follows a session that asks by alias,
 * wildcard and a name that does not exist. Another gives session data that cannot be used, and the
 * last sends requests by e-mail. Files are written with mixed case on purpose, since the names
 * that go back must open on a system that tells case apart.
 */
#include <gmock/gmock.h>

#include "msgbase/pkt/pkt_reader.h"
#include "run_program.h"
#include "shared/text/concat.h"
#include "support/mail_station.h"
#include "support/sample_templates.h"

namespace gorvan {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

constexpr netaddress kCaller{2, 280, 300, 0};

TEST(FileRequests, AMailerSessionGetsAliasWildcardAndIndexHitsAndItsReport) {
  test::Station station;
  test::InstallSampleTemplates(station);
  station.setup.FileRequest.ReportTemplate = "REQUEST";
  station.setup.FileRequest.PublicGroups = StrToByteSet("0");
  station.AddEcho("TOOLS").DestDir = station.dir.MakeDir("Wares/MixedCase");
  station.dir.Write("Wares/MixedCase/Packer.Zip", "packer");
  station.dir.Write("Wares/MixedCase/Unpack.ZIP", "unpack");
  station.dir.Write("Lists/NodeList.123", "nodes");
  // The alias gives the path in lower case, while the file lies in Lists/NodeList.123, so the
  // search must find the real spelling.
  station.setup.AliasFile = station.dir.Write("alias.cfg", "NODELIST " + station.dir / "lists/nodelist.*\n");
  // A line that starts with byte 5 names a directory and its area, and those with byte 6 name
  // files in it. All names are in upper case, unlike the files on disk.
  station.dir.Write("system/REQUEST.IDX",
                    Concat("\x05", station.dir / "WARES/MIXEDCASE", " TOOLS 0\n\x06PACKER.ZIP\n", "\x06UNPACK.ZIP\n"));
  // Three requests: an alias, a wildcard that fits both archives, and a name that must be reported
  // as not found.
  const std::string requestList = station.dir.Write("session/Request.Lst", "nodelist\r\n*.zip gone.zip\r\n");
  const std::string responseList = station.dir / "session/Response.Lst";
  const std::string srif = station.dir.Write(
      "session/Session.Srf", Concat("SysOp Ann Other\nAKA 2:280/300@fidonet\nBaud 33600\nMailer Sessions 1.0\n",
                                    "SystemStatus LISTED\nRemoteStatus UNPROTECTED\nRequestList ", requestList,
                                    "\nResponseList ", responseList, "\n"));

  const test::ProgramRun run = test::RunGorvan(station, {"Rp", "-SRIF", srif});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // The request list is used up by the run, while the response list stays for the mailer.
  EXPECT_FALSE(station.dir.Exists(requestList));
  const std::string log = station.LogText();
  EXPECT_THAT(log, AllOf(HasSubstr("Processing file request from 2:280/300"), HasSubstr("  FREQ: *.zip"),
                         HasSubstr("  Not found: GONE.ZIP"), HasSubstr("Writing file request report for Ann Other")));

  std::vector<std::string> lines;
  const std::string response = station.dir.Read(responseList);
  // Each turn takes one line off the front of rest, so the loop ends when the text is used up.
  for (std::string_view rest = response; !rest.empty();) {
    lines.emplace_back(SplitFirstWord(rest, '\n'));
  }
  // An ASSERT, as the lines below index into the list: one for the report and one for each of the
  // three files.
  ASSERT_THAT(lines, SizeIs(4)) << log;
  // The first character is a mark and not part of the path, which is why substr(1) is used to open
  // or look for the files.
  EXPECT_EQ(lines[1], "+" + station.dir / "Lists/NodeList.123");
  EXPECT_EQ(lines[2], "+" + station.dir / "Wares/MixedCase/Packer.Zip");
  EXPECT_EQ(lines[3], "+" + station.dir / "Wares/MixedCase/Unpack.ZIP");
  for (const std::string& line : lines) EXPECT_TRUE(station.dir.Exists(line.substr(1))) << line;

  // The report comes first and has a mark of its own, "-", where the requested files have "+".
  ASSERT_TRUE(lines[0].starts_with("-"));
  Result<PktReader> packet = PktReader::CreateReadOnly(Path::Exact(lines[0].substr(1)));
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->Info().Dest.Node, kCaller.Node);
  const std::optional<TPktMessage> report = packet->ReadMessage();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->ToName, "Ann Other");
  // NodeList.123 holds "nodes", hence 5 bytes.
  EXPECT_THAT(report->Text, AllOf(HasSubstr("Sent      NodeList.123, 5 bytes"), HasSubstr("Sent      Packer.Zip"),
                                  HasSubstr("Not sent  GONE.ZIP: File not found")));
  // The packet holds the report and no second message.
  EXPECT_FALSE(packet->ReadMessage());
}

// The mailer's session is not answered. That is no failure of the run, so the exit code stays.
TEST(FileRequests, ASessionThatCannotBeReadIsLoggedWithTheReason) {
  test::Station station;
  // This file is not written, so opening it fails. The next one can be opened but ends before its
  // ResponseList line.
  const std::string srif = station.dir / "session/none.srf";
  const std::string cut = station.dir.Write("session/cut.srf", "SysOp Ann Other\nAKA 2:280/300\n");
  const std::string request = station.dir / "session/none.req";
  // Words is the command line, Logged the text that must appear, and Marker the first character of
  // the log line that holds it.
  const struct {
    std::vector<std::string> Words;
    char Marker;
    std::string Logged;
  } cases[] = {
      {{"Rp", "-SRIF", srif},
       '!',
       Concat("Invalid SRIF file: -SRIF ", srif, ": unable to open ", srif,
              ": File not found (No such file or directory)\n")},
      {{"Rp", "-SRIF", cut}, '!', Concat("Invalid SRIF file: -SRIF ", cut, ": it has no ResponseList line\n")},
      {{"Rp", "2:280/300", "Ann_Other", "33600", "SECURE"},
       '!',
       "Invalid command line options: 2:280/300 Ann_Other 33600 SECURE: the response list is missing\n"},
      {{"Rp", "2:280/300", "Ann_Other", "33600", "SECURE", station.dir / "session/out.rsp", request},
       '?',
       Concat("Unable to read request file: ", request, ": File not found (No such file or directory)\n")},
  };
  for (const auto& [words, marker, logged] : cases) {
    const test::ProgramRun run = test::RunGorvan(station, words);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    const std::string log = station.LogText();
    // The station and its log are shared by all cases, so the whole log is searched, and each case
    // needs a text that no earlier case has logged.
    const std::size_t found = log.find(logged);
    ASSERT_NE(found, std::string::npos) << log;
    // Steps back to the start of the line. On the first line rfind gives npos, and npos + 1 is 0,
    // so that line works as well.
    EXPECT_EQ(log[log.rfind('\n', found) + 1], marker) << logged;
  }
}

TEST(FileRequests, AFreqMailIsAnsweredAndOneWithoutNamesErasesNothing) {
  test::MailStation station(test::kHub, "hub@here.org");
  station.setup.FileRequest.PublicGroups = StrToByteSet("0");
  station.AddEcho("GAMES");
  station.dir.Write("files/games/chess.zip", "chess");
  const std::string precious = station.dir.Write("precious.txt", "keep me");

  // The first mail asks for a file. The second asks for nothing, and its sender is a "-" followed
  // by the path of a real file, in the form that the response list uses for its report line. That
  // file must survive the run.
  station.Deliver({"From: eve@else.org\nSubject: FREQ\n\nFREQ chess.zip\n",
                   Concat("From: -", precious, "\nSubject: FREQ\n\nno request here\n")});
  const test::ProgramRun run = test::RunGorvan(station, {"Scan"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  const std::vector<std::string> sent = station.TakeOutgoing();
  // The mail without a request gets no answer.
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_THAT(sent[0], AllOf(HasSubstr("To: eve@else.org"), HasSubstr("chess.zip")));
  EXPECT_EQ(station.dir.Read(precious), "keep me");
  // The run must not leave this work file behind.
  EXPECT_FALSE(station.dir.Exists("system/GIRF.$$$"));
  EXPECT_THAT(station.LogText(), Not(HasSubstr(precious + "\n")));
}

}  // namespace
}  // namespace gorvan
