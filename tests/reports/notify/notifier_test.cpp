/*
 * Drives Notifier against a Station and compares messages, log lines and saved accounts with exact
 * expected values. NotifyTest prepares one link; Command runs the notify or bill command on a
 * reopened configuration, while Send handles one request on the open one. TakeMessages and
 * TakeBodies empty the netmail directory as they read, so a second call sees only what came in
 * between. BillTest adds an account, which Charge gives entries and Bill settles.
 */
#include "reports/notify/notifier.h"

#include "config/databases/dbase.h"
#include "msgbase/pkt/pkt_reader.h"
#include "msgbase/poster.h"
#include "reports/notify/bill_file.h"
#include "reports/reports_fixture.h"
#include "support/faults.h"
#include "support/sample_templates.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class NotifyTest : public testing::Test {
 protected:
  NotifyTest() {
    InstallSampleTemplates(station);
    link.SendNotify = true;
  }

  void Command(NotifyOptions options = {}) {
    Config& config = station.Reopen();
    Poster poster(config, station.log, station.counters);
    Notifier(config, poster, station.log, station.counters, std::move(options)).SendNotifyMessages();
  }

  NotifyOutcome Send(const NotifyRequest& request) {
    Poster poster(station.Open(), station.log, station.counters);
    return Notifier(station.Open(), poster, station.log, station.counters).SendNotifyMessages(request);
  }

  void Template(std::string_view name, std::string_view text) {
    station.dir.Write(Concat("templates/", name, ".apl"), text);
  }

  std::vector<TMsgMessage> TakeMessages() {
    auto messages = MessagesIn(station);
    for (const std::string& name : station.dir.List("netmail")) station.dir.Remove("netmail/" + name);
    return messages;
  }

  std::vector<std::string> TakeBodies() {
    std::vector<std::string> bodies;
    for (const TMsgMessage& message : TakeMessages()) bodies.push_back(BodyOf(message.Text));
    return bodies;
  }

  // Comes before link, whose reference is made from it. Tests add more nodes and then still use
  // link, so AddNode must not move records it has already handed out.
  Station station;
  NodeMGRrec& link = station.AddNode(kLink);
};

TEST_F(NotifyTest, ListsEchoesUnderTheirGroupHeadings) {
  // Removed so that only the file named in capitals can answer the request for NOTIFY.
  station.dir.Remove("templates/NOTIFY.apl");
  station.dir.Write("templates/NOTIFY.APL",
                    "To @MSGTO\r\n@GROUPBEGIN\r\n@GROUP @GROUPNAME\r\n@AREABEGIN\r\n[@ECHOSTAT] @FILEECHO\r\n@END\r\n"
                    "@CONFBEGIN\r\n(@ECHOSTAT) @CONFERENCE\r\n@END\r\n@END\r\nBye\r\n");
  station.AddGroup(1, "Fun");
  station.AddGroup(2, "Work");
  // Group 1 is open to this link and group 3 to everyone through CommonGroups. Group 2 is open
  // through neither, which is why CLOSED gets [-] while COMMON gets [ ].
  link.AuthorizedGroups = {1};
  link.MailStatus = SendStatus::HoldDirect;
  station.setup.CommonGroups = {3};
  const auto add = [&](std::string_view tag, int group, LinkFlags flags, bool listed) {
    FileMGRrec& echo = station.AddEcho(tag);
    echo.Group = group;
    echo.Options.Set(EchoOption::ListedForAll, listed);
    // An echo without flags gets no export at all, so it can appear only through ListedForAll.
    if (flags != LinkFlags{}) AddExport(echo.Links, kLink, flags);
  };
  add("BOTH", 1, {LinkFlag::SendFiles, LinkFlag::ReceiveFiles}, false);
  add("GETS", 2, {LinkFlag::SendFiles}, false);
  add("SENDS", 1, {LinkFlag::ReceiveFiles}, false);
  add("OPEN", 1, {}, true);
  add("CLOSED", 2, {}, true);
  add("COMMON", 3, {}, true);
  add("HIDDEN", 1, {LinkFlag::Pause}, false);
  add("OTHER", 9, {LinkFlag::SendFiles}, false);
  station.AddMsgArea("TALK", {kLink}).Group = 2;

  // Groups 3 and 4 have no name and 4 has no echoes, yet both headings appear. OTHER is in group
  // 9, outside this list, and stays out.
  Command({.NotifyGroups = {1, 2, 3, 4}});

  const auto messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1U);
  // The marks show the link's flags: & for both directions, + for SendFiles alone, * for
  // ReceiveFiles alone. HIDDEN has just Pause and is not listed for all, so it gets no line. Tags
  // come out sorted, not in the order they were added.
  EXPECT_EQ(BodyOf(messages[0].Text),
            "To Sysop 200\n1 Fun\n[&] BOTH\n[ ] OPEN\n[*] SENDS\n2 Work\n[-] CLOSED\n[+] GETS\n(&) TALK\n"
            "3 \n[ ] COMMON\n4 \nBye\n");
  EXPECT_EQ(messages[0].Header.Subject.View(), "Notify list");
  EXPECT_EQ(messages[0].Header.FromName.View(), "Test Sysop");
  EXPECT_EQ(messages[0].Header.Attribute,
            (MsgAttributes{MsgAttribute::Private, MsgAttribute::Local, MsgAttribute::Hold, MsgAttribute::KillSent}));
  EXPECT_THAT(station.shown, HasSubstr("Sending notify list (NOTIFY) to 2:280/200 (1.msg)\n"));
  EXPECT_EQ(station.counters.NotifyPosted, 1);
}

// An explicit pattern overrides SendNotify and Inactive: "2:*" reaches all three systems, "*" just
// the active one that wants notices. A bare "1" is completed to 2:280/1. The full address 3:4/5 is
// served though no node has it, while "3:*" finds nothing.
TEST_F(NotifyTest, ThePatternChoosesTheRecipients) {
  Template("WHO", "@MSGTOAKA");
  station.AddNode(kUplink).SendNotify = false;
  NodeMGRrec& resting = station.AddNode(kOtherLink);
  resting.SendNotify = resting.Inactive = true;
  const std::pair<const char*, const char*> cases[] = {
      {"*", "2:280/200\n"},
      {"2:*", "2:280/1\n2:280/200\n2:281/300\n"},
      {"2:281/*", "2:281/300\n"},
      {"1", "2:280/1\n"},
      {"2:280/20*.0", "2:280/200\n"},
      {"3:4/5", "3:4/5\n"},
      {"3:*", ""},
  };
  for (const auto& each : cases) {
    // Emptied for each case, or an earlier "No matching nodes found" would count for this one.
    station.shown.clear();
    // The template is stored as WHO.apl, so the extension in the request must not decide which
    // file is opened.
    Command({.NotifyTarget = ParseAddressSpec(each.first).value().Spec, .NotifyTemplate = "WHO.TXT"});
    const std::string reached = Join(TakeBodies(), "");
    EXPECT_EQ(reached, each.second) << each.first;
    EXPECT_EQ(Contains(station.shown, "No matching nodes found"), reached.empty()) << each.first;
    EXPECT_EQ(Contains(station.shown, " (unlisted system)"), reached == "3:4/5\n") << each.first;
  }
}

TEST_F(NotifyTest, EverySampleTemplateExpandsWhole) {
  station.AddGroup(0, "General");
  station.AddEcho("GAMES", {kLink});
  station.AddEcho("UTILS").Options.Set(EchoOption::ListedForAll);
  station.AddMsgArea("TALK", {kLink});
  link.Billing = BillingType::Membership;
  link.BillPeriod = BillPeriodType::Direct;
  // Relies on AreaMgr being the last kind: the loop gives the twelve messages counted below, and
  // bodies[n] belongs to kind n.
  for (int kind = 0; kind <= static_cast<int>(NotifyKind::AreaMgr); ++kind) {
    EXPECT_EQ(Send({.Kind = static_cast<NotifyKind>(kind), .Target = kLink}), NotifyOutcome::Stored) << station.shown;
  }
  const auto bodies = TakeBodies();
  ASSERT_EQ(bodies.size(), 12U);
  // A macro that failed to expand would leave its @ in the text.
  for (const std::string& body : bodies) EXPECT_THAT(body, Not(HasSubstr("@")));
  EXPECT_THAT(bodies[0], HasSubstr("\nGroup 0: General\n  & GAMES                About GAMES\n    UTILS  "));
  EXPECT_THAT(bodies[1], AllOf(HasSubstr("GAMES"), HasSubstr("TALK"), Not(HasSubstr("UTILS"))));
  EXPECT_THAT(bodies[2], AllOf(HasSubstr("UTILS"), Not(HasSubstr("GAMES"))));
}

// A message that was not stored has no name to show, so the line says whom it was for, and is a failure.
TEST_F(NotifyTest, AMessageThatCouldNotBeWrittenIsNamedByItsRecipient) {
  station.AddEcho("GAMES", {kLink});
  const Faults faults = Faults::Unwritable("netmail/");
  const struct {
    NotifyKind Kind;
    std::string_view Logged;
  } cases[] = {
      {NotifyKind::Query, "\n? 14:07:09  %QUERY for 2:280/200: the message could not be written\n"},
      {NotifyKind::Warning,
       "\n? 14:07:09  Sending credit low warning to 2:280/200: the message could not be written\n"},
      {NotifyKind::Notify,
       "\n? 14:07:09  Sending notify list (NOTIFY) to 2:280/200: the message could not be written\n"},
  };
  for (const auto& [kind, logged] : cases) {
    EXPECT_EQ(Send({.Kind = kind, .Target = kLink}), NotifyOutcome::NotStored);
    EXPECT_THAT(station.LogText(), HasSubstr(logged));
  }
  EXPECT_THAT(station.LogText(), Not(HasSubstr("()")));
}

// Target gets the reply, while About supplies the echoes and pending requests. MINE and FOR200
// belong to Target alone and must not appear.
TEST_F(NotifyTest, RemoteMaintenanceShowsTheOtherSystem) {
  Template("QUERY",
           "@MSGTOAKA\n@AREABEGIN\n@FILEECHO @AVGFILES @AVGKB\n@END\n@PENDINGBEGIN\n@PFILEECHO @PDESC "
           "@PDATE\n@END\n@PFILEECHO");
  station.AddEcho("MINE", {kLink});
  // Averages divide by the months from the start date to March 2024, both ends counted, and files
  // are rounded up. RECENT starts in December 2023: 121 / 4 gives 31 and 60,000 / 4 gives 15,000.
  // VETERAN starts in April 1999, 300 months back, which gives 1 and 200. AHEAD starts in the
  // future and is not divided.
  const auto addEcho = [&](std::string_view tag, int year, int month) {
    FileMGRrec& echo = station.AddEcho(tag, {kOtherLink});
    echo.StatFiles = 121;
    echo.StatKBytes = 60000;
    echo.StatYear = year;
    echo.StatMonth = month;
  };
  addEcho("AHEAD", 24, 4);
  addEcho("RECENT", 23, 12);
  addEcho("VETERAN", 99, 4);
  const Dbase dbase(station.SystemDir());
  for (const netaddress& requester : {kLink, kOtherLink}) {
    ASSERT_TRUE(dbase.DbaseAppend(
        UplinkDbaseRec{FileEchoTagStr(Concat("FOR", requester.Node)), kUplink, requester, kTestTime}));
  }

  ASSERT_EQ(Send({.Kind = NotifyKind::Query, .Target = kLink, .About = kOtherLink, .ReplyId = "2:280/200 1"}),
            NotifyOutcome::Stored);

  const TMsgMessage reply = TakeMessages().at(0);
  EXPECT_EQ(BodyOf(reply.Text),
            "2:280/200\nAHEAD 121 60,000\nRECENT 31 15,000\nVETERAN 1 200\nFOR300 <Not yet known> 05-03-24\nnull\n");
  EXPECT_EQ(reply.Header.Subject.View(), "AreaMgr receipt (Remote Maintenance for 2:281/300)");
  EXPECT_EQ(reply.Header.FromName.View(), "GORVAN");
  EXPECT_THAT(reply.Text, HasSubstr("\1REPLY: 2:280/200 1\r"));
}

TEST_F(NotifyTest, AnswersIntoAGivenPacket) {
  const std::string path = station.dir / "temp/ANSWER.PKT";
  // The second answer must be added to the packet without losing the first; below, a third
  // ReadMessage has to fail.
  for (const NotifyKind kind : {NotifyKind::List, NotifyKind::Status}) {
    ASSERT_EQ(
        Send({.Kind = kind, .Target = kLink, .Base = MsgBaseType::Pkt, .PacketName = path, .PacketPassword = "OPEN"}),
        NotifyOutcome::Stored);
  }
  // Searches the header alone, so that message text cannot supply the match.
  EXPECT_THAT(station.dir.Read(path).substr(0, kPktHeaderSize), HasSubstr("OPEN"));
  PktReader packet = *PktReader::CreateReadOnly(path);
  EXPECT_TRUE(packet.ReadMessage() && packet.ReadMessage() && !packet.ReadMessage());
  EXPECT_THAT(TakeMessages(), IsEmpty());
}

// A caller holds FIRST while the warning walks through the link's echoes and ends on LAST. The
// later save must still change FIRST, and the later command must use NOTIFY again, not the
// template of the warning.
TEST_F(NotifyTest, AWarningLeavesTheCallersEchoAndTheCommandAlone) {
  Template("WARNING", "@DESTDIR\n@AREABEGIN\n@FILEECHO @DESTDIR\n@END\n@DESTDIR");
  Template("NOTIFY", "notify");
  station.AddEcho("FIRST", {kLink}).DestDir = "first";
  station.AddEcho("LAST", {kLink}).DestDir = "last";
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Notifier notifier(config, poster, station.log, station.counters);
  StoredEcho importing = config.FindFileArea("FIRST").value();

  ASSERT_EQ(notifier.SendNotifyMessages({.Kind = NotifyKind::Warning, .Target = kLink, .Echo = &importing}),
            NotifyOutcome::Stored);
  importing.StatFiles = 1;
  ASSERT_TRUE(config.SaveCurrentFileArea(importing));
  notifier.SendNotifyMessages();

  // The @DESTDIR after the block gives "first" again, so the caller's echo is put back once the
  // walk is over.
  EXPECT_THAT(TakeBodies(), ElementsAre("first\nFIRST first\nLAST last\nfirst\n", "notify\n"));
  EXPECT_EQ(config.FindFileArea("FIRST")->StatFiles, 1);
  EXPECT_EQ(config.FindFileArea("LAST")->StatFiles, 0);
  EXPECT_THAT(station.shown, HasSubstr("Sending credit low warning to 2:280/200 (1.msg)"));
}

TEST_F(NotifyTest, OddTemplatesAreLoggedOrEnd) {
  station.dir.Remove("templates/LIST.apl");
  Template("QUERY", "@AREABEGIN");
  Template("STATUS", "@NOMSGOUTPUT");
  // Nothing feeds a file block for this kind, so the text stops at @FILEBEGIN and even c, after
  // the block, is left out.
  Template("PAUSE", "a\n@FILEBEGIN\nb\n@END\nc");
  // The group block repeats 256 times and then ends by itself.
  Template("RESUME", "@GROUPBEGIN\nx\n@END");
  EXPECT_EQ(Send({.Kind = NotifyKind::List, .Target = kLink}), NotifyOutcome::NoTemplate);
  EXPECT_EQ(Send({.Kind = NotifyKind::Query, .Target = kLink}), NotifyOutcome::NoTemplate);
  EXPECT_EQ(Send({.Kind = NotifyKind::Status, .Target = kLink}), NotifyOutcome::Stored);
  // Compares everything shown so far, so the sends that follow have to stay below it.
  EXPECT_EQ(station.shown,
            "Unable to open template: LIST\nSyntax error: invalid number of @end macros in template: QUERY\n"
            "Sending notify list (STATUS) to <No message output>\n");
  EXPECT_EQ(Send({.Kind = NotifyKind::Pause, .Target = kLink}), NotifyOutcome::Stored);
  EXPECT_EQ(Send({.Kind = NotifyKind::Resume, .Target = kLink}), NotifyOutcome::Stored);
  EXPECT_THAT(TakeBodies(), ElementsAre("a\n", Join(std::vector<std::string>(256, "x\n"), "")));
  const Faults faults({.PathHolds = "netmail/"});
  EXPECT_EQ(Send({.Kind = NotifyKind::Pause, .Target = kLink}), NotifyOutcome::NotStored);
}

class BillTest : public NotifyTest {
 protected:
  // The bill takes just the surcharge from the credit, not the file costs: at 10 percent, files
  // for 50.00 bring 100 down to 95.
  BillTest() {
    link.Billing = BillingType::Yes;
    link.Credit = 100;
    link.AddPercent = 10;
    station.setup.InvoiceNumber = 41;
    station.setup.BillTextPath = station.dir / "invoices";
  }

  void Charge(std::string_view name, double cost, const netaddress& system = kLink) {
    ToBeRepRec entry = FileEntry("GAMES", name, 1000);
    entry.FileCost = cost;
    ASSERT_TRUE(AppendBillEntry(station.Open(), system, entry));
  }

  void Bill() { Command({.BillCommand = true}); }
  // Reopens the configuration, so the value comes from what the command saved.
  double Credit(const netaddress& system = kLink) { return station.Reopen().FindNode(system).Credit; }
  int InvoiceNumber() { return station.Reopen().Setup().InvoiceNumber; }
};

// Costs of 10 and 20 make a subtotal of 30.00, a surcharge of 3.00 and a total of 33.00; the
// credit falls by the surcharge, from 100 to 97. Repeating @BILLTOTAL, or @FILECOST in a skipped
// test or an area block, must not raise the sum.
TEST_F(BillTest, DebitsTheSurchargeOnceAndKeepsACopy) {
  Template("BILL",
           "No. @INVOICENR\n@BILLBEGIN\n@TEST(a,=,b)\n@FILECOST\n@END\n@FILENAME @FILECOST @BILLTOTAL\n@END\n"
           "@AREABEGIN\n@FILEECHO @FILECOST\n@END\n@BILLSUBTOTAL @BILLADDPERC @BILLTOTAL @BILLTOTAL @CREDIT");
  station.AddEcho("GAMES", {kLink});
  // This number still goes on the bill; the one saved for the next bill is 0.
  station.setup.InvoiceNumber = 99'999'999;
  Charge("A.ZIP", 10);
  const std::string billFile = "bills/" + station.dir.List("bills").at(0);
  // A damaged piece between two entries must hide neither: B.ZIP is appended after it and is still
  // billed.
  station.dir.Write(billFile, station.dir.Read(billFile) + "torn entry");
  Charge("B.ZIP", 20);

  Bill();

  EXPECT_THAT(TakeBodies(), ElementsAre("No. 99999999\nA.ZIP 10.00 11.00\nB.ZIP 20.00 33.00\nGAMES 20.00\n"
                                        "30.00 3.00 33.00 33.00 97.00\n"));
  // The copy has CR LF line ends and, unlike the message, no line from the area block.
  EXPECT_EQ(station.dir.Read("invoices/99999999.TXT"),
            "No. 99999999\r\nA.ZIP 10.00 11.00\r\nB.ZIP 20.00 33.00\r\n30.00 3.00 33.00 33.00 97.00\r\n");
  EXPECT_THAT(station.shown, HasSubstr("Sending bill to 2:280/200 (1.msg)"));
  EXPECT_DOUBLE_EQ(Credit(), 97);
  EXPECT_EQ(InvoiceNumber(), 0);
  EXPECT_FALSE(station.dir.Exists(billFile));
  Bill();
  EXPECT_THAT(TakeBodies(), IsEmpty());
}

TEST_F(BillTest, NeverDebitsOneSystemForAnothersSum) {
  Template("BILL", "@BILLTOTAL\n@BILLBEGIN\n@FILECOST\n@END\n@BILLTOTAL");
  NodeMGRrec& other = station.AddNode(kOtherLink);
  // Copies the whole record, address included, so the address has to be set again.
  other = link;
  other.Address = kOtherLink;
  Charge("A.ZIP", 50);
  Charge("B.ZIP", 10, kOtherLink);
  Bill();
  EXPECT_DOUBLE_EQ(Credit(), 95);
  // The second surcharge is 1. If the first system's 50 were carried over, it would be 6 and leave
  // 94.
  EXPECT_DOUBLE_EQ(Credit(kOtherLink), 99);
}

TEST_F(BillTest, ABillThatWasNotSentWholeIsNotSettled) {
  Charge("A.ZIP", 10);
  // Unsettled means that the credit is untouched and the entry is still in the bill file, ready
  // for a later run. The invoice number may be used up all the same.
  const auto expectUnsettled = [&](int invoiceNumber, std::size_t messages) {
    EXPECT_EQ(InvoiceNumber(), invoiceNumber);
    EXPECT_EQ(TakeMessages().size(), messages);
    EXPECT_DOUBLE_EQ(Credit(), 100);
    EXPECT_EQ(ReadBillEntries(station.Open(), kLink)->size(), 1U);
  };
  // The first plan keeps the message from being stored, and number 41 stays free. The second lets
  // the message out but fails the reading of the bill file, and 41 is used up.
  for (const FaultPlan& plan : {FaultPlan{.AndAllLater = true, .PathHolds = "netmail/"},
                                FaultPlan{.On = Call::OpenForReading, .PathHolds = ".BIL", .Error = EACCES}}) {
    {
      // Lasts to the end of this block, because the checks that follow read the bill file
      // themselves.
      const Faults faults(plan);
      Bill();
    }
    plan.On == Call::AnyChange ? expectUnsettled(41, 0) : expectUnsettled(42, 1);
  }
  const std::string sample = station.dir.Read("templates/BILL.apl");
  // With no message the bill still writes its copy, 42.TXT, and uses up the number, but the entry
  // stays unsettled.
  Template("BILL", sample + "@NOMSGOUTPUT");
  Bill();
  expectUnsettled(43, 0);
  EXPECT_THAT(station.dir.List("invoices"), ElementsAre("41.TXT", "42.TXT"));
  EXPECT_THAT(station.dir.Read("invoices/42.TXT"), testing::ContainsRegex("GAMES +A.ZIP +1,000 +10.00.*Total +11.00"));
}

// The bill goes out all the same, and the copy or bill file that could not be changed is named with the reason.
TEST_F(BillTest, ACopyOrBillFileThatCannotBeChangedIsNamed) {
  const std::string bills = BillFileOf(station.Open(), kLink).Text();
  // The first case expects 41.TXT and so has to run first, since each bill sent raises the number.
  const std::pair<FaultPlan, std::string> cases[] = {
      {{.On = Call::Write, .PathHolds = "invoices/"}, "Unable to write " + station.dir / "invoices/41.TXT"},
      {{.On = Call::Erase, .PathHolds = ".BIL", .Error = EROFS}, "Unable to erase " + bills},
      {{.On = Call::Rename, .PathHolds = "setup", .Error = EROFS},
       "Unable to save the invoice number in " + station.dir / "system/setup.gvn"},
      {{.On = Call::Write, .PathHolds = "NODEFILE", .Error = EIO},
       "Unable to save the account of 2:280/200 in " + station.dir / "system/NODEFILE.GVN"},
  };
  for (const auto& [plan, logged] : cases) {
    SCOPED_TRACE(logged);
    Charge("A.ZIP", 10);
    station.shown.clear();
    {
      const Faults faults(plan);
      Bill();
      // Proves that the run reached the call that should fail, so the plan matches how that file
      // is really changed.
      ASSERT_TRUE(faults.Fired());
    }
    EXPECT_THAT(station.shown, HasSubstr(logged + ": "));
    EXPECT_EQ(TakeMessages().size(), 1U);
  }
}

// The fee of 30 takes one account from 70 to 40 and the other from 40 to 10. Both levels include
// their own value, and at 10, where both are reached, just STOP is sent. The bill shows the credit
// before the fee, the notice the credit after it.
TEST_F(BillTest, AMembershipFeeCanBringAWarningOrAStop) {
  link.Billing = BillingType::Membership;
  link.BillPeriod = BillPeriodType::Direct;
  link.MembershipFee = 30;
  link.WarnLevel = 40;
  link.StopLevel = 10;
  NodeMGRrec& other = station.AddNode(kOtherLink);
  other = link;
  other.Address = kOtherLink;
  other.Credit = 40;
  for (const char* name : {"BILL", "WARNING", "STOP"}) Template(name, Concat(name, " @MSGTOAKA @CREDIT"));
  link.Credit = 70;
  Charge("A.ZIP", 1, kOtherLink);

  Bill();

  EXPECT_THAT(TakeBodies(), ElementsAre("BILL 2:280/200 70.00\n", "WARNING 2:280/200 40.00\n", "BILL 2:281/300 40.00\n",
                                        "STOP 2:281/300 10.00\n"));
  // The entry charged to the other member is still there: a membership bill does not clear the
  // bill file.
  EXPECT_EQ(station.dir.List("bills").size(), 1U);
  Bill();
  EXPECT_DOUBLE_EQ(Credit(kOtherLink), 10);
}

TEST_F(BillTest, MembersAreBilledOnceOnEachBillDay) {
  // Day depends on Kind: a day of the month, a day of the week with Sunday as 1, or a month of the
  // year.
  struct Period {
    BillPeriodType Kind;
    int Day;
    std::string Billed;
  };
  Template("BILL", "@DAYNR/@MONTHNR/@YEAR");
  link.Billing = BillingType::Membership;
  // Values out of range move to the nearest valid one: monthly 0 bills on the 1st, weekly 9 on day
  // 7, Saturday. Yearly 3 bills on the first run in March, so 5 March 2024 is billed and 10 March
  // is not.
  for (const Period& period :
       {Period{BillPeriodType::Monthly, 0, "1/4/2024\n1/3/2025\n"}, Period{BillPeriodType::Weekly, 1, "10/3/2024\n"},
        Period{BillPeriodType::Weekly, 9, "1/3/2025\n"}, Period{BillPeriodType::Yearly, 3, "5/3/2024\n1/3/2025\n"}}) {
    link.BillPeriod = period.Kind;
    link.BillDay = period.Day;
    station.Save();
    // Counted from Tuesday 5 March 2024, the offsets reach Sunday 10 March, Monday 1 April and
    // Saturday 1 March 2025. Each day runs twice to show that the second run bills nothing.
    for (const int days : {0, 0, 5, 5, 27, 27, 361, 361}) {
      station.clock.Set(kTestTime + days * kSecondsPerDay);
      Bill();
    }
    EXPECT_EQ(Join(TakeBodies(), ""), period.Billed);
  }
}

}  // namespace
}  // namespace gorvan::test
