/*
 * Checks how TIC text becomes a TICrec, how TicWriter turns one back into text for a given node,
 * and how dupe keys and description macros are derived. The reader tests need no station, as
 * ParseTic takes just the text and the address that fills in a missing zone. The writer tests use
 * the station fixture for its nodes, echo and clock, and one sends written text back through the
 * reader to see that nothing was added on the way.
 */
#include "fileecho/tic/file_dupes.h"
#include "fileecho/tic/local_tic.h"
#include "fileecho/tic/tic_writer.h"
#include "fileecho/tic_station.h"
#include "shared/identity.h"
#include "shared/time/date_format.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using TicFile = InboundTest;

std::string SeenByOf(const TICrec& tic) {
  std::string text;
  for (const netaddress& address : tic.SeenBy) text += AddressToStr(address) + ' ';
  return text;
}

TEST(TicReader, ReadsEveryKeywordInAnyCase) {
  const TICrec tic = ParseTic(
      "area: myecho\r\nAreadesc  All kinds \nOrigin 1:2/3.4@fidonet\nFROM 281/7\nTo 2:280/1, Sysop\nfile a.zip\n"
      "Lfile other.zip\nSize 5000000000\nDesc First part\nDesc second part\nLdesc  one\nLdesc\nLdesc two \nCrc 1a2b\n"
      "Path via 2:9/9@net 1234567 Mon Jan 01\nPath nowhere\nSeenby 2:280/1 2 3 281/4\nSeenby 4 5\nPw secret\n"
      "CopyFileOnly\nHatch\nPth /Up/\nHatchSec 00c0ffee\nReplaces old.*\nMagic news\nRelease 1710000000\nCost 250\n"
      "Created by X",
      kHub);
  // One blank after the keyword is dropped and further ones are kept, hence the leading blank in "
  // one". Desc lines are joined by a space and Ldesc lines by a carriage return, so the empty
  // Ldesc leaves two in a row. The CRC is filled up to eight digits.
  EXPECT_EQ(Concat(tic.Area, '|', tic.Areadesc, '|', tic.File, '|', tic.Desc, '|', tic.Ldesc, '|', tic.Crc, '|', tic.Pw,
                   '|', tic.Pth, '|', tic.Replaces, '|', tic.Magic, '|', tic.Created),
            "MYECHO|All kinds|A.ZIP|First part second part| one\r\rtwo |00001A2B|SECRET|/Up/|OLD.*|NEWS|by X");
  // 281/7 gets zone 2 from kHub. The To line with a name behind its address leaves tic.To unset,
  // with zone 0.
  EXPECT_EQ(Concat(AddressToStr(tic.Origin), ' ', AddressToStr(tic.From), ' ', tic.To.Zone), "1:2/3.4 2:281/7 0");
  // The address in the first Path line counts as seen. Short forms take over what came before,
  // even from the previous line: "4 5" continues net 281, where 4 is a duplicate and 5 is new.
  EXPECT_EQ(SeenByOf(tic), "2:9/9 2:280/1 2:280/2 2:280/3 2:281/4 2:281/5 ");
  EXPECT_THAT(tic.Path, ElementsAre("via 2:9/9@net 1234567 Mon Jan 01", "nowhere"));
  EXPECT_EQ(tic.Size, 5'000'000'000);
  EXPECT_EQ(tic.Release, 1710000000);
  EXPECT_EQ(tic.HatchSec, 0xC0FFEEU);
  // Cost is given in hundredths: 250 is read as 2.5.
  EXPECT_EQ(tic.Cost, 2.5);
  // Order matters: CopyFileOnly has no effect ahead of Hatch, and counts when it follows.
  EXPECT_TRUE(tic.Hatch && !tic.CopyFileOnly);
  EXPECT_TRUE(ParseTic("Hatch\nCopyFileOnly", kHub).CopyFileOnly);
}

TEST(TicReader, HoldsHostileValuesWithinBounds) {
  for (const char* cost : {"inf", "nan", "-5", "1e999", "12x"})
    EXPECT_EQ(ParseTic(Concat("Cost ", cost), kHub).Cost, 0);

  std::string text = "Crc 123456789\nSize -1\n";
  // Gives 600 different path addresses. 35 Path lines are kept, yet the seen-by list fills up to
  // its own bound of 512, so lines beyond the 35th still add their address.
  for (int n = 1; n <= 600; ++n) text += Concat("Path 2:1/", n, "\nDesc more\nLdesc ", std::string(300, 'x'), '\n');
  const TICrec tic = ParseTic(text, kHub);
  EXPECT_EQ(Concat(tic.Crc, ' ', tic.Size, ' ', tic.Path.size(), ' ', tic.SeenBy.size(), ' ', tic.Desc.size(), ' ',
                   tic.Ldesc.size()),
            "12345678 0 35 512 255 1999");
}

TEST_F(TicFile, IsWrittenInTheFormThatTheNodeAsksFor) {
  setup.ZoneDomains[0] = {2, ShortString<25>("fidonet")};
  NodeMGRrec& advanced = AddNode(kOtherLink);
  advanced.TicMode = TicModeType::Advanced;
  advanced.RouteVia = kLink;
  advanced.EchoPassword = "Pw1";
  const TicWriter writer(Open(), log);
  const TICrec tic = ParseTic(
      "Origin 2:5/5\nFrom 2:280/1\nFile A.ZIP\nSize 4\nDesc Short\nLdesc one\nLdesc two\nCrc 1\nPath first\n"
      "Seenby 2:7/7\nReplaces B.ZIP\nMagic M\nRelease 99\nCost 250",
      kHub);
  const std::string trail =
      Concat("Crc 00000001\nCreated by GORVAN, ", VersionText(), ' ', kProgramNotice,
             "\nPath first\nPath 2:280/100@fidonet ", PathTimeStamp(clock, 0), "\nSeenby 2:280/100\nSeenby 2:280/1\n");

  // The plain form has no long description of its own: the Ldesc lines go out as Desc and replace
  // the short one. Cost and Areadesc are left out.
  EXPECT_EQ(writer.TicText(tic, echo, {Open().FindNode(kLink), kHub}),
            "Area GAMES\nRelease 99\nOrigin 2:5/5\nFrom 2:280/100\nReplaces B.ZIP\nMagic M\nFile A.ZIP\nSize 4\n"
            "Desc one\nDesc two\n" +
                trail + "Seenby 2:7/7\nPw \n");
  // The list given as third member stands in for the TIC's own seen-by: 2:280/200 appears and
  // 2:7/7 does not. The cost read as 2.5 is written in hundredths again.
  EXPECT_EQ(writer.TicText(tic, echo, {Open().FindNode(kOtherLink), kHub, std::span(&kLink, 1)}),
            "Area GAMES\nAreadesc About GAMES\nRelease 99\nOrigin 2:5/5\nFrom 2:280/100\nTo 2:281/300\n"
            "Destination 2:281/300, Sysop 300\nReplaces B.ZIP\nMagic M\nFile A.ZIP\nSize 4\nCost 250.00\nDesc Short\n"
            "Ldesc one\nLdesc two\n" +
                trail + "Seenby 2:280/200\nPw Pw1\n");
}

TEST_F(TicFile, ADescriptionCannotAddKeywords) {
  // A line break inside a description would start a new line in the TIC, where the rest could be
  // read as a keyword.
  const TICrec tic{.Desc = "x\nHatch", .Ldesc = "y\nReplaces ALL.ZIP"};
  AddNode(kLink).TicMode = TicModeType::Advanced;
  const TICrec read = ParseTic(TicWriter(Open(), log).TicText(tic, echo, {Open().FindNode(kLink), kHub}), kHub);
  EXPECT_TRUE(!read.Hatch && read.Replaces.empty());
}

TEST_F(TicFile, ThatCannotBeWrittenWholeIsNotLeftBehind) {
  TicWriter writer(Open(), log);
  const Faults faults({.On = Call::Write, .PathHolds = "/tic/"});
  EXPECT_FALSE(writer.WriteTicFile({}, echo, {Open().FindNode(kLink), kHub}));
  EXPECT_THAT(dir.List("tic"), IsEmpty());
  // As a failed operation.
  EXPECT_THAT(LogText(), testing::ContainsRegex("\n\\? [^\n]*  Msg  Unable to create TIC file in [^\n]*/tic/\\. IO "
                                                "error 101 \\(No space left on device\\)\n"));
}

TEST(FileDupeKey, SumsWhatTheKindTakesIn) {
  const std::uint32_t name = StrCrc32("READ.ME.TXT");
  const std::uint32_t stem = StrCrc32("READ");
  const std::uint32_t tag = StrCrc32("GAMES");
  const std::uint32_t crc = 0xFFFFFFF0;
  // The order follows the numeric values of DupeKeyType. Names are summed in upper case, and the
  // stem ends at the first dot, READ for read.me.txt. The CRC lies 16 below 2^32, so adding 16 or
  // more wraps around, which the keys must do too.
  const std::uint32_t keys[] = {name, name + tag, crc,        crc + tag,        crc + name, crc + name + tag,
                                stem, stem + tag, crc + stem, crc + stem + tag, name};
  for (std::size_t kind = 0; kind < std::size(keys); ++kind) {
    EXPECT_EQ(FileDupeKey(static_cast<DupeKeyType>(kind), {.Area = "GAMES", .File = "read.me.txt", .Crc = "FFFFFFF0"}),
              keys[kind]);
  }
}

TEST(DescriptionMacros, GiveTheDayAndCharactersOfTheName) {
  const DirEntry file{.Name = "NODELIST.032", .Time = 1706788800};
  // The time is 1 February, day 32 of the year. %12 is the twelfth character of the name, its
  // final 2, and not %1 followed by a 2. Numbers outside the name stay as written, including one
  // too long for an integer.
  EXPECT_EQ(ExpandDescriptionMacros("Day %D/%d: %1%2%3 %12 %20 %0 100% %99999999999999999999 %", file),
            "Day 32/32: NOD 2 %20 %0 100% %99999999999999999999 %");
}

}  // namespace
}  // namespace gorvan::test
