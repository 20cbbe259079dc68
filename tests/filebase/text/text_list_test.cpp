/*
 * Tests the lists kept as text: how entries are laid out, placed, replaced, read back and removed,
 * and which list an area uses. Most tests write a list by hand, run the fixture's operations on it
 * and compare the bytes. Because one FileLists object remembers lists between operations, several
 * tests change the file behind its back and check that the change is noticed. Planned disk faults
 * check that a failed write leaves the old list in place, and a count of renames tells a rewrite
 * from an append.
 */
#include <random>

#include <gmock/gmock.h>

#include "filebase/bbs_fixture.h"
#include "shared/text/strings.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kList = "c/area7/FILES.BBS";

TEST(TextList, EachKindAddsReplacesAndReadsBack) {
  // Full is the expected entry of a name that fills the 12 columns, Long that of a name that
  // overflows them. SizeRead is 0 for the kinds without a size column, which have no date either.
  struct Kind {
    std::uint8_t Type;
    std::string Full;
    std::string Long;
    std::int64_t SizeRead;
  };
  const Kind kinds[] = {
      {8, "FILENAME.ZIP  5000000  01-02-97  One\r\n +Two\r\n", "a-long-name.tar.gz 123456789  01-02-97  x\r\n",
       5000000},
      {9, "FILENAME.ZIP5,000,000  01-02-97  One\r\n +Two\r\n", "a-long-name.tar.gz 123,456,789  01-02-97  x\r\n",
       5000000},
      {11, "FILENAME.ZIP   5000000  01-02-97  One\r\n +Two\r\n", "a-long-name.tar.gz 123456789  01-02-97  x\r\n",
       5000000},
      {20, "FILENAME.ZIP  5000000 01-02-97 One\r\n +Two\r\n", "a-long-name.tar.gz 123456789 01-02-97 x\r\n", 5000000},
      {28, "FILENAME.ZIP  5000000  01-02-97  One\r\n +Two\r\n", "a-long-name.tar.gz 123456789  01-02-97  x\r\n",
       5000000},
      {17, "C:\\AREA7\\FILENAME.ZIP FILENAME.ZIP One\r\n +>Two\r\n",
       "C:\\AREA7\\a-long-name.tar.gz a-long-name.tar.gz x\r\n", 0},
      {30, "FILENAME.ZIP One@nTwo\r\n", "a-long-name.tar.gz x\r\n", 0},
      {0, "FILENAME.ZIP One\r\n +Two\r\n", "a-long-name.tar.gz x\r\n", 0},
  };
  // Lines that are no entries, one of them 600 characters long, must come through four adds
  // unchanged.
  const std::string comments = "  A comment\r\n\r\n " + std::string(600, '~') + "\r\n";
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(int{kind.Type});
    Bbs bbs(kind.Type);
    bbs.AddBbsArea(7, "C:\\LISTS\\SEVEN");
    const std::string list = kind.Type == 0 ? "c/area7/files.bbs" : "c/lists/seven";
    bbs.dir.Write(list, comments);
    // A size of ten digits overflows its column, and the line must still be recognised and
    // replaced two steps later.
    ASSERT_TRUE(bbs.Add(Entry("filename.zip", "Old\rtext", 2'000'000'000)));
    ASSERT_TRUE(bbs.Add(Entry("a-long-name.tar.gz", "Old\rtext")));
    ASSERT_TRUE(bbs.Add(Entry("FILENAME.ZIP", "One\rTwo", 5'000'000)));
    ASSERT_TRUE(bbs.Add(Entry("a-long-name.tar.gz", "x", 123'456'789)));

    // Equality of the whole set also shows that the lower-case file was used and no second one
    // created.
    EXPECT_EQ(bbs.Files(), (FileSet{{list.substr(2), comments + kind.Full + kind.Long}}));
    const auto entries = bbs.Walk();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "FILENAME.ZIP");
    EXPECT_EQ(entries[0].LongDesc, "One\rTwo");
    EXPECT_EQ(entries[0].Size, kind.SizeRead);
    EXPECT_EQ(entries[0].Date, kind.SizeRead ? kFileDay : 0);
    EXPECT_EQ(bbs.Describe("A-Long-Name.tar.gz"), "x");
  }
}

// The walk doesn't ask for creation, yet the list has to exist with its heading afterwards.
TEST(TextList, NewListsGetTheirHeadingEvenWhenOnlySearched) {
  Bbs pcboard(8);
  pcboard.AddBbsArea(7, "C:\\LISTS\\DIR7");
  EXPECT_THAT(pcboard.Names(), ElementsAre());
  EXPECT_EQ(pcboard.dir.Read("c/LISTS/DIR7"),
            "Filename       Size      Date    Description of File Contents\r\n"
            "============ ========  ========  ============================================\r\n");

  Bbs framed(28);
  framed.AddBbsArea(7, "C:\\DIR7");
  EXPECT_THAT(framed.Names(), ElementsAre());
  const std::string heading = framed.dir.Read("c/DIR7");
  ASSERT_EQ(heading.size(), 5 * 80u);
  // The heading is five lines of 80 bytes, so offset 240 is the start of the fourth. \xB3 is the
  // vertical frame line of the DOS character set.
  EXPECT_EQ(heading.substr(240, 37), "\xB3 File Name  \xB3  Size \xB3   Date   \xB3    ");
}

TEST(TextList, DescriptionsFollowTheSetup) {
  Bbs bbs;
  bbs.setup.DescPrefix = "[00]";
  bbs.setup.DescWidth = 10;
  bbs.setup.ContinuationChar = ' ';
  bbs.setup.ContinuationIndent = 0;
  bbs.setup.ContinuationGap = 2;
  // At a width of 10 "and abcdefghijkl" breaks at the space, and the word of 12 letters, too long
  // for a line, is cut into 10 and 2. The prefix doesn't count towards the width. The empty line
  // stays as a continuation of spaces.
  bbs.Add(Entry("A.ZIP", "seven up\r\rand abcdefghijkl"));
  bbs.Add(Entry("B.ZIP", ""));
  EXPECT_EQ(bbs.dir.Read(kList),
            "A.ZIP        [00] seven up\r\n   \r\n   and\r\n   abcdefghij\r\n   kl\r\nB.ZIP        [00] \r\n");
  EXPECT_EQ(bbs.Describe("A.ZIP"), "seven up\r\rand\rabcdefghij\rkl");
  // The run has begun, so the change goes to the opened station. The carriage return now becomes a
  // space, and the continuation lines of the old entry must go with it.
  bbs.Open().Setup().BreakAtCR = true;
  bbs.Add(Entry("A.ZIP", "one\rtwo"));
  EXPECT_EQ(bbs.dir.Read(kList), "A.ZIP        [00] one two\r\nB.ZIP        [00] \r\n");
}

TEST(TextList, PlacesTheNewEntry) {
  // "|" stands for a line end and "NEW" for the entry being added, N2.ZIP.
  struct Case {
    std::string Before;
    std::string Mask;
    Placement Where;
    std::string After;
  };
  // An empty mask appends, unless an entry was replaced or removed: the new one then takes its
  // place. With a mask it goes in by name among the entries, and a blank line ends their group.
  // AtEnd moves even a replaced entry to the end. Continuation lines go or stay with their entry,
  // a comment is not removed by the name ";", and an end-of-file character is dropped.
  const Case cases[] = {
      {"Z.ZIP|A.ZIP|", "", Placement::ByMask, "Z.ZIP|A.ZIP|NEW|"},
      {"Z.ZIP|n1.zip|n3.zip|", "N?.ZIP", Placement::ByMask, "Z.ZIP|n1.zip|NEW|n3.zip|"},
      {"Z.ZIP|n1.zip|n3.zip|", "N?.ZIP", Placement::AtEnd, "Z.ZIP|n1.zip|n3.zip|NEW|"},
      {"N1.ZIP| +more|A.ZIP|Z.ZIP|", "N?.ZIP", Placement::ByMask, "N1.ZIP| +more|A.ZIP|NEW|Z.ZIP|"},
      {"N1.ZIP||A.ZIP|", "N?.ZIP", Placement::ByMask, "N1.ZIP|NEW||A.ZIP|"},
      {"N1.ZIP|Games|", "X?.ZIP", Placement::ByMask, "N1.ZIP|Games|NEW|"},
      {"N2.ZIP| +gone|Z.ZIP| +kept|", "", Placement::ByMask, "NEW|Z.ZIP| +kept|"},
      {"N2.ZIP| +gone|Z.ZIP|n2.zip|", "", Placement::AtEnd, "Z.ZIP|NEW|"},
      {"OLD| +gone|long-named.file| +kept|", "", Placement::AtEnd, "long-named.file| +kept|NEW|"},
      {"OLD|Games|A.ZIP|", "", Placement::ByMask, "NEW|Games|A.ZIP|"},
      {"; comment|A.ZIP\x1A", "", Placement::ByMask, "; comment|A.ZIP|NEW|"},
  };
  const auto lines = [](std::string_view text) {
    return ReplaceTextNoCase(ReplaceTextNoCase(text, "|", "\r\n"), "NEW", "N2.ZIP       new");
  };
  Bbs bbs;
  for (const Case& c : cases) {
    // Each case gets a directory of its own, so nothing remembered of an earlier list can play a
    // part.
    ++bbs.area;
    bbs.dir.Write(bbs.AreaDir(bbs.area) + "FILES.BBS", lines(c.Before));
    EXPECT_TRUE(bbs.Add(Entry("N2.ZIP", "new"), {"old", ";"}, c.Mask, c.Where));
    EXPECT_EQ(bbs.dir.Read(bbs.AreaDir(bbs.area) + "FILES.BBS"), lines(c.After)) << c.Before;
  }
}

// Runs the same 400 random adds through a FileLists that lives on and through one made anew each
// round, which has to read its list from disk. The two files must be equal after each round, so
// the first difference names its step.
TEST(TextList, WhatIsRememberedGivesTheSameListAsReadingAnew) {
  Bbs bbs;
  FileLists& remembering = bbs.Lists();
  std::mt19937 random(5);
  const auto name = [&] {
    // Only 6 * 9 * 2 = 108 names are possible, so replacing and removing happen often. The
    // compiler may choose the order of the random() calls, but both lists get the same names in
    // any case.
    return Concat(char('A' + random() % 6), random() % 9, random() % 8 ? ".ZIP" : "-long-name.z");
  };
  const std::string_view masks[] = {"", "????????.???", "B?.ZIP"};
  for (int i = 0; i < 400; ++i) {
    const filerecord entry = Entry(name(), i % 2 ? "one\rtwo" : "one");
    const std::string removed = name();
    const std::string_view mask = masks[random() % 3];
    FileLists fresh(bbs.Open(), bbs.log);
    for (FileLists* lists : {&remembering, &fresh}) {
      // The comparison serves as the area number: 0 for the remembering lists and 1 for the fresh
      // ones.
      FilesBBSobj list(*lists, bbs.AreaDir(lists == &fresh), {.CreateMissing = true});
      list.AddRemoveName(removed);
      ASSERT_TRUE(list.Open() && list.AddFile(mask, Placement::ByMask, entry, "") == ListWrite::Written);
    }
    ASSERT_EQ(bbs.dir.Read("c/area0/FILES.BBS"), bbs.dir.Read("c/area1/FILES.BBS")) << i;
  }
}

TEST(TextList, AppendsWithoutRewritingAndNoticesOtherWriters) {
  Bbs bbs;
  bbs.Add(Entry("A.ZIP", "a"));
  {
    // With Nth at 0 no call fails and they are only counted. An append needs no rename, as the
    // list isn't written anew through a temporary file.
    const Faults renames({.On = Call::Rename, .Nth = 0});
    bbs.Add(Entry("B.ZIP", "b"), {}, "????????.???");
    EXPECT_EQ(renames.Count(), 0);
  }
  bbs.dir.Write(kList, "C.ZIP theirs\n");
  bbs.Add(Entry("C.ZIP", "c"));
  EXPECT_EQ(bbs.dir.Read(kList), "C.ZIP        c\r\n");
  // Has the same 16 bytes of length as the list just written, so the size can't give the change
  // away.
  bbs.dir.Write(kList, "D.ZIP        d\r\n");
  bbs.Add(Entry("C.ZIP", "c"));
  EXPECT_THAT(bbs.Names(), ElementsAre("D.ZIP", "C.ZIP"));
}

// Within one second and at the same size, so that only the contents can tell.
TEST(TextList, ABatchWritesEachListOnceAndKeepsWhatAnotherProgramWroteMeanwhile) {
  Bbs bbs;
  bbs.dir.Write(kList, "B.ZIP        b\r\nD.ZIP        d\r\n");
  FileLists& lists = bbs.Lists();
  {
    const Faults renames({.On = Call::Rename, .Nth = 0, .PathHolds = "FILES."});
    // Adds are held back until EndBatch(), which reads the list again and merges them by name: A
    // goes to the front, C to the middle and E to the end, around the lines that changed
    // meanwhile.
    lists.BeginBatch();
    EXPECT_TRUE(bbs.Add(Entry("C.ZIP", "c"), {}, "????????.???"));
    EXPECT_TRUE(bbs.Add(Entry("A.ZIP", "a"), {}, "????????.???"));
    bbs.dir.Write(kList, "B.ZIP        B\r\nD.ZIP        D\r\n");
    EXPECT_TRUE(bbs.Add(Entry("E.ZIP", "e"), {}, "????????.???"));
    EXPECT_TRUE(lists.EndBatch());
    // One rename for three adds: the list was written once.
    EXPECT_EQ(renames.Count(), 1);
  }
  EXPECT_EQ(bbs.dir.Read(kList),
            "A.ZIP        a\r\nB.ZIP        B\r\nC.ZIP        c\r\nD.ZIP        D\r\nE.ZIP        e\r\n");

  // A list that is read within the batch is written first, and then read with its new entries.
  lists.BeginBatch();
  EXPECT_TRUE(bbs.Add(Entry("B.ZIP", "new"), {}, "????????.???"));
  bbs.dir.Write(kList, bbs.dir.Read(kList) + "F.ZIP        theirs\r\n");
  // The lookup writes the waiting entry first. Otherwise it would return the old text, or lose
  // F.ZIP from the list.
  EXPECT_EQ(bbs.Describe("B.ZIP"), "new");
  EXPECT_THAT(bbs.Names(), ElementsAre("A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP", "F.ZIP"));
  EXPECT_TRUE(lists.EndBatch());

  // A failed write at the end is logged with its step, leaves the list as it was, and is reported.
  lists.BeginBatch();
  EXPECT_TRUE(bbs.Add(Entry("AA.ZIP", "aa"), {}, "????????.???"));
  const std::string before = bbs.dir.Read(kList);
  {
    // Outside a batch Add() itself reports a failure; here it has already returned true, so only
    // the result of EndBatch() can tell.
    const Faults faults({.On = Call::Write, .PathHolds = "FILES."});
    EXPECT_FALSE(lists.EndBatch());
  }
  EXPECT_EQ(bbs.dir.Read(kList), before);
  EXPECT_THAT(bbs.shown, HasSubstr(Concat("Error: unable to write ", bbs.dir / "c/area7/FILES.$$0",
                                          " IO=101 (No space left on device)\n")));
}

TEST(TextList, AFailedWriteLeavesTheOldListAndNamesItsStep) {
  // "@" is the directory of the list. A.ZIP has its entry replaced, Z.ZIP is appended.
  const std::pair<const char*, std::vector<std::pair<Call, std::string>>> cases[] = {
      {"A.ZIP",
       {{Call::OpenForWriting, "create @FILES.$$0"},
        {Call::Write, "write @FILES.$$0"},
        {Call::Rename, "rename @FILES.$$0 to @FILES.BBS"}}},
      {"Z.ZIP", {{Call::OpenForWriting, "append to @FILES.BBS"}, {Call::Write, "append to @FILES.BBS"}}},
  };
  for (const auto& [name, steps] : cases) {
    Bbs bbs;
    const FileSet old = {{"area7/FILES.BBS", "A.ZIP old\r\nB.ZIP b\r\n"}};
    bbs.Write(old);
    // Starts the run before any fault is planted, so that only the add can meet one.
    bbs.Lists();
    for (const auto& [call, step] : steps) {
      const Faults faults({.On = call, .PathHolds = "FILES."});
      EXPECT_FALSE(bbs.Add(Entry(name, "new")));
      EXPECT_EQ(bbs.Files(), old);
      const std::string logged = ReplaceTextNoCase(step, "@", bbs.dir / "c/area7/");
      EXPECT_THAT(bbs.shown, HasSubstr(Concat("Error: unable to ", logged, " IO=101 (No space left on device)\n")));
    }
    // After the failures the same lists object must neither believe in the new entry nor refuse
    // the next try.
    EXPECT_EQ(bbs.Describe("A.ZIP"), "old");
    EXPECT_TRUE(bbs.Add(Entry(name, "new")));
    EXPECT_EQ(bbs.Describe(name), "new");
  }
}

TEST(TextList, StrangersCannotForgeEntries) {
  Bbs bbs;
  bbs.setup.ContinuationIndent = 0;
  // The zero byte is passed on its own, because it would end the literal. It and \x1A turn into
  // spaces, and both line breaks into continuations, so "B.ZIP b" does not begin an entry even
  // with an indent of 0.
  bbs.Add(Entry("A.ZIP", Concat("a\nB.ZIP b", '\0', "\x1A\r\nc")));
  // A name is refused when it holds a line break or a space or begins with the continuation
  // character, since its line would then read as something else.
  EXPECT_FALSE(bbs.Add(Entry("C.ZIP\nD.ZIP", "")));
  EXPECT_FALSE(bbs.Add(Entry("+E.ZIP", "")));
  EXPECT_FALSE(bbs.Add(Entry("A.ZIP forged", "")));
  EXPECT_EQ(bbs.dir.Read(kList), "A.ZIP        a\r\n+B.ZIP b  \r\n+c\r\n");
}

TEST(TextList, WalksAndRemovesFromAListWithLineFeedsOnly) {
  Bbs bbs;
  // Covers a blank line that cuts off " +stray", a number without a date, which stays part of the
  // text, and a name that occurs twice.
  bbs.dir.Write("c/area7/files.bbs",
                "foo.zip 12,345 01-02-97 Dated\n +more\nbar.zip 12345 Undated\n\n +stray\nA#1.ZIP hash\nA51.ZIP digit\n"
                "foo.zip again\nlong-name.tar.gz " +
                    std::string(3000, 'x') + "\n +lost");
  const auto entries = bbs.Walk();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(std::tie(entries[0].Size, entries[0].Date, entries[0].LongDesc),
            std::tuple(12345, kFileDay, "Dated\rmore"));
  EXPECT_EQ(std::tie(entries[1].Size, entries[1].LongDesc), std::tuple(0, "12345 Undated"));
  // Reading keeps 2000 characters of a description, so the rest of the x's and the line after them
  // are dropped.
  EXPECT_EQ(entries[5].LongDesc, std::string(2000, 'x'));
  EXPECT_THAT(bbs.Names("a*.zip"), ElementsAre("A#1.ZIP", "A51.ZIP"));

  // Returns the text of the first FOO.ZIP but removes both.
  EXPECT_EQ(bbs.Describe("FOO.ZIP", {.RemoveEntry = true}), "Dated\rmore");
  // "#" is an ordinary character in a name: A51.ZIP must stay.
  EXPECT_EQ(bbs.Describe("A#1.ZIP", {.RemoveEntry = true}), "hash");
  EXPECT_EQ(bbs.Describe("A#1.ZIP"), "Description not found");
  EXPECT_THAT(bbs.Names(), ElementsAre("BAR.ZIP", "A51.ZIP", "LONG-NAME.TAR.GZ"));
}

TEST(TextList, AreaTagsAreWrittenAndCleanedAway) {
  // Indexed by style: no tag, before the text, behind it, on a first line of its own, on a last
  // line of its own. Whatever the style, reading gives the bare text back.
  const std::string_view stored[] = {"Text", "(AREA:ECHO) Text", "Text (AREA:ECHO)", "(AREA:ECHO)\r\n +Text",
                                     "Text\r\n +(AREA:ECHO)"};
  Bbs bbs;
  bbs.Lists();
  for (std::uint8_t style = 0; style < 5; ++style) {
    bbs.Open().Setup().AreaTagStyle = AreaTagStyleType{style};
    bbs.Add(Entry("A.ZIP", ""));
    EXPECT_EQ(bbs.Describe("A.ZIP"), "");
    // 1995 characters and a tag of 11 would pass the 2000 that reading keeps, so the tag is left
    // out. An empty description gets none either.
    bbs.Add(Entry("A.ZIP", std::string(1995, 'x')));
    EXPECT_FALSE(Contains(bbs.dir.Read(kList), "AREA"));
    bbs.Add(Entry("A.ZIP", "Text"));
    EXPECT_EQ(bbs.dir.Read(kList), Concat("A.ZIP        ", stored[style], "\r\n"));
    EXPECT_EQ(bbs.Describe("A.ZIP"), "Text");
  }
}

TEST(TextList, DescriptionsAreCleanedForTheirPackage) {
  // Type 0 drops formatting marks and one leading counter, but leaves colour codes that belong to
  // other types. The literals are split where the next letter or digit would be taken into the hex
  // escape.
  const std::tuple<std::uint8_t, std::string, std::string> cases[] = {
      {0,
       "/tb/T/BFree \x03"
       "7adSPAM",
       "Free ad"},
      {0, "[12] Counted [34] twice", "Counted [34] twice"},
      {0, "[12]Close", "Close"},
      {0, "a[1] ^1 @X0F [too long] b", "a[1] ^1 @X0F [too long] b"},
      {5,
       "\x01Pro\x09"
       "Board",
       "ProBoard"},
      {8, "@X0FPC@CLS@Board", "PCBoard"},
      {9,
       "Spit\x02"
       "Fire",
       "Spit\rFire"},
      {30, "a@nb@@c@ssize @red d", "a\rb@c  d"},
      {33, "^1Rene|07gade", "Renegade"},
  };
  for (const auto& [type, stored, read] : cases) {
    Bbs bbs(type);
    // The "?" stands for one character, so "SPAM" is removed from the first text.
    bbs.setup.DescRemove2 = "SP?M";
    bbs.dir.Write(kList, "A.ZIP 1 01/02/97 " + stored);
    EXPECT_EQ(bbs.Describe("A.ZIP"), read);
    if (type != 33) continue;
    EXPECT_EQ(bbs.Lists().CleanDescription(stored), read);
    // Text from a file base keeps codes which the same type strips from a text list.
    EXPECT_EQ(bbs.Lists().CleanFDBDescription(stored), stored);
  }
}

TEST(TextList, TheAreaDecidesWhichListIsUsed) {
  Bbs bbs(22);
  bbs.AddBbsArea(7, "C:\\NAMED.LST");
  // The flag makes area 8 use its own FILES.BBS although it names the same list.
  bbs.AddBbsArea(8, "C:\\NAMED.LST").Flags.Set(FileAreaFlag::NoFileList);
  bbs.Write(
      {{"named.lst", "A.ZIP named"}, {"area7/FILES.BBS", "A.ZIP own\nB.ZIP own"}, {"area8/FILES.BBS", "A.ZIP own"}});
  EXPECT_EQ(bbs.Describe("A.ZIP"), "named");
  EXPECT_EQ(bbs.Describe("B.ZIP"), "Description not found");
  EXPECT_EQ(bbs.Describe("B.ZIP", {.AlsoPlainList = true}), "own");
  // A.ZIP comes once, although both lists hold it.
  EXPECT_THAT(bbs.Names(), ElementsAre("A.ZIP", "B.ZIP"));
  bbs.area = 8;
  EXPECT_EQ(bbs.Describe("A.ZIP"), "own");
  bbs.area = 9;
  EXPECT_EQ(bbs.Describe("A.ZIP"), "Description not found");
  // Still the three files written above: looking up a description in an unknown area creates
  // nothing.
  EXPECT_EQ(bbs.Files().size(), 3u);
}

TEST(TextList, DirectoriesThatTheBbsDoesNotKnow) {
  Bbs proBoard(5);
  proBoard.AddBbsArea(7);
  proBoard.Add(Entry("A.ZIP", ""));
  proBoard.area = 8;
  proBoard.Add(Entry("B.ZIP", ""));
  // The index holds one record of 15 bytes. Area 8 has no number in the BBS, so B.ZIP isn't
  // indexed.
  EXPECT_EQ(proBoard.dir.Read("c/BBS/FILESIDX.PB"), Image(15, {{0, "A.ZIP"}, {13, Word(7)}}));

  Bbs tbbs(17);
  tbbs.AddBbsArea(1);
  tbbs.Add(Entry("A.ZIP", "a"));
  EXPECT_EQ(tbbs.dir.Read(kList), tbbs.AreaDir(7) + "A.ZIP A.ZIP        a\r\n");
}

TEST(FdbRegistry, ServesEveryTypeOnceTheListHandlerIsRegistered) {
  Bbs bbs;
  bbs.Add(Entry("a-long-name.tar.gz", "text"));
  FDBRegistry registry;
  // An empty registry answers with a null pointer, so callers must check it. After the
  // registration even type 255 gets a handler.
  EXPECT_EQ(registry.CreateFDBHandler(255, bbs.AreaDir(7), {}), nullptr);
  RegisterFileListHandler(registry, bbs.Lists());
  const auto handler = registry.CreateFDBHandler(255, bbs.AreaDir(7), {.UseBase = true, .UseAreaList = true});
  ASSERT_TRUE(handler->Open());
  // FindNext() gives nothing until FindFirst() has begun a search, and nothing after its end.
  // FindFirst() may start again at any time until Close().
  EXPECT_FALSE(handler->FindNext());
  EXPECT_EQ(handler->FindFirst("*.*").value().LongDesc, "text");
  EXPECT_FALSE(handler->FindNext());
  EXPECT_TRUE(handler->FindFirst("*.*"));
  handler->Close();
  EXPECT_FALSE(handler->FindFirst("*.*"));
}

}  // namespace
}  // namespace gorvan::test
