/*
 * Checks how an archive's type is told from its bytes and its name, and how a name changes when
 * the archive is converted. The fixture writes the given bytes to a temporary file and runs the
 * detection against a default setup, whose ninth archiver record some tests fill in. An expected
 * {5, true} means archiver 5 with the protection mark.
 */
#include "archive/archive_type.h"

#include <gtest/gtest.h>

#include "config/gvn_setup.h"
#include "config/setup_defaults.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using namespace std::string_literals;

class ArchiveTypeTest : public testing::Test {
 protected:
  ArchiveType TypeOf(std::string_view bytes, std::string_view name = "file") {
    return DetectArchiveType(setup, dir.Write(name, bytes));
  }

  test::TempDir dir;
  GORVANcfg setup = DefaultSetup();
  // Refers into setup, so it must be declared after it. Archivers are numbered from 1, which makes
  // index 8 number 9.
  ArcRecord& ninth = setup.ExternalPrograms.Archivers[8];
};

// A member named "n" with three bytes of data, and an extra field of four bytes.
std::string ZipMember(const std::string& extra) {
  // The fixed header takes 30 bytes and the name one, so the extra field starts at offset 31. The
  // s suffix keeps the zero bytes in the literals.
  return "PK\3\4"s + std::string(14, '\0') + "\3\0\0\0\3\0\0\0\1\0\4\0n"s + extra + "abc";
}

TEST_F(ArchiveTypeTest, KnowsFormatsAndTheirMarks) {
  ninth.Signature = "55 43 32";
  ninth.Extension = "UC2";
  const std::string plain = ZipMember("UT\0\0"s);
  const std::string central = "PK\1\2"s + std::string(24, '\0') + "\1\0\4\0"s + std::string(14, '\0') + "n\7\0\0\0"s;
  const std::string seal = "\xDB\x3A\x0F\x20\x02\x20\x13\x45";
  // Several neighbours differ by one step: the seal begins 1024 bytes before the end in the last
  // case but one, and 1025 in the last, where it no longer counts.
  const std::pair<std::string, ArchiveType> cases[] = {
      {"", {}},
      {"PK\3", {}},
      {"\x1A\x0A", {1}},
      {"..-lh5-", {3}},
      {std::string(14, '.') + "\x1AJar\x1B\0"s, {8}},
      {std::string(14, '.') + "\x1AJar\x1B", {}},
      {"\x60\xEA......\x3F", {2}},
      {"\x60\xEA......\x40", {2, true}},
      {"Rar!\x1A\7\0...\x1F\0"s, {7}},
      {"Rar!\x1A\7\0...\x20\0"s, {7, true}},
      {plain + plain, {5}},
      {plain + ZipMember("\7\0\0\0"s), {5, true}},
      {plain + "junk" + central, {5, true}},
      {"PK\3\4"s + std::string(14, '\0') + std::string(12, '\xFF'), {5}},
      {"UC2" + seal + std::string(1016, '.'), {9, true}},
      {"UC2" + seal + std::string(1017, '.'), {9}},
  };
  for (const auto& [bytes, type] : cases) EXPECT_EQ(TypeOf(bytes), type) << testing::PrintToString(bytes);
}

TEST_F(ArchiveTypeTest, SignaturesLieInTheFirst2048Bytes) {
  const struct {
    const char* Signature;
    std::uint16_t Offset;
    // 0x7A is 'z'. In the first case the blank pair skips the '?' at offset 1. At 2047 one byte
    // still fits into the first 2048, while two do not, although the file goes on.
    int Archiver;
  } cases[] = {{"7A    7A", 0, 9}, {"7a", 0, 0}, {"   ", 0, 0}, {"7A", 3000, 9}, {"7A", 2047, 9}, {"7A 7A", 2047, 0}};
  for (const auto& c : cases) {
    ninth.Signature = c.Signature;
    ninth.SignatureOffset = c.Offset;
    EXPECT_EQ(TypeOf("z?" + std::string(2100, 'z')).Archiver, c.Archiver) << c.Signature << " at " << c.Offset;
  }
}

TEST_F(ArchiveTypeTest, TheExtraUnpackerTakesAllButPicturesAndMissingFiles) {
  setup.ExternalPrograms.UnknownUnpacker.Program = "tar";
  EXPECT_EQ(TypeOf("?", "A.GIF/a.tar").Archiver, ArchiveType::kExtra);
  EXPECT_TRUE(TypeOf("?", "a.jpg").IsUnknown());
  EXPECT_TRUE(DetectArchiveType(setup, dir / "missing").IsUnknown());
}

TEST_F(ArchiveTypeTest, ConvertedNamesKeepVolumeNumbersAndCase) {
  // A volume keeps its digits and changes its letter, as in FILE.A01 to FILE.Z01. A foreign
  // extension such as docx stays, though EXE is replaced.
  const std::tuple<const char*, int, int, const char*> cases[] = {
      {"FILE.ARJ", 2, 5, "FILE.ZIP"},   {"FILE.A01", 2, 5, "FILE.Z01"}, {"FILE.Z01", 5, 2, "FILE.J01"},
      {"FILE.J01", 2, 5, "FILE.Z01"},   {"FILE.LZH", 3, 5, "FILE.ZIP"}, {"FILE.A12", 4, 5, "FILE.Z12"},
      {"SETUP.EXE", 5, 2, "SETUP.ARJ"}, {"README", 2, 5, "README.ZIP"}, {"My.file.arj", 2, 5, "My.file.zip"},
      {"a.Zip", 5, 5, "a.Zip"},         {"a.docx", 5, 7, "a.docx"},     {"A.Z", 5, 7, "A.R"},
  };
  for (const auto& [name, from, to, converted] : cases)
    EXPECT_EQ(ConvertedArchiveName(setup, name, from, to), converted);
}

}  // namespace
}  // namespace gorvan
