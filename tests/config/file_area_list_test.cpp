/*
 * Drives a list of file areas through a real directory, where the list is a 512-byte header
 * followed by records of 230 bytes. Opening compares the size noted in the header with that of a
 * watched file and, if the caller allows it, runs a compiler and checks again. The fixture writes
 * headers and records straight to disk, and shell scripts stand in for the compiler.
 */
#include "config/file_area_list.h"

#include <gtest/gtest.h>

#include "shared/text/concat.h"
#include "support/recording_log.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

FileAreaRecord Area(std::string_view name, std::uint16_t number, std::uint32_t pathCrc) {
  return {.Name = ShortString<80>(name), .Number = number, .PathCrc = pathCrc};
}

class FileAreaListTest : public testing::Test {
 protected:
  void WriteList(std::string_view areas = {}, std::string_view name = "filearea.gvn") {
    dir.Write(name, Concat(BytesOf(header), areas));
  }

  test::TempDir dir;
  test::RecordingLog recording;
  ProgramRunner runner{recording.log};
  // Declared after dir and runner, which it is built from, since members are initialised in that
  // order. The lambda cuts the three characters of "C:/" and puts the rest below the temporary
  // directory.
  FileAreaList list{dir.Root(), runner, dir / "bin", [this](std::string_view path) { return dir / path.substr(3); }};
  FileAreaHeader header;
};

TEST_F(FileAreaListTest, OpensOnlyAHeaderWithWholeRecords) {
  EXPECT_EQ(list.OpenFileAreas(true), FileErrorType::NotFound);
  EXPECT_FALSE(list.AppendFileArea({}) || list.WriteFileAreaHeader());
  // 512 is a header without areas and 742 is 512 + 230; 511 and 743 are one byte off.
  for (const std::size_t size : {0, 511, 512, 742, 743}) {
    dir.Write("FILEAREA.GVN", std::string(size, '\0'));
    const bool whole = size == 512 || size == 742;
    EXPECT_EQ(list.OpenFileAreas(true), whole ? FileErrorType::Ok : FileErrorType::Corrupt) << size;
    EXPECT_EQ(list.IsOpen(), whole);
    EXPECT_EQ(list.AreaCount(), size == 742 ? 1U : 0U);
  }
}

TEST_F(FileAreaListTest, FindsTheFirstMatchAndWhatIsAppended) {
  // Both carry number 7, so the lookup by number shows that the earlier record wins.
  WriteList(Concat(BytesOf(Area("first", 7, 70)), BytesOf(Area("second", 7, 80))));
  ASSERT_EQ(list.OpenFileAreas(false), FileErrorType::Ok);
  EXPECT_EQ(list.FindFileAreaByCRC(80).value().Name, "second");
  EXPECT_EQ(list.FindFileAreaByNumber(7).value().Name, "first");
  EXPECT_FALSE(list.FindFileAreaByCRC(0) || list.FindFileAreaByNumber(0) || list.ReadFileArea(2));

  list.Header().HighestArea = 9;
  ASSERT_TRUE(list.AppendFileArea(Area("third", 9, 90)) && list.WriteFileAreaHeader());
  EXPECT_EQ(list.FindFileAreaByNumber(9).value().Name, "third");
  list.CloseFileAreas();
  EXPECT_FALSE(list.FindFileAreaByNumber(9));

  const std::string bytes = dir.Read("filearea.gvn");
  EXPECT_EQ(bytes.size(), 512U + 3 * 230);
  EXPECT_EQ(bytes[251], 9);
  EXPECT_EQ(bytes.substr(512 + 2 * 230 + 61, 6), "\5third");
}

TEST_F(FileAreaListTest, AListThatIsOutOfDateIsRecompiledWhenThatIsAllowedAndWorks) {
  header.WatchedFile = "C:/files.ra";
  WriteList();
  EXPECT_EQ(list.OpenFileAreas(false), FileErrorType::Corrupt) << "a size of 0 is never up to date";

  dir.Write("files.ra", "12345");
  header.WatchedSize = 5;
  WriteList(BytesOf(Area("new", 1, 1)), "compiled");
  // The list on disk notes 4 bytes while the watched file has 5; the copy named compiled notes 5
  // and so is up to date.
  header.WatchedSize = 4;
  header.CompilerType = 12;
  header.BbsPath = "C:/my bbs;x";
  WriteList();
  EXPECT_EQ(list.OpenFileAreas(true), FileErrorType::Corrupt) << "no compiler";
  dir.WriteScript("bin/talik", "exit 0");
  EXPECT_EQ(list.OpenFileAreas(true), FileErrorType::Corrupt) << "still out of date";

  dir.WriteScript("bin/talik", Concat("cd ", dir.Root(), "; printf '%s|' \"$@\" >args; cp compiled filearea.gvn"));
  EXPECT_EQ(list.OpenFileAreas(false), FileErrorType::Corrupt);
  EXPECT_FALSE(list.IsOpen());
  EXPECT_EQ(list.OpenFileAreas(true), FileErrorType::Recompiled);
  // The path arrives as one argument although it holds a blank and a semicolon.
  EXPECT_EQ(dir.Read("args"), "12|" + dir / "my bbs;x" + "|/SILENT|");
  EXPECT_EQ(list.AreaCount(), 1U);

  header.BbsPath = "";
  WriteList();
  // The compiler still works here; the empty path alone keeps the list from being recompiled.
  EXPECT_EQ(list.OpenFileAreas(true), FileErrorType::Corrupt);
}

}  // namespace
}  // namespace gorvan
