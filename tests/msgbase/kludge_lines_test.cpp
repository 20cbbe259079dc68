/*
 * Checks the control lines that surround a message and the dates in its header. Flavours are
 * turned into the attribute word and back, and the kludge block and origin line are built from the
 * setup and the header. The reading side splits text into lines, finds kludges and takes addresses
 * out of them. Date parsing comes in a strict form, a lenient one and an age test.
 */
#include "msgbase/kludge_lines.h"

#include <gmock/gmock.h>

#include "msgbase/fts_date.h"
#include "msgbase/kludge_block.h"
#include "shared/identity.h"
#include "shared/records/setup_record.h"
#include "shared/text/concat.h"
#include "support/fixed_clock.h"
#include "support/scoped_env.h"

namespace gorvan {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Flavours, OnlySixTravelInTheAttributeWord) {
  using enum FlavourType;
  for (const auto& [flavour, word] :
       {std::pair{Pvt, 1}, {Crash, 2}, {Attach, 16}, {KillSent, 128}, {Lcl, 256}, {Hold, 512}}) {
    EXPECT_EQ(FlavoursToAttribute({flavour}).ToWord(), word);
    EXPECT_EQ(AttributeToFlavours(MsgAttributes::FromWord(word)), FlavourTypeSet{flavour});
  }
  EXPECT_EQ(FlavoursToAttribute({Direct, Immediate, Truncate, Zapp, Rcvd}).ToWord(), 0);
  // 0xFC6C has every bit set except those of the six flavours above, so no other bit may produce a
  // flavour.
  EXPECT_EQ(AttributeToFlavours(MsgAttributes::FromWord(0xFC6C)), FlavourTypeSet());
}

TEST(KludgeBlock, NetmailCarriesAddressesAndFlagsAndEchomailNeither) {
  GORVANcfg setup;
  // The domain is looked up by zone number, so the slot it stands in does not matter.
  setup.ZoneDomains[3].Zone = 2;
  setup.ZoneDomains[3].Domain = "fidonet";
  setup.FlagNPD = setup.FlagPGM = true;
  PacketRecord hdr = InitPacketRecord({2, 292, 854, 1}, {1, 40000, 2, 3}, "", "", "");
  hdr.Flavours = {FlavourType::Direct, FlavourType::Truncate};
  hdr.ReplyId = "1:2/3 cafe";

  const std::string ids = "\001MSGID: 2:292/854.1@fidonet 00abcdef\r\001REPLY: 1:2/3 cafe\r";
  const std::string end = "\001CHRS: IBMPC 2\r\001PID: GORVAN " + VersionText() + "\r";
  EXPECT_EQ(KludgeBlockText(setup, hdr, true, 0xABCDEF), ids + end);
  // INTL names the destination first and leaves out the points, which follow in TOPT and FMPT. DIR
  // and TFS come from the header, NPD and PGM from the setup.
  EXPECT_EQ(KludgeBlockText(setup, hdr, false, 0xABCDEF),
            ids + "\001INTL 1:40000/2 2:292/854\r\001TOPT 3\r\001FMPT 1\r\001FLAGS DIR TFS NPD PGM\r" + end);
  EXPECT_THAT(KludgeBlockText({}, {}, false, 0), Not(HasSubstr("FLAGS")));
}

TEST(KludgeBlock, TearAndOriginLines) {
  GORVANcfg setup;
  setup.OriginLines[19] = "The Attic";
  const netaddress orig{2, 280, 100, 5};
  EXPECT_EQ(TearOriginText(setup, orig, false, kNoOrigin), "");
  EXPECT_EQ(TearOriginText(setup, orig, true, kNoOrigin), "---\r");
  // Origins are numbered from 1, so number 20 is the entry at index 19.
  EXPECT_EQ(TearOriginText(setup, orig, true, 20), "---\r * Origin: The Attic (2:280/100.5)\r");
  // The random choice passes over empty entries; with one filled entry the result is certain.
  EXPECT_EQ(TearOriginText(setup, orig, false, kRandomOrigin), " * Origin: The Attic (2:280/100.5)\r");
}

TEST(KludgeBlock, SerialsStepByAThousandAndDifferBetweenRunsOfOneMoment) {
  test::FixedClock clock;
  MsgIdSerial serial(clock, 0x10);
  EXPECT_EQ(serial.Next(), 0x586570F4U);
  clock.AdvanceDays(1);
  // The clock is read when the object is made. The day that passed changes nothing, and the next
  // serial is simply 1000 higher.
  EXPECT_EQ(serial.Next(), 0x586570F4U + 1000);
  EXPECT_NE(MsgIdSerial(clock, MsgIdSerial::RandomOffset()).Next(),
            MsgIdSerial(clock, MsgIdSerial::RandomOffset()).Next());
}

TEST(KludgeLines, LinesEndAtCrLfOrBoth) {
  const std::string longLine(1000, 'x');
  const std::string text = "a\r\nb\n\r" + longLine + "\rlast";
  std::vector<std::string_view> lines;
  for (std::string_view rest = text; !rest.empty();) lines.push_back(TakeLine(rest));
  // CR LF is one line end, but LF CR is two, which gives the empty line after b. The last line
  // counts without an end.
  EXPECT_THAT(lines, ElementsAre("a", "b", "", longLine, "last"));
}

TEST(KludgeLines, KludgesAreFoundByTheirWholeNameAtTheStartOfALine) {
  const std::string head = "AREA:X\r\001REPLYTO 1:1/1\r\n\001INTL 1:2/3@net  4:5/6\r\001FLAGS\r";
  const std::string text = head + "quoted \001MSGID: 9:9/9 0\r\001MSGID:  2:280/1.2@fido 1a2b \r";
  // The block stops at the first line that is neither an AREA line nor a kludge. The later MSGID
  // is still found by ReadKludges, but not the one quoted in mid-line.
  EXPECT_EQ(LeadingKludgeBlock(text), head);
  const std::vector<Kludge> kludges = ReadKludges(text);
  std::vector<std::string> found;
  found.reserve(kludges.size());
  for (const Kludge& kludge : kludges) found.push_back(Concat(kludge.Name, '=', kludge.Value));
  EXPECT_THAT(found, ElementsAre("REPLYTO=1:1/1", "INTL=1:2/3@net  4:5/6", "FLAGS=", "MSGID=2:280/1.2@fido 1a2b"));

  const IntlAddresses intl = SplitIntl(kludges[1].Value);
  EXPECT_EQ(intl.Dest, "1:2/3");
  EXPECT_EQ(intl.Orig, "4:5/6");
  EXPECT_EQ(MsgIdAddress("2:280/1.2@fido 1a2b"), "2:280/1.2");
  EXPECT_EQ(MsgIdAddress("<a:b/c@host> 1a2b"), "");
}

TEST(FtsDate, IsWrittenAndReadInLocalTime) {
  // In this notation CET-1 lies one hour east of UTC, so 14:07:09 is written as 15:07:09.
  const test::ScopedEnv zone("TZ", "CET-1");
  EXPECT_EQ(FtsDateText(test::kTestTime), "05 Mar 24  15:07:09");
  EXPECT_EQ(ParseFtsDate("05 Mar 24  15:07:09"), test::kTestTime);
}

TEST(FtsDate, ReadsTheFormsOfOtherSoftwareAndNothingThatDoesNotExist) {
  for (const std::string_view text : {" 5 MAR 24 14:07:00"sv, "Tue  5 Mar 24 14:07"sv, "05 mar 2024 14:07:00"sv,
                                      "05 Mar 124  14:07:00"sv, "05 Mar 24  14:07\0:33"sv}) {
    // None of these forms gives seconds that count, hence the 9 less. A year of 124 counts from
    // 1900, and text after a NUL is ignored; the sv suffix keeps that NUL in the test.
    EXPECT_EQ(ParseFtsDate(text), test::kTestTime - 9) << text;
  }
  for (const char* text : {"", "05 Mar", "30 Feb 24  14:07:09", "05 Mrz 24  14:07:09", "xx Mar 24  14:07:09",
                           "00 Mar 24  14:07:09", "05 Mar 9999 14:07:09"}) {
    EXPECT_FALSE(ParseFtsDate(text) || FtsDateToDateTime(text)) << text;
  }
  EXPECT_FALSE(ParseFtsDate("05 Mar 24  24:07:09"));
  // An impossible time is dropped here and the day kept, while ParseFtsDate refuses it. Two-digit
  // years from 80 belong to the 1900s, lower ones to the 2000s.
  EXPECT_EQ(FtsDateToDateTime("31 Dec 79  24:61:00"), (GVDateTime{2079, 12, 31}));
  EXPECT_EQ(FtsDateToDateTime("01 Jan 80"), (GVDateTime{1980, 1, 1}));
}

TEST(FtsDate, AgeCountsWholeDays) {
  const GVDateTime today{2024, 3, 5, 0, 0, 1};
  // Calendar days count, not hours: with the leap day, 28 Feb to 5 Mar is 6 days at any time of
  // day. That is more than 5 but not more than 6.
  EXPECT_TRUE(FtsDateOlderThan(today, "28 Feb 24  23:59:59", 5));
  EXPECT_FALSE(FtsDateOlderThan(today, "28 Feb 24  00:00:00", 6));
  // A limit of 0 means that nothing is too old.
  EXPECT_FALSE(FtsDateOlderThan(today, "28 Feb 24  00:00:00", 0));
  EXPECT_FALSE(FtsDateOlderThan(today, "28 Feb 25  00:00:00", 1));
  EXPECT_TRUE(FtsDateOlderThan(today, "31 Dec 99  23:00:00", 1));
  EXPECT_TRUE(FtsDateOlderThan(today, " 01 jan 05 10:00", 1));
  // What cannot be read as day, month and year, each followed by a blank, is not too old.
  for (const char* text : {"01 Jan 05", "01 Foo 05  10:00:00", "Mon  1 Jan 05 10:00", "01-Jan-05  10:00:00",
                           "30 Feb 05  10:00:00", "01 Jan 2005 10:00:00", ""}) {
    EXPECT_FALSE(FtsDateOlderThan(today, text, 1)) << text;
  }
}

}  // namespace
}  // namespace gorvan
