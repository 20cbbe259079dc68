/*
 * Checks by which means a forwarded file and its TIC leave the hub: the mailer's own outbound
 * format, netmail with the paths in the subject, or an Internet writer. Each case sets the mailer
 * mode and the link's record, calls Forward, and then reads the log, the netmail folder and the
 * outbound directories. The fixture's setup is filled in before the first Forward; a later change
 * goes through Open().Setup().
 */
#include "forwarding_fixture.h"
#include "outbound/delivery.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

struct Dispatch : testing::Test, test::Hub {
  // Of a file whose path is that long together with its TIC's.
  std::string NameForLength(std::size_t together) const {
    // The relative parts take 12 and 16 characters and the station's directory counts twice. The
    // subtraction is unsigned, so a total smaller than both prefixes would wrap to a huge length
    // instead of giving an empty name.
    return std::string(together - (dir / "files/games/").size() - (dir / "tic/12345678.TIC").size(), 'N');
  }
};

TEST(MailerFormats, EachTakesFileAndTicWithoutANetmail) {
  const std::pair<MailerModeType, const char*> cases[] = {{MailerModeType::PortalOfPower, "flo file"},
                                                          {MailerModeType::DBridgeMode, "queue file"},
                                                          {MailerModeType::TMailMode, "filebox"},
                                                          {MailerModeType::FrontDoorSTQ, "STQ"}};
  for (const auto& [mode, format] : cases) {
    test::Hub hub;
    hub.setup.MailerMode = mode;
    EXPECT_TRUE(hub.Forward());
    EXPECT_THAT(hub.shown, testing::ContainsRegex(Concat("Updating ", format, " for 2:280/200 \\(.{8}\\.TIC\\)\n")));
    EXPECT_THAT(hub.dir.List("netmail"), IsEmpty()) << format;
    EXPECT_THAT(hub.dir.List("flow/out"), testing::Not(IsEmpty())) << format;
    // In T-Mail mode no TIC stays behind in the tic directory, while the other formats leave it
    // where it was made. The file itself has to stay in its area with all four.
    EXPECT_EQ(hub.dir.List("tic").size(), mode == MailerModeType::TMailMode ? 0u : 1u);
    EXPECT_TRUE(hub.dir.Exists("files/games/A.ZIP"));
  }
}

TEST(MailerFormats, WhatOneRefusesGoesByNetmail) {
  for (const auto mode : {MailerModeType::BinkleyMode, MailerModeType::DBridgeMode, MailerModeType::TMailMode,
                          MailerModeType::FrontDoorSTQ}) {
    test::Hub hub;
    hub.setup.MailerMode = mode;
    hub.Running();
    // Declared after the hub, so the fault lasts to the end of this round and is lifted before the
    // hub is torn down.
    const auto faults = test::Faults::Unwritable("/flow/");
    EXPECT_TRUE(hub.Forward("A"));
    std::string subjects;
    // Joining the subjects checks number and content at once: a second netmail, or none, would
    // change the string.
    for (std::size_t n = 1; n <= hub.dir.List("netmail").size(); ++n) subjects += hub.Subject(n) + ' ';
    EXPECT_EQ(subjects, Concat("files/games/A tic/", hub.TicName(), ' '));
  }
}

TEST_F(Dispatch, PathsShareASubjectAsLongAsTheyFit) {
  if (dir.Root().size() > 20) GTEST_SKIP() << "no two paths of this station fit into one subject";
  setup.MailerMode = MailerModeType::FrontDoorMode;
  link.FileAttachStatus = SendStatus::Crash;
  // The export asks for hold and the node for crash, so the attribute bytes checked at the end
  // show which of them wins.
  SetExportFlags(echo.Links, test::kLink, {LinkFlag::SendFiles, LinkFlag::StatusHold});
  // Paths of 70 characters and the space between them make 71, which still fits; one character
  // more and each path gets a netmail of its own.
  EXPECT_TRUE(Forward(NameForLength(70)));
  EXPECT_TRUE(Forward(NameForLength(71)));
  EXPECT_EQ(Subject(1), Concat("files/games/", NameForLength(70), " tic/", TicName(0)));
  EXPECT_EQ(Subject(2), "files/games/" + NameForLength(71));
  EXPECT_EQ(Subject(3), "tic/" + TicName(1));
  EXPECT_THAT(shown, HasSubstr(Concat("Echoing to 2:280/200 (1.msg, ", TicName(0), ")\n")));
  EXPECT_THAT(shown, HasSubstr(Concat("(2.msg) [1]\nMsg  Echoing to 2:280/200 (3.msg, ", TicName(1), ") [2]\n")));
  // Low byte first this is 0x0390, the sum of 0x0010, 0x0080, 0x0100 and 0x0200 in the order
  // named. The crash bit, 0x0002, is not set.
  EXPECT_EQ(Netmail(1).substr(186, 2), "\x90\x03");  // file attach, kill when sent, local, hold
}

TEST_F(Dispatch, PathThatCannotStandInASubjectIsNotAttached) {
  setup.MailerMode = MailerModeType::FrontDoorMode;
  // A space separates the paths in a subject, so this name would read as two files, the second
  // being "passwd".
  EXPECT_TRUE(Forward("a passwd"));
  EXPECT_TRUE(Forward(std::string(72, 'N')));
  EXPECT_THAT(dir.List("netmail"), IsEmpty());
  EXPECT_THAT(Short(shown), HasSubstr("Unable to attach 'files/games/a passwd"));
}

TEST_F(Dispatch, AnnouncementIsANetmailOfItsOwnOrTheTextOfTheAttach) {
  dir.Write("templates/NEW.apl", "Here is @FILENAME\n");
  link.IncludeTemplate = true;
  AddExport(echo.Links, test::kOtherLink, {LinkFlag::SendFiles});
  // This link gets the file without an announcement, which is why one netmail is expected although
  // two links are served.
  AddNode(test::kOtherLink).IncludeTemplate = false;
  EXPECT_TRUE(Forward("A.ZIP", 5, {.Template = "NEW"}));
  ASSERT_THAT(dir.List("netmail"), SizeIs(1));
  EXPECT_EQ(Subject(1), "New file");
  EXPECT_THAT(Netmail(1), HasSubstr("Here is A.ZIP"));
  EXPECT_THAT(shown, HasSubstr("Msg  Sending netmail announcement to 2:280/200\n"));

  Open().Setup().MailerMode = MailerModeType::MainDoorMode;
  EXPECT_TRUE(Forward("B.ZIP", 5, {.Template = "NEW"}));
  EXPECT_THAT(Netmail(2), AllOf(HasSubstr("games/B.ZIP"), HasSubstr("Here is B.ZIP")));
  // A template that cannot be found is logged, and the file still goes out right after it.
  EXPECT_TRUE(Forward("C.ZIP", 5, {.Template = "LOST"}));
  EXPECT_THAT(shown, HasSubstr(":LOST\nMsg  Echoing to 2:280/200"));
}

TEST_F(Dispatch, InternetSystemGetsWholePathsAndNoPackage) {
  link.InternetAddress = "link@example.org";
  link.InternetSend = InternetSendType::Files;
  link.Gateway = GatewayType::LocalMail;
  link.PackMode = PackModeType::AllFiles;
  std::vector<std::string> sent;
  Running();
  poster->RegisterInternetWriter([&](const PacketRecord& hdr, const MessageText&) {
    for (const std::string& file : hdr.AttachedFiles) sent.push_back(Short(file));
    return hdr.EMail == "link@example.org" && hdr.Encode;
  });
  // With its space and 73 characters this name could not stand in a subject, but attached files
  // are handed to the writer as a list.
  const std::string name = "a b" + std::string(70, 'c');
  EXPECT_TRUE(Forward(name));
  EXPECT_THAT(sent, ElementsAre("files/games/" + name, "tic/" + TicName()));
  EXPECT_EQ(Flow(), "");
}

}  // namespace
}  // namespace gorvan
