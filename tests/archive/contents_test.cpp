/*
 * Follows the contents of an unpacked archive: moving them out, reading and writing the
 * description file, applying the operator's lists, and converting archives found inside. The tests
 * build a work directory from a map of names and bytes, run one operation on it, and compare the
 * files that remain with a second map. Messages are checked too, since they tell the operator what
 * was changed or left alone.
 */
#include "archive/file_id_diz.h"
#include "archive_station.h"
#include "shared/text/concat.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using ContentsTest = ArchiveStation;

TEST_F(ContentsTest, FilesMoveByBaseNameAndNeverOverAnother) {
  dir.Write("in/same.zip", "same");
  dir.Write("in/TAKEN.PKT", "theirs");
  const auto move = [&](const Files& files, OnClash onClash) {
    return MoveWorkFiles(Work(files), dir / "in/", onClash, log);
  };

  // Each set has one flaw: a name taken in another case, two base names that differ only in case,
  // a line break, a backslash. Nothing may arrive, not even the a.tic beside it.
  for (const Files& clashing : {Files{{"a.tic", "1"}, {"taken.pkt", "ours"}}, Files{{"a/x", "1"}, {"b/X", "2"}},
                                Files{{"a.tic", "1"}, {"line\nbreak", "2"}}, Files{{"a.tic", "1"}, {"x\\..", "2"}}}) {
    EXPECT_FALSE(move(clashing, OnClash::MoveNothing));
  }
  EXPECT_THAT(dir.List("in"), ElementsAre("TAKEN.PKT", "same.zip"));

  // SAME.ZIP meets a same.zip with equal contents. That is no clash, and the path of the existing
  // file is returned.
  EXPECT_THAT(move({{"deep/down/a.tic", "1"}, {"SAME.ZIP", "same"}}, OnClash::MoveNothing).value(),
              ElementsAre(Path(dir / "in/a.tic"), Path(dir / "in/same.zip")));
  EXPECT_TRUE(move({{"a/taken.pkt", "2"}, {"b/taken.pkt", "3"}}, OnClash::TakeFreeName));
  EXPECT_THAT(dir.List("in"), ElementsAre("TAKEN.PKT", "a.tic", "same.zip", "taken-1.pkt", "taken-2.pkt"));
  EXPECT_EQ(dir.Read("in/TAKEN.PKT") + dir.Read("in/taken-1.pkt") + dir.Read("in/taken-2.pkt"), "theirs23");
}

TEST_F(ContentsTest, FilesMoveAllOrNoneAndArriveWithoutTheRightToRun) {
  const WorkDirectory work = Work({{"a", "1"}, {"unzip", "2"}});
  Shell(work.Location(), "chmod 4755 unzip");
  // Fails the first write, then the second, and so on, until a round passes in which no fault
  // fires. The rounds share work, so a failed move must leave its sources in place and take back
  // what it had already created.
  for (int nth = 1;; ++nth) {
    shown.clear();
    const Faults faults({.On = Call::Write, .Nth = nth});
    const bool moved = MoveWorkFiles(work, dir / "in/", OnClash::MoveNothing, log).has_value();
    ASSERT_NE(moved, faults.Fired());
    if (moved) break;
    EXPECT_THAT(dir.List("in"), IsEmpty());
    EXPECT_THAT(shown, HasSubstr(Concat("Msg  Unable to create ", dir / "in/", nth == 1 ? "a" : "unzip",
                                        ": Insufficient disk space (No space left on device)\n")));
  }
  Shell(dir / "in", "test -f unzip && ! test -x unzip");
}

TEST_F(ContentsTest, DescriptionsAreBrokenOnceAndLimited) {
  // The width is 10. The first line stays whole and a later one is broken once: "1234 6789 abc def
  // ghi" gives "1234 6789" and a rest of 11 characters that is left alone. Under a limit of 3
  // lines both halves count, so the 4 is dropped.
  const struct {
    std::string Text;
    int MaxLines;
    std::string Description;
  } cases[] = {
      {"the first line stays whole\r\nsecond  \r\n\r\n\x1A", 0, "the first line stays whole\rsecond"},
      {"\n\na\n1234 6789 abc def ghi", 0, "a\r1234 6789\rabc def ghi"},
      {"a\n1234567890 bc", 0, "a\r1234567890\r bc"},
      {"1\n2\n3\n4", 3, "1\r2\r3"},
      {"1\n2222222 333\n4", 3, "1\r2222222\r333"},
      {"only\x1A", 0, "only"},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFileIdDiz(Work({{"FILE_ID.DIZ", c.Text}}), 10, c.MaxLines), c.Description);

  std::string endless;
  for (int line = 0; line < 500; ++line) endless += "123456789\n";
  // 200 lines of nine characters with 199 \r between them make 1999, so the text is cut even when
  // no line limit is set.
  EXPECT_EQ(ReadFileIdDiz(Work({{"FILE_ID.DIZ", endless}}), 10, 0).value().size(), 1999U);
}

TEST_F(ContentsTest, TheTopmostDescriptionIsImported) {
  live.MaxDizLines = 1;
  EXPECT_EQ(archives.ImportFileIdDiz(Work({{"a/x", ""}})), std::nullopt);
  EXPECT_EQ(shown.find("Importing"), std::string::npos);
  // The file at the root wins over one below it. With none at the root the first in path order is
  // taken, so a/b comes before the less deep c.
  EXPECT_EQ(archives.ImportFileIdDiz(Work({{"a/FILE_ID.DIZ", "below"}, {"file_id.diz", "top\nmore"}})), "top");
  EXPECT_EQ(archives.ImportFileIdDiz(Work({{"a/b/FILE_ID.DIZ", "deep"}, {"c/FILE_ID.DIZ", "later"}})), "deep");
  EXPECT_THAT(shown, HasSubstr("Msg  Importing FILE_ID.DIZ description\n"));
}

TEST_F(ContentsTest, ADescriptionIsWrittenInTheSetupsWidth) {
  live.DescWidth = 10;
  const WorkDirectory work = Work({});
  EXPECT_FALSE(archives.WriteFileIdDiz(work, "", ""));
  EXPECT_THAT(FilesOf(work), IsEmpty());
  // The first text is preferred while it is not empty. "one two three" has 13 characters and is
  // broken before the third word.
  EXPECT_TRUE(archives.WriteFileIdDiz(work, "one two three\rfour", "short"));
  EXPECT_EQ(FilesOf(work), (Files{{"FILE_ID.DIZ", "one two\nthree\nfour\n"}}));
}

TEST_F(ContentsTest, TheOperatorsListsRemoveAndAddFiles) {
  const WorkDirectory work = Work({{"bbs.ad", "1"}, {"keep", "2"}, {"hub.txt", "theirs"}});
  EXPECT_FALSE(archives.RemoveUnwantedFiles(work) || archives.AddListedFiles(work));

  dir.Write("extra/HUB.TXT", "ours");
  live.UnwantedFilesList = dir.Write("unwanted", "\r\n*.AD \r\n../*\r\n");
  // The backslash and the wrong case still lead to extra/HUB.TXT, and the entry that does not
  // exist is passed over.
  live.AddFilesList = dir.Write("add", "\n" + dir / "EXTRA\\*.txt\n/no/such/file\n");
  EXPECT_TRUE(archives.RemoveUnwantedFiles(work));
  EXPECT_FALSE(archives.RemoveUnwantedFiles(work));
  EXPECT_TRUE(archives.AddListedFiles(work));
  EXPECT_EQ(FilesOf(work), (Files{{"hub.txt", "ours"}, {"keep", "2"}}));
  EXPECT_TRUE(dir.Exists("extra/HUB.TXT"));
  EXPECT_THAT(shown, HasSubstr("Msg  Removing unwanted file : bbs.ad\nMsg  Added file to archive : HUB.TXT\n"));
}

// The archives are converted to number 7, which is zip under the extension NEW.
class NestedTest : public ArchiveStation {
 protected:
  static constexpr int kNew = 7;

  NestedTest() {
    // Assigns through the reference, so the live setup gets a second record with zip's programs,
    // and only the extension differs.
    target = zip;
    target.Extension = "NEW";
  }
  // This overload hides the base's, hence the qualified call.
  Files Unzipped(const std::string& bytes) { return ArchiveStation::Unzipped(dir.Write("look.zip", bytes)); }

  ArcRecord& target = live.ExternalPrograms.Archivers[kNew - 1];
};

TEST_F(NestedTest, ArchivesAreConvertedFromTheInsideOut) {
  // The inner archive has to be converted before the outer one is packed again. Its volume number
  // survives: z01 becomes n01.
  const WorkDirectory work = Work({{"sub/OUTER.ZIP", ZipBytes({{"inner.z01", ZipBytes({{"core", "1"}})}})}});
  archives.ConvertNestedArchives(work, {kNew});
  ASSERT_THAT(FilesOf(work), ElementsAre(testing::Key("sub/OUTER.NEW")));
  const Files outer = Unzipped(FilesOf(work).at("sub/OUTER.NEW"));
  ASSERT_THAT(outer, ElementsAre(testing::Key("inner.n01")));
  EXPECT_EQ(Unzipped(outer.at("inner.n01")), (Files{{"core", "1"}}));
  EXPECT_THAT(shown, HasSubstr("Msg  Converting nested archive OUTER.ZIP to OUTER.NEW\n"));
}

TEST_F(NestedTest, WhatCannotBeConvertedStaysAndSpoilsNothingElse) {
  const std::string good = ZipBytes({{"n", "1"}});
  std::string marked = good;
  // Offset 31 is the start of the extra field, after 30 header bytes and the name n; the bytes put
  // there make the archive count as protected.
  marked.replace(31, 2, std::string{7, 0});
  std::string broken = ZipBytes({{"leftover", "contents"}});
  // Damages the data but not its checksum. The search relies on zip storing so short a text
  // uncompressed.
  broken[broken.find("contents")] = 'X';
  // b.zip would become b.new, which B.NEW blocks although its case differs.
  const Files staying{{"a.zip", broken}, {"b.zip", good}, {"B.NEW", "sibling"}, {"c.zip", marked}};
  const WorkDirectory work = Work(staying);
  dir.Write(work.Location() + "d.zip", good);

  archives.ConvertNestedArchives(work, {kNew});
  Files after = FilesOf(work);
  EXPECT_EQ(Unzipped(after.extract("d.new").mapped()), (Files{{"n", "1"}}));
  EXPECT_EQ(after, staying);
  EXPECT_THAT(shown, HasSubstr("Msg  Not converting AV protected, nested archive c.zip\n"));

  target.PackProgram = "false";
  const WorkDirectory unpackable = Work({{"d.zip", good}});
  archives.ConvertNestedArchives(unpackable, {kNew});
  EXPECT_EQ(FilesOf(unpackable), (Files{{"d.zip", good}}));
}

TEST_F(NestedTest, AnArchiveThatHoldsItselfEndsAtTheEighthLevel) {
  const WorkDirectory work = Work({{"self.zip", ZipBytes({{"n", "1"}})}});
  zip.ExtractSwitches = "";
  // Unpacking yields the same archive again, so only a limit on the depth ends the conversion.
  // Each call leaves one x, and eight are expected.
  zip.UnpackProgram = dir.WriteScript("unpack", "printf x >>" + dir / "calls; cp \"$1\" self.zip");
  archives.ConvertNestedArchives(work, {kZip});
  EXPECT_EQ(Calls(), "");
  archives.ConvertNestedArchives(work, {.Archiver = kZip, .RepackSameType = true});
  EXPECT_EQ(Calls(), "xxxxxxxx");
  EXPECT_THAT(dir.List(work.Location()), ElementsAre("self.zip"));
}

}  // namespace
}  // namespace gorvan::test
