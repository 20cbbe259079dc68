/*
 * Tests reading text by lines, characters and blocks from one shared position, and a writer that
 * reports a failure when it is closed. Two helpers write the text to a file and read it back, so
 * the cases can be given as plain strings.
 */
#include "shared/files/text_file.h"

#include <gmock/gmock.h>

#include "support/faults.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class TextFile : public testing::Test {
 protected:
  TextReader Reading(std::string_view text) {
    return TextReader(*File::Open(dir.Write("text", text), OpenMode::ReadWrite));
  }

  std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    // An empty line is still a value; only the missing one at the end of the file stops the loop.
    for (TextReader reader = Reading(text); auto line = reader.TextReadLine();) lines.push_back(*line);
    return lines;
  }

  TempDir dir;
};

TEST_F(TextFile, TakesEveryLineEnd) {
  // CR LF and LF CR each count as one line end, but CR CR as two, hence the empty line after "c".
  // A zero byte ends a line too, while 0x1A is ordinary text.
  EXPECT_THAT(LinesOf("a\r\nb\n\rc\r\rd\0e\x1A.\n\x1A"s), ElementsAre("a", "b", "c", "", "d", "e\x1A.", "\x1A"));
  EXPECT_THAT(LinesOf(""), ElementsAre());
  // The pair lies across the end of the first block that is read.
  EXPECT_THAT(LinesOf(std::string(16383, 'x') + "\r\nnext\n"), ElementsAre(std::string(255, 'x'), "next"));
  EXPECT_EQ(Reading(std::string(40000, 'x') + '\n').TextReadLine(TextReader::kWholeLine)->size(), 40000U);
}

TEST_F(TextFile, MixesLinesAndBlocksAtOnePosition) {
  TextReader reader = Reading("one\r\ntwo\nthree\nfour\n");
  EXPECT_EQ(reader.TextReadLine(2), "on");
  reader.TextSeek(3);
  EXPECT_EQ(reader.TextReadChar(), '\r');
  reader.TextSeek(5);
  // Six bytes from offset 5 run into "three", so the next line read is only its rest, "ree".
  EXPECT_EQ(reader.TextBlockRead(6), "two\nth");
  EXPECT_EQ(reader.TextReadLine(), "ree");
  reader.TextSeek(15);
  EXPECT_EQ(reader.TextReadLine(), "four");
  EXPECT_TRUE(reader.TextAtEnd());
}

TEST_F(TextFile, AWriterRemembersItsFirstFailure) {
  TextWriter writer = *RewriteTextEx(dir / "new/text");
  {
    const Faults faults({.On = Call::Write});
    // More than the writer holds back, so the write fails while the fault is active. The later
    // line meets no fault, yet closing must still report the first one.
    writer.Write(std::string(100'000, 'x'));
  }
  writer.WriteLine("later");
  EXPECT_TRUE(writer.Close().IsDiskFull());
}

}  // namespace
}  // namespace gorvan::test
