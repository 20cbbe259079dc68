#include "forwarding_fixture.h"
#include "outbound/delivery.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using testing::_;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;
using testing::SizeIs;

// Of a file whose path is that long together with its TIC's.
std::string NameForLength(const test::Hub& hub, std::size_t together) {
  return std::string(together - (hub.dir / "files/games/").size() - (hub.dir / "tic/12345678.TIC").size(), 'N');
}

struct Dispatch : testing::Test, test::Hub {
  std::string NameForLength(std::size_t together) const { return gorvan::NameForLength(*this, together); }
};

// The roads on which a file and its TIC go in more than one step.
struct Road {
  const char* Name;
  MailerModeType Mailer = MailerModeType::BinkleyMode;
  bool Holding = false;
  bool TwoNetmails = false;
  PackModeType Packing = PackModeType::None;
};
constexpr Road kRoads[] = {{"flow file"},
                           {"queue file", MailerModeType::DBridgeMode},
                           {"filebox", MailerModeType::TMailMode},
                           {"STQ", MailerModeType::FrontDoorSTQ},
                           {"two netmails", MailerModeType::FrontDoorMode, false, true},
                           {"holding directory", MailerModeType::BinkleyMode, true},
                           {"package of TICs", MailerModeType::BinkleyMode, false, false, PackModeType::TicFiles}};

// Sets the hub up for the road; the name of the file to send on it, or nothing where the station's paths are too long.
std::optional<std::string> Prepare(test::Hub& hub, const Road& road) {
  hub.setup.MailerMode = road.Mailer;
  if (road.Holding) hub.link.HoldingDir = hub.dir / "hold/";
  hub.link.PackMode = road.Packing;
  if (!road.TwoNetmails) return "A.ZIP";
  if (hub.dir.Root().size() > 20) return std::nullopt;
  return NameForLength(hub, 71);
}

// Wherever the disk fills up, the link gets the file with its TIC or neither, and then both from the next run.
TEST(Roads, FileAndTicGoTogetherOrNotAtAll) {
  for (const Road& road : kRoads) {
    for (const test::Call call :
         {test::Call::OpenForWriting, test::Call::Write, test::Call::Close, test::Call::Rename}) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(Concat(road.Name, ", call ", static_cast<int>(call), ", from the ", nth, "th on"));
        test::Hub hub;
        const std::optional<std::string> name = Prepare(hub, road);
        if (!name) break;
        hub.Running();
        (void)hub.Open().FindNode(test::kLink);  // the record files are open long before a file is forwarded
        bool forwarded = false;
        {
          const test::Faults faults({.On = call, .Nth = nth, .AndAllLater = true});
          forwarded = hub.Forward(*name);
          if (!faults.Fired()) break;
        }
        const auto waits = hub.WhatWaits(*name);
        // Where not even the package's list can be opened any more, its TIC goes first, and again with the file.
        if (!Contains(hub.shown, "Unable to take files back out of package list")) {
          EXPECT_THAT(waits, Each(Pair(_, "file and TIC"))) << hub.shown;
        }
        if (forwarded) {
          EXPECT_THAT(waits, Not(IsEmpty()));
        }

        hub.NextRun();
        EXPECT_TRUE(hub.Forward(*name));
        EXPECT_THAT(hub.WhatWaits(*name), AllOf(Not(IsEmpty()), Each(Pair(_, "file and TIC")))) << hub.shown;
      }
    }
  }
}

// In a batch the lines for a flow file wait for its end; the file of a TIC that has gone into a package cannot, or a
// failure then would leave the TIC to go alone.
TEST(Roads, TheFileOfAPackagedTicIsAttachedAtOnceInABatch) {
  for (const PackModeType packing : {PackModeType::None, PackModeType::TicFiles}) {
    test::Hub hub;
    hub.link.PackMode = packing;
    hub.Running().BeginBatch();
    ASSERT_TRUE(hub.Forward("A.ZIP") && hub.Forward("B.ZIP"));
    EXPECT_EQ(Contains(hub.dir.Read("flow/out/011800c8.flo"), "B.ZIP"), packing == PackModeType::TicFiles);
    EXPECT_TRUE(hub.Running().EndBatch());
    EXPECT_THAT(hub.dir.Read("flow/out/011800c8.flo"), HasSubstr("B.ZIP"));
  }
}

// However early the first run is killed, it and the next one leave the file with its TIC on each road that has it.
TEST(Roads, FileAndTicSurviveAKillAtAnyMoment) {
  for (const Road& road : kRoads) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(Concat(road.Name, ", killed at change ", nth));
      test::Hub hub;
      const std::optional<std::string> name = Prepare(hub, road);
      if (!name) break;
      hub.Save();
      const bool killed = test::KilledAtChange(nth, [&] {
        if (hub.Forward(*name)) hub.dir.Write("forwarded", "");
      });
      // The mailer clears a flag that has stood that long.
      if (const Path flag = hub.dir / "flow/out/011800c8.bsy"; hub.dir.Exists(flag.Text())) hub.dir.Remove(flag.Text());
      hub.NextRun();
      EXPECT_TRUE(hub.dir.Exists("forwarded") || hub.Forward(*name));
      EXPECT_THAT(hub.WhatWaits(*name), AllOf(Not(IsEmpty()), Each(Pair(_, "file and TIC")))) << hub.shown;
      if (!killed) break;
    }
  }
}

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
    EXPECT_EQ(hub.dir.List("tic").size(), mode == MailerModeType::TMailMode ? 0u : 1u);
    EXPECT_TRUE(hub.dir.Exists("files/games/A.ZIP"));
  }
}

// What a T-Mail box refuses goes by netmail. What a queue refuses waits for the next run, as with flow files: the
// mailer sends whatever its queue names, and a queue that seemed to refuse may have taken the lines after all.
TEST(MailerFormats, WhatABoxRefusesGoesByNetmailWhatAQueueRefusesWaits) {
  for (const auto mode : {MailerModeType::DBridgeMode, MailerModeType::TMailMode, MailerModeType::FrontDoorSTQ}) {
    test::Hub hub;
    hub.setup.MailerMode = mode;
    hub.Running();
    const bool queue = mode != MailerModeType::TMailMode;
    const auto faults = test::Faults::Unwritable("/flow/");
    EXPECT_EQ(hub.Forward("A"), !queue);
    std::string subjects;
    for (std::size_t n = 1; n <= hub.dir.List("netmail").size(); ++n) subjects += hub.Subject(n) + ' ';
    EXPECT_EQ(subjects, queue ? "" : Concat("files/games/A tic/", hub.TicName(), ' '));
    EXPECT_EQ(hub.dir.List("tic").size(), queue ? 0U : 1U) << "a TIC that no queue names is not kept";
  }
}

// That is no failure of the queue, and trying again would not mend it.
TEST(MailerFormats, ANameThatAQueueCannotHoldIsLeftToTheNetmail) {
  for (const auto mode : {MailerModeType::DBridgeMode, MailerModeType::FrontDoorSTQ}) {
    test::Hub hub;
    hub.setup.MailerMode = mode;
    const std::string name = mode == MailerModeType::DBridgeMode ? "A B" : std::string(250, 'N');
    EXPECT_TRUE(hub.Forward(name));
    EXPECT_THAT(hub.Short(hub.shown), HasSubstr("Unable to attach 'files/games/" + name.substr(0, 3))) << hub.shown;
  }
}

TEST_F(Dispatch, PathsShareASubjectAsLongAsTheyFit) {
  if (dir.Root().size() > 20) GTEST_SKIP() << "no two paths of this station fit into one subject";
  setup.MailerMode = MailerModeType::FrontDoorMode;
  link.FileAttachStatus = SendStatus::Crash;
  SetExportFlags(echo.Links, test::kLink, {LinkFlag::SendFiles, LinkFlag::StatusHold});
  EXPECT_TRUE(Forward(NameForLength(70)));
  EXPECT_TRUE(Forward(NameForLength(71)));
  EXPECT_EQ(Subject(1), Concat("files/games/", NameForLength(70), " tic/", TicName(0)));
  EXPECT_EQ(Subject(2), "files/games/" + NameForLength(71));
  EXPECT_EQ(Subject(3), "tic/" + TicName(1));
  EXPECT_THAT(shown, HasSubstr(Concat("Echoing to 2:280/200 (1.msg, ", TicName(0), ")\n")));
  EXPECT_THAT(shown, HasSubstr(Concat("(2.msg) [1]\nMsg  Echoing to 2:280/200 (3.msg, ", TicName(1), ") [2]\n")));
  EXPECT_EQ(Netmail(1).substr(186, 2), "\x90\x03");  // file attach, kill when sent, local, hold
}

TEST_F(Dispatch, PathThatCannotStandInASubjectIsNotAttached) {
  setup.MailerMode = MailerModeType::FrontDoorMode;
  EXPECT_TRUE(Forward("a passwd"));
  EXPECT_TRUE(Forward(std::string(72, 'N')));
  EXPECT_THAT(dir.List("netmail"), IsEmpty());
  EXPECT_THAT(Short(shown), HasSubstr("Unable to attach 'files/games/a passwd"));
}

TEST_F(Dispatch, AnnouncementIsANetmailOfItsOwnOrTheTextOfTheAttach) {
  dir.Write("templates/NEW.apl", "Here is @FILENAME\n");
  link.IncludeTemplate = true;
  AddExport(echo.Links, test::kOtherLink, {LinkFlag::SendFiles});
  AddNode(test::kOtherLink).IncludeTemplate = false;
  EXPECT_TRUE(Forward("A.ZIP", 5, {.Template = "NEW"}));
  ASSERT_THAT(dir.List("netmail"), SizeIs(1));
  EXPECT_EQ(Subject(1), "New file");
  EXPECT_THAT(Netmail(1), HasSubstr("Here is A.ZIP"));
  EXPECT_THAT(shown, HasSubstr("Msg  Sending netmail announcement to 2:280/200\n"));

  Open().Setup().MailerMode = MailerModeType::MainDoorMode;
  EXPECT_TRUE(Forward("B.ZIP", 5, {.Template = "NEW"}));
  EXPECT_THAT(Netmail(2), AllOf(HasSubstr("games/B.ZIP"), HasSubstr("Here is B.ZIP")));
  EXPECT_TRUE(Forward("C.ZIP", 5, {.Template = "LOST"}));
  EXPECT_THAT(shown, HasSubstr(":LOST\nMsg  Echoing to 2:280/200"));
}

// After the poster's line with the folder and the reason, one that says what was lost: to whom, and of which file.
TEST_F(Dispatch, AnAnnouncementThatCouldNotBeWrittenIsNamed) {
  dir.Write("templates/NEW.apl", "Here is @FILENAME\n");
  link.IncludeTemplate = true;
  {
    const test::Faults faults = test::Faults::Unwritable("netmail/");
    EXPECT_TRUE(Forward("A.ZIP", 5, {.Template = "NEW"}));
  }
  EXPECT_THAT(dir.List("netmail"), IsEmpty());
  EXPECT_THAT(shown, HasSubstr("\nMsg  Unable to send netmail announcement of A.ZIP (GAMES) to 2:280/200\n"));
  EXPECT_THAT(LogText(), testing::ContainsRegex("\n\\? [0-9:]+  Msg  Unable to send netmail announcement"));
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
  const std::string name = "a b" + std::string(70, 'c');
  EXPECT_TRUE(Forward(name));
  EXPECT_THAT(sent, ElementsAre("files/games/" + name, "tic/" + TicName()));
  EXPECT_EQ(Flow(), "");
}

}  // namespace
}  // namespace gorvan
