/*
 * Checks file searches, directory trees, the marks for handled files and the search for the
 * configuration, all on a temporary directory that belongs to the single test. Names are matched
 * without regard to case, although the file system may hold several spellings side by side. The
 * last test changes the process's current directory and has to put it back.
 */
#include "shared/files/directory.h"

#include <unistd.h>

#include <gmock/gmock.h>

#include "shared/environment.h"
#include "shared/files/archive_marks.h"
#include "shared/files/file_operations.h"
#include "support/fixed_clock.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;

std::vector<std::string> NamesOf(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const DirEntry& entry : entries) names.push_back(entry.Name);
  return names;
}

class Directory : public testing::Test {
 protected:
  TempDir dir;
};

TEST_F(Directory, ASearchIgnoresCaseAndLengthAndIsSorted) {
  for (const char* name : {"b.TIC", "A-long-name.tic", "c.ticx", "README", ".hidden", "[x].tic", "d.tic/inner"}) {
    dir.Write(name, "12345");
  }
  // c.ticx must not pass for .tic, and the directory d.tic is not a file. [x] comes after b, as it
  // does when letters are compared as capitals.
  EXPECT_THAT(NamesOf(FindFiles(dir / "*.TIC")), ElementsAre("A-long-name.tic", "b.TIC", "[x].tic"));
  // Brackets are ordinary characters in a pattern, not a set.
  EXPECT_THAT(NamesOf(FindFiles(dir / "[?].*")), ElementsAre("[x].tic"));
  // As under DOS, *.* also matches a name without a dot.
  EXPECT_THAT(NamesOf(FindFiles(dir / "r*.*")), ElementsAre("README"));
  EXPECT_EQ(FindFiles(dir / "*.*", Entries::AllFiles).size(), 6U);
  EXPECT_THAT(NamesOf(FindFiles(dir / "*", Entries::Directories)), ElementsAre("d.tic"));
  EXPECT_EQ(ListDirectory(dir / "none").Error().Code(), 3);

  EXPECT_EQ(FileSizeOf(dir / "?.ticx"), 5);
  EXPECT_EQ(FileSizeOf(dir / "d.tic"), 0);
  EXPECT_EQ(ListDirectory(dir.Root(), ".h*", Entries::Everything)->at(0).Attributes.ToWord(), 34);

  NameIndex index(dir.Root());
  // The index changes in memory only. With both spellings present an exact match wins, so README
  // and readme each find themselves.
  index.Add("readme");
  index.Remove("b.TIC");
  EXPECT_EQ(index.Find("C.TICX"), "c.ticx");
  EXPECT_EQ(index.Find("README"), "README");
  EXPECT_EQ(index.Find("readme"), "readme");
  EXPECT_EQ(index.Find("B.TIC"), std::nullopt);
}

TEST_F(Directory, WalksNeverFollowLinks) {
  dir.SetTime(dir.Write("precious/old", ""), 0);
  dir.SetTime(dir.Write("work/sub/old", ""), kTestTime - 3 * 86400);
  dir.SetTime(dir.Write("work/young", ""), kTestTime - 2 * 86400);
  // The target is relative to work, where the link lies, and so leads to the precious directory
  // beside it.
  ASSERT_EQ(symlink("../precious", (dir / "work/link").c_str()), 0);

  EXPECT_THAT(NamesOf(*ListTree(dir / "work")), ElementsAre("link", "sub", "sub/old", "young"));
  // With a slash at the end the system would resolve the link to its target. The link itself must
  // go, and precious/old must still be there at the end.
  EXPECT_TRUE(RemoveDirTree(dir / "work/link/"));
  EXPECT_TRUE(RemoveDirTree(dir / "work/"));
  EXPECT_THAT(dir.List(), ElementsAre("precious"));
  EXPECT_TRUE(dir.Exists("precious/old"));
}

TEST_F(Directory, IsMadeWithItsParents) {
  dir.Write("Files/plain", "");
  // Backslashes separate directories too, and FILES is found as the existing Files instead of
  // being made a second time.
  EXPECT_TRUE(MakeDirPath(dir / "FILES\\New\\Deep\\"));
  EXPECT_TRUE(dir.Exists("Files/New/Deep"));
  EXPECT_TRUE(MakeDirPath("/") && DirExists("/") && DirExists(""));
  // An empty path counts as an existing directory but can't be made, and a plain file can't serve
  // as a parent.
  EXPECT_FALSE(MakeDirPath("") || MakeDirPath(dir / "Files/plain/x") || DirExists(dir / "Files/plain"));
  EXPECT_GT(DiskFreeIn(dir.Root()).value().Free, 0);
  EXPECT_FALSE(DiskFreeIn(dir / "none"));
}

TEST_F(Directory, AClearedFileStaysHandledUntilItChanges) {
  const std::string system = dir.MakeDir("system");
  // Builds new marks for each question, so the answer comes from what was saved and not from the
  // memory of marks.
  const auto isNew = [&](const std::string& file) { return ArchiveMarks(system).HasArchiveAttr(*FindEntry(file)); };
  const std::string kept = dir.Write("pick/a b.zip", "one");
  const std::string gone = dir.Write("pick/gone", "");
  EXPECT_TRUE(isNew(kept));
  ArchiveMarks marks(system);
  ASSERT_TRUE(marks.ClearFileAttr(kept) && marks.ClearFileAttr(gone));
  EXPECT_FALSE(isNew(kept));

  dir.Remove(gone);
  // The size goes from 3 to 6, so the change shows even if the time stamp stays the same.
  dir.Write(kept, "longer");
  EXPECT_TRUE(isNew(kept));
  ASSERT_TRUE(ArchiveMarks(system).ClearFileAttr(kept));
  EXPECT_FALSE(isNew(kept));
  // The pattern must match the whole file: the line for the removed file is gone, and kept has one
  // line that starts with its new size, 6.
  EXPECT_THAT(dir.Read("system/HANDLED.GVN"), testing::MatchesRegex("6 [0-9]+ [^\n]*/a b.zip\n"));
  // A new time alone is enough to make the file new again.
  dir.SetTime(kept, kTestTime);
  EXPECT_TRUE(isNew(kept));
}

TEST_F(Directory, TheConfigurationIsSoughtHereThenBesideTheProgramThenByVariableElseItIsHere) {
  const std::string program = dir.MakeDir("bin");
  const std::string start = CurrentDirectory();
  // A directory with the setup file's name must not be taken for the file.
  dir.MakeDir("here/setup.gvn");
  ASSERT_EQ(chdir((dir / "here").c_str()), 0);
  {
    // Where nothing names another, a new setup file is made where the operator stands, not among the programs.
    const ScopedEnv unset("GORVAN", std::nullopt);
    EXPECT_EQ(FindConfigDir(program), dir / "here/");
  }
  // A relative value is resolved against the current directory.
  const ScopedEnv named("GORVAN", "etc");
  EXPECT_EQ(FindConfigDir(program), dir / "here/etc/");
  dir.Write("bin/SETUP.GVN", "");
  // A setup file beside the program comes before the variable.
  EXPECT_EQ(FindConfigDir(program), program);
  dir.Remove("here/setup.gvn");
  dir.Write("here/Setup.Gvn", "");
  EXPECT_EQ(FindConfigDir(program), dir / "here/");
  // Later tests, and the removal of the temporary directory, should not run from inside it.
  ASSERT_EQ(chdir(start.c_str()), 0);

  EXPECT_TRUE(dir.Exists(ProgramDirectory() + "shared_test"));
}

}  // namespace
}  // namespace gorvan::test
