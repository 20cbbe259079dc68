/*
 * Exercises the file layer on real files in a temporary directory: lookup without regard to case,
 * opens and their locks, whole-file writes, replacement, copy, move, short names and temporaries.
 * Tests set up files through the fixture's directory, call the layer, then check both the returned
 * result and what is left on disk. The crash and fault tests share a pattern: a counter picks the
 * nth operation to fail or be killed at, and the loop goes on until a run gets through untouched,
 * so the number of steps need not be known.
 */
#include "shared/files/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gmock/gmock.h>

#include "shared/files/file_operations.h"
#include "shared/files/own_temporary.h"
#include "shared/files/replacement.h"
#include "shared/files/temp_names.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class Files : public testing::Test {
 protected:
  // GoogleTest builds a fixture for each test, so the listings checked below hold nothing from
  // another test.
  TempDir dir;
};

TEST_F(Files, AreFoundInAnyCaseAndCreatedUnderTheSpellingThatExists) {
  dir.Write("in/file.zip", "data");
  dir.Write("Mixed/Case.Txt", "old");
  EXPECT_EQ(*ReadWholeFile(dir / "IN\\FILE.ZIP"), "data");
  // The part that exists takes its stored spelling, "Mixed"; from the first part without a match
  // on, the caller's spelling stays. Backslashes become slashes, while a doubled slash is kept.
  EXPECT_EQ(ResolveFileCase(dir / "MIXED//new\\Deep.TXT"), dir / "Mixed//new/Deep.TXT");
  EXPECT_EQ(ResolveFileCase(dir / "IN\\"), dir / "in/");
  ASSERT_TRUE(RewriteFileEx(dir / "mixed/CASE.txt"));
  // Rewriting under another spelling has to empty the existing file. A second file beside it would
  // show up in this listing.
  EXPECT_THAT(dir.List("Mixed"), ElementsAre("Case.Txt"));
  EXPECT_EQ(dir.Read("Mixed/Case.Txt"), "");
}

TEST_F(Files, NamesFromStrangersStayInTheirDirectory) {
  dir.Write("x", "outside");
  // The backslash is part of this file's own name, which Linux allows. Were the listed location
  // resolved again as a DOS path, it would lead to ../x and the erase below would hit the file
  // outside.
  dir.Write("work/..\\x", "member");
  ASSERT_TRUE(EraseFileEx(ListDirectory(dir / "work")->at(0).Location));
  // A system call reads a name only up to its first zero byte, so without a refusal this would
  // erase "x".
  EXPECT_FALSE(EraseFileEx(dir / "x\0.zip"s));
  EXPECT_EQ(dir.Read("x"), "outside");

  // The s suffix keeps the zero byte in "a\0b"; a plain literal would end at the "a" and be
  // accepted.
  for (const std::string& name : {""s, "."s, ".."s, "a/b"s, "a\\b"s, "a\nb"s, "a\0b"s})
    EXPECT_FALSE(IsPlainFileName(name));
  // A leading dash, blanks, high bytes and dots within a longer name are all allowed; "." and ".."
  // are refused only as the whole name.
  EXPECT_TRUE(IsPlainFileName("-a b;\x82..zip"));
}

TEST_F(Files, OpensReportWhatIsMissingAndCanMakeIt) {
  EXPECT_EQ(File::Open(dir / "none", OpenMode::Read).Error().Code(), 2);
  // Code 3 means that a directory on the way is missing, code 2 above that only the file itself
  // is. A refused open must not have made the directories by then, as the next line checks.
  EXPECT_EQ(ResetFileEx(dir / "a/b/c.dat", OpenMode::ReadWrite, IfMissing::Fail).Error().Code(), 3);
  EXPECT_FALSE(dir.Exists("a"));
  EXPECT_TRUE(ResetFileEx(dir / "a/b/c.dat", OpenMode::ReadWrite, IfMissing::Create));
  // The second append spells the path in capitals and has to reach the same file, hence "12".
  EXPECT_TRUE(AppendToFile(dir / "d/e.log", "1") && AppendToFile(dir / "D/E.LOG", "2"));
  EXPECT_EQ(dir.Read("d/e.log"), "12");

  // A pipe and a directory both exist under their names, but neither counts as a file here.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(FileExistsShort(dir / "pipe"));
  EXPECT_FALSE(FileExistsShort(dir / "a"));
  EXPECT_TRUE(File::CreateExclusive(dir / "d/e.log").Error().IsNameTaken());
}

TEST_F(Files, ASecondWriterIsRefusedWhileAReaderOpens) {
  const std::string name = dir.Write("data", "kept");
  {
    // The lock lasts as long as this object, so the refusals have to be provoked inside the block.
    const auto writer = File::Open(name, OpenMode::Exclusive);
    EXPECT_EQ(File::Open(name, OpenMode::Exclusive).Error().Code(), 162);
    // The refusal has to come before the file is emptied: the read at the end of the block still
    // expects "kept".
    EXPECT_EQ(RewriteFileEx(name, OpenMode::Exclusive).Error().Code(), 162);
    EXPECT_TRUE(File::Open(name, OpenMode::ReadDenyWrite).Error().IsInUse());
    EXPECT_EQ(*ReadWholeFile(name), "kept");
  }
  const auto reader = File::Open(name, OpenMode::ReadDenyWrite);
  // Readers that deny writing share the file. This second one is a temporary, closed at the end of
  // the statement, so the refusal below is due to the first reader alone.
  EXPECT_TRUE(File::Open(name, OpenMode::ReadDenyWrite));
  EXPECT_TRUE(File::Open(name, OpenMode::Exclusive).Error().IsInUse());
}

TEST_F(Files, AFailedWriteLeavesNoHalf) {
  const std::string name = dir.Write("list", "old");
  // While this object lives, every write fails, so even an attempt to write again or to undo by
  // writing cannot succeed.
  const Faults faults({.On = Call::Write, .AndAllLater = true});
  EXPECT_TRUE(AppendToFile(name, "new line").IsDiskFull());
  EXPECT_FALSE(File::Open(name, OpenMode::ReadWrite)->Append("new line"));
  EXPECT_FALSE(CreateFileWith(dir / "fresh", "text"));
  EXPECT_EQ(dir.Read("list"), "old");
  // The file that could not be filled must be gone as well, not left behind empty.
  EXPECT_THAT(dir.List(), ElementsAre("list"));
}

// A caller that names the file it was working on, such as a target, does not hide the one the failure was met on, such
// as the temporary beside it or a source that went missing.
TEST_F(Files, AFailureKeepsTheFileItWasMetOn) {
  const Path missing = dir / "in/GONE.ZIP";
  const Path target = dir / "files/GONE.ZIP";
  const IoResult opened = File::Open(missing, OpenMode::Read).Error();
  EXPECT_EQ(opened.Location().Text(), missing.Text());
  // In() names a file only for a failure that has none yet. The open has already recorded the
  // missing source, so the target does not take its place.
  const IoResult named = opened.In(target);
  EXPECT_EQ(named.Location().Text(), missing.Text());
  EXPECT_EQ(named.Code(), opened.Code());
  EXPECT_THAT(IoError(named).what(), testing::HasSubstr(" in " + missing.Text()));
  EXPECT_EQ(IoResult(IoResult::kWriteError).In(target).Location().Text(), target.Text());
  // A success stays without a location, whatever file is named to it.
  EXPECT_TRUE(IoResult().In(target).Location().Text().empty());

  const std::string list = dir.Write("list", "old");
  const Faults faults({.On = Call::Write});
  // The write is given no name; the failure takes it from the file that was opened.
  const IoResult written = File::Open(list, OpenMode::ReadWrite)->WriteAt(0, "new");
  EXPECT_EQ(written.In(target).Location().Text(), list);
}

TEST_F(Files, AFileMadeWithItsBytesAppearsWholeOrNotAtAll) {
  const auto make = [&] { std::ignore = CreateFileWith(dir / "1.MSG", "whole"); };
  // The loop ends at the first run that is not killed. That run leaves a complete 1.MSG, on which
  // the checks after the loop rely.
  for (int nth = 1; KilledAtChange(nth, make); ++nth) {
    if (dir.Exists("1.MSG")) {
      EXPECT_EQ(dir.Read("1.MSG"), "whole") << nth;
    }
    // Removes the finished file as well as any temporary, so that the next run starts from an
    // empty directory again.
    for (const std::string& name : dir.List()) dir.Remove(name);
  }
  EXPECT_TRUE(CreateFileWith(dir / "1.MSG", "other").IsNameTaken());
  EXPECT_EQ(dir.Read("1.MSG"), "whole");
  EXPECT_THAT(dir.List(), ElementsAre("1.MSG"));
}

TEST_F(Files, AReplacementIsAllOrNothing) {
  const std::string name = dir.Write("NODES.GVN", "old");
  // Occupies the first name a temporary would take. The replacement has to pick another one and
  // leave this file alone.
  dir.Write("NODES.$$$", "left by a crash");
  // The new file is to take over these permission bits, which are compared once the replacement
  // has succeeded.
  chmod(name.c_str(), 0640);
  const std::string fresh(100'000, 'n');
  for (int nth = 1;; ++nth) {
    const Faults faults({.Nth = nth});
    const IoResult result = ReplaceFile(dir / "nodes.gvn", fresh, Durability::Synced);
    EXPECT_THAT(dir.List(), ElementsAre("NODES.$$$", "NODES.GVN"));
    // A fault that fired must be reported, and without one the call must succeed. The first
    // success therefore means that nth has passed the last call that can fail.
    ASSERT_EQ(!result, faults.Fired());
    ASSERT_EQ(dir.Read(name), result ? fresh : "old");
    if (result) break;
  }
  struct stat status {};
  stat(name.c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0640U);

  const auto replace = [&] { (void)ReplaceFile(name, "newer", Durability::Synced); };
  for (int nth = 1; KilledAtChange(nth, replace); ++nth) {
    ASSERT_EQ(dir.Read(name), fresh);
    // A killed run cannot tidy up. With NODES.$$$ taken, its temporary is NODES.1.$$$, which has
    // to go before the next run.
    dir.Remove("NODES.1.$$$");
  }
  EXPECT_EQ(dir.Read(name), "newer");
}

TEST_F(Files, WhatAKilledCopyLeavesIsClearedAwayByTheNextRun) {
  dir.Write("in/A.ZIP", std::string(100'000, 'a'));
  const auto copy = [&] { (void)CopyFileTo(dir / "in/A.ZIP", dir / "out/A.ZIP", IfTaken::Fail); };
  int leftovers = 0;
  for (int nth = 1;; ++nth) {
    // Made anew each time, since the end of the loop body removes it with its contents.
    dir.MakeDir("out");
    if (!KilledAtChange(nth, copy)) break;
    for (const std::string& name : dir.List("out")) {
      // The copy may have been complete when the run was killed. Anything else in the directory
      // has to be recognisable as a temporary of ours, or the clearing below would pass it over.
      if (name == "A.ZIP") continue;
      ++leftovers;
      EXPECT_TRUE(ReadOwnTemporaryName(name)) << name;
    }
    for (const ClearedTemporary& cleared : ClearLeftTemporaries(dir / "out")) EXPECT_TRUE(cleared.Erased);
    EXPECT_THAT(dir.List("out"), testing::AnyOf(ElementsAre(), ElementsAre("A.ZIP")));
    dir.Remove("out");
  }
  // Without a single leftover the check on the names would never have run, and the test would pass
  // without showing anything.
  EXPECT_GT(leftovers, 0);
}

// A name is ours by its mark and its maker, and only one whose maker has ended is cleared away, directories too.
TEST_F(Files, OnlyTheTemporariesOfEndedRunsAreClearedAway) {
  // Gives the process number of a child that does nothing and has ended, so names carrying it
  // belong to a finished run.
  const std::string ended = Concat(RunInChild([] {}));
  // Covers a plain name, one with a serial number after the process number, and one that is made a
  // directory with contents below.
  const std::vector<std::string> cleared = {"A-GVN" + ended + ".$$$", "B.TIC-GVN" + ended + "-12.$$$",
                                            "C-GVN" + ended + ".$$$"};
  dir.Write("in/" + cleared[0], "");
  dir.Write("in/" + cleared[1], "");
  dir.Write("in/" + cleared[2] + "/x/y", "");
  // Near misses of the pattern: no number, a leading zero, serial number 0, a trailing letter, the
  // mark in lower case, a dot for the dash, another extension. Process 1 always runs, so its file
  // has to stay.
  const std::vector<std::string> kept = {
      ".GVN" + ended + ".$$$",  // a busy flag's original, which the flag code clears
      "D-GVN1.$$$",             // its maker runs
      "E.$$$",                  // the mailer's
      "F-GVN.$$$",
      "G-GVN0" + ended + ".$$$",
      "H-GVN" + ended + "-0.$$$",
      "I-GVN" + ended + "x.$$$",
      "J-gvn" + ended + ".$$$",
      "K.GVN" + ended + ".$$$",
      "L-GVN" + ended + ".TMP",
  };
  for (const std::string& name : kept) dir.Write("in/" + name, "");

  std::vector<std::string> names;
  for (const ClearedTemporary& each : ClearLeftTemporaries(dir / "in")) {
    EXPECT_TRUE(each.Erased);
    names.push_back(each.Location.Name());
  }
  EXPECT_EQ(names, cleared);
  std::vector<std::string> left = kept;
  std::sort(left.begin(), left.end());
  EXPECT_EQ(dir.List("in"), left);
}

TEST_F(Files, AReplacementKeepsALinkAndALock) {
  dir.Write("real/list", "old");
  ASSERT_EQ(symlink("real/list", (dir / "link").c_str()), 0);
  File held = *File::Open(dir / "link", OpenMode::Exclusive);
  auto replacement = Replacement::Begin(dir / "link", Durability::Cached);
  replacement->Out().Write("new");
  // The open, locked file is handed over, and afterwards the same object has to stand for the new
  // file. Otherwise the read below would return "old" from the file that was replaced.
  ASSERT_TRUE(replacement->ReplaceWithTemp(held, OpenMode::Exclusive));
  // The limit lies far above the file's size: it caps the read and must not be used as the size of
  // a buffer.
  EXPECT_EQ(*held.ReadUpTo(0, 1'000'000'000'000), "new");
  EXPECT_EQ(dir.Read("real/list"), "new");
  // The lock must have moved to the new file along with the object, or a second writer could get
  // in here.
  EXPECT_TRUE(File::Open(dir / "link", OpenMode::Exclusive).Error().IsInUse());
}

TEST_F(Files, ARenameNeverReplaces) {
  dir.Write("in/a.zip", "new");
  dir.Write("echo/A.ZIP", "old");
  const IoResult renamed = RenameFileIO(dir / "in/a.zip", dir / "echo/A.ZIP");
  EXPECT_EQ(renamed.Code(), 5);
  EXPECT_TRUE(renamed.IsNameTaken());
  EXPECT_EQ(RenameFileIO(dir / "in/a.zip", dir / "none/a.zip").Code(), 3);
  EXPECT_EQ(dir.Read("echo/A.ZIP"), "old");
}

TEST_F(Files, ACopyKeepsTheSourceAndItsTime) {
  const std::string contents(600'000, 'c');
  dir.SetTime(dir.Write("echo/a.zip", contents), kTestTime);
  // MakeDir returns the path with its closing slash, so the file name can be appended directly.
  ASSERT_TRUE(CopyFileTo(dir / "echo/a.zip", dir.MakeDir("hold") + "a.zip", IfTaken::Replace));
  EXPECT_EQ(dir.Read("echo/a.zip"), contents);
  EXPECT_EQ(dir.Read("hold/a.zip"), contents);
  EXPECT_EQ(FileTimeOf(dir / "hold/a.zip"), kTestTime);
}

TEST_F(Files, SameContentsAreTheSameBytesToTheLast) {
  const std::string contents(600'000, 'c');
  const std::string file = dir.Write("echo/a.zip", contents);
  // The second case has the same length and differs in the last byte only; the third agrees up to
  // the end and then has one byte more. A comparison that stops early, or looks at sizes alone,
  // fails one of them.
  const std::pair<std::string, bool> cases[] = {
      {contents, true}, {contents.substr(1) + 'd', false}, {contents + 'c', false}, {"", false}};
  for (const auto& [held, same] : cases) {
    EXPECT_EQ(HaveSameContents(file, dir.Write("hold/a.zip", held)), same) << held.size();
  }
  // A file that cannot be read is not the same as any other, whereas two empty files are equal.
  EXPECT_FALSE(HaveSameContents(file, dir / "hold/missing.zip"));
  EXPECT_TRUE(HaveSameContents(dir.Write("empty", ""), dir.Write("hold/empty", "")));
}

TEST_F(Files, AMoveCrossesFileSystemsAndNeverLosesTheFile) {
  const TempDir other(RamDisk());
  struct stat here {};
  struct stat there {};
  stat(dir.Root().c_str(), &here);
  stat(other.Root().c_str(), &there);
  // With only one file system at hand, the first rename is made to say otherwise.
  const int firstFault = here.st_dev == there.st_dev ? 1 : 0;
  dir.Write("a.zip", "data");
  {
    // EXDEV is what rename reports between file systems, so the move has to fall back on copying.
    // A count of 0 leaves the real rename to report it.
    const Faults faults({.On = Call::Rename, .Nth = firstFault, .Error = EXDEV});
    EXPECT_TRUE(MoveFileTo(dir / "a.zip", other / "a.zip", IfTaken::Replace));
  }
  EXPECT_THAT(dir.List(), ElementsAre());

  for (int nth = 1; !dir.Exists("a.zip"); ++nth) {
    const Faults faults({.Nth = nth});
    const bool moved = static_cast<bool>(MoveFileTo(other / "a.zip", dir / "a.zip", IfTaken::Replace));
    // A move reported as done must have the data at the target, and a failed one must still have
    // it at the source.
    ASSERT_EQ((moved ? dir : other).Read("a.zip"), "data");
  }
  EXPECT_THAT(dir.List(), ElementsAre("a.zip"));
}

TEST_F(Files, TwoNamesOfOneFileAreNeverBothLost) {
  const std::string source = dir.Write("in/a", "data");
  const std::string target = dir.Write("echo/a", "old");
  // The first pass replaces a separate file. In the second the two names may already be links to
  // one file, which must neither fail nor leave a temporary behind.
  for (int twice = 0; twice < 2; ++twice) ASSERT_TRUE(LinkOrCopyFileTo(source, target, IfTaken::Replace));
  EXPECT_THAT(dir.List("echo"), ElementsAre("a"));
  ASSERT_TRUE(MoveFileTo(source, target, IfTaken::Replace));
  // POSIX rename does nothing when both names are links to the same file, so the move has to
  // remove the source name itself.
  EXPECT_FALSE(dir.Exists(source));

  // The source now only points at the target. Renaming it over the target would leave a link to
  // itself and lose the data.
  ASSERT_EQ(symlink(target.c_str(), source.c_str()), 0);
  ASSERT_TRUE(MoveFileTo(source, target, IfTaken::Replace));
  EXPECT_EQ(dir.Read(target), "data");
}

TEST_F(Files, NamesAreShortenedAndSplit) {
  dir.Write("MY_L~00.DOC", "");
  // Four characters, a tilde and two digits: My_L~00.DOC is taken, though in another case, so the
  // number goes on to 01.
  EXPECT_EQ(MakeShortName(dir.Root(), "My Long Name.document"), "My_L~01.doc");
  EXPECT_EQ(MakeShortName(dir.Root(), "read me.txt"), "read_me.txt");
  // Only the last dot separates an extension; the earlier one turns into an underscore. Cutting
  // "html" to three letters does not call for a number.
  EXPECT_EQ(MakeShortName(dir.Root(), "a.b.html"), "a_b.htm");

  // The split is made after the last separator of either kind, and the extension starts at the
  // last dot of the name. The dot in "in.d" must not count, which matters for README below, a name
  // without an extension.
  const FileNameParts parts = SplitFileName("/in.d\\ARCHIVE.TAR.GZ");
  EXPECT_THAT((std::array{parts.Directory, parts.Name, parts.Extension}), ElementsAre("/in.d\\", "ARCHIVE.TAR", ".GZ"));
  EXPECT_EQ(WithExtension("/in.d/README", ".BAD"), "/in.d/README.BAD");
}

TEST_F(Files, TemporaryNamesSkipThoseOfAnotherRunAndAreCleanedUp) {
  // The last eight digits of this time, 99999999, give the first name. That one is taken, so
  // counting wraps round to 0.TMP and then 1.TMP.
  const FixedClock clock(1'799'999'999);
  dir.Write("99999999.TMP", "another run's");
  TempNames names(clock);
  {
    const auto file = names.MakeTempFile(dir.Root());
    const auto work = names.MakeTempDir(dir.Root());
    // Gives the temporary directory contents, so that its removal at the end of the block has to
    // reach below the top level.
    dir.Write(work->Location() + "deep/member", "");
    EXPECT_THAT(dir.List(), ElementsAre("0.TMP", "1.TMP", "99999999.TMP"));
  }
  EXPECT_THAT(dir.List(), ElementsAre("99999999.TMP"));
}

}  // namespace
}  // namespace gorvan::test
