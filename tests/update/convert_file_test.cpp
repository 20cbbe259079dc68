/*
 * Checks the conversion of record files, from single values up to whole files. The first tests
 * convert numbers and records in memory and compare the bytes with prepared old and new ones. The
 * others convert a node file in a temporary directory, also with operations that fail and with the
 * process killed midway. The rule they hold it to is that a failure leaves the old file alone in
 * place, and that success leaves the new file with the old one as its backup.
 */
#include "update/convert_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <gtest/gtest.h>

#include "shared/files/io_result.h"
#include "support/faults.h"
#include "support/old_records.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using test::Repeated;
using Names = std::vector<std::string>;

TEST(RecordMap, Real48IsExactBothWays) {
  // The exponent is biased by 129, and the top bit of the last byte is the sign. For the third
  // row, 0x84 - 129 = 3 and 0xC8 is a set sign with 0x48 / 128 = 0.5625, so the value is -1.5625 *
  // 8 = -12.5. Exponent 0 means zero whatever the other bytes hold.
  const std::pair<Real48, double> cases[] = {
      {{0x81, {0, 0, 0, 0, 0}}, 1.0},
      {{0x00, {1, 2, 3, 4, 0xFF}}, 0.0},
      {{0x84, {0, 0, 0, 0, 0xC8}}, -12.5},
      {{0x7D, {0xCD, 0xCC, 0xCC, 0xCC, 0x4C}}, 0x1.999999999Ap-4},
      {{0x01, {1, 0, 0, 0, 0}}, 0x1.0000000002p-128},
      {{0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, -0x1.FFFFFFFFFEp126},
  };
  for (const auto& [real, value] : cases) {
    EXPECT_EQ(real.Value(), value);
    // 0.0 and -0.0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(real.Value()), std::signbit(value));
    // Many byte patterns stand for zero, so only the other values must come back byte for byte.
    if (real.Exponent != 0) {
      EXPECT_EQ(BytesOf(Real48::Of(value)), BytesOf(real)) << value;
    }
  }
  EXPECT_EQ(Real48::Of(0.0).Exponent, 0);
}

// Every field of the hand-made records: the map read backwards gives the old bytes that it reads.
TEST(RecordMap, OldRecordOfUndoesTheConversion) {
  // In the order of OldRecords(), as the two are paired by index.
  const Conversion* conversions[] = {&kConvertHatchFile, &kConvertMagicFile, &kConvertFileAreas, &kConvertGroupFile,
                                     &kConvertNodeFile};
  const std::vector<test::OldRecord> records = test::OldRecords();
  for (std::size_t n = 0; n < records.size(); ++n) {
    const Conversion& conversion = *conversions[n];
    const test::OldRecord& record = records[n];
    // Old bytes that the map does not read cannot be rebuilt, so the result is not compared with
    // the old record. It is converted again, and that must give every byte of the new one.
    const std::string old = OldRecordOf(conversion.Map, record.New);
    std::string converted(record.New.size(), '\0');
    ConvertRecord(conversion.Map, old, converted);
    EXPECT_EQ(converted, record.New) << record.FileName;
  }
}

TEST(RecordMap, BadLengthByteStopsAtTheOldField) {
  test::OldRecord hatch = test::OldHatchEntry();
  // The length byte claims 255 characters in a field of 12. The result must have length 12 (octal
  // 014) and take nothing from the field behind it.
  hatch.Put(0, 0, "\377TWELVE_CHARS", "\014TWELVE_CHARS");
  std::string converted(hatch.New.size(), '\0');
  ConvertRecord(kConvertHatchFile.Map, hatch.Old, converted);
  EXPECT_EQ(converted, hatch.New);
}

struct ConvertFile : testing::Test {
  ConversionOutcome Convert() { return ConvertRecordFile(kConvertNodeFile, dir.Root()); }

  test::TempDir dir;
  test::OldRecord node = test::OldNode();
};

// 199 old records of 388 bytes and 194 new ones of 398 both make 77212 bytes, so the size alone
// cannot tell the layouts apart. One damaged length byte must not make a new file look old, and an
// empty or zeroed file counts as updated.
TEST_F(ConvertFile, SizeThatSuitsBothLayoutsIsDecidedByTheTexts) {
  dir.Write("NODEFILE.GVN", Repeated(node.Old, 199));
  EXPECT_EQ(Convert(), ConversionOutcome::Completed);
  EXPECT_TRUE(dir.Read("NODEFILE.GVN") == Repeated(node.New, 199));

  std::string damaged = Repeated(node.New, 194);
  damaged[8] = '\xFF';
  for (const std::string& bytes : {Repeated(node.New, 194), damaged, std::string(199 * 388, '\0'), std::string()}) {
    dir.Write("NODEFILE.GVN", bytes);
    EXPECT_EQ(Convert(), ConversionOutcome::AlreadyUpdated);
  }
}

TEST_F(ConvertFile, TakesTheFirstBackupNameThatIsFreeInAnyCase) {
  // BAK, BA1 and BA3 are taken in differing case, so ba2 is the first free name although a later
  // one is in use.
  for (const char* name : {"NODEFILE.BAK", "NodeFile.Ba1", "nodefile.ba3"}) dir.Write(name, "earlier");
  dir.Write("NODEFILE.GVN", node.Old);
  EXPECT_EQ(Convert(), ConversionOutcome::Completed);
  EXPECT_EQ(dir.List(), (Names{"NODEFILE.BAK", "NODEFILE.GVN", "NodeFile.Ba1", "nodefile.ba2", "nodefile.ba3"}));
  EXPECT_EQ(dir.Read("nodefile.ba2"), node.Old);
}

TEST_F(ConvertFile, KeepsPasswordsPrivateAlsoBehindASymbolicLink) {
  ASSERT_EQ(chmod(dir.Write("elsewhere/nodes", node.Old).c_str(), 0640), 0);
  // The new records must go into the file that the link points to, while the backup is made beside
  // the link. Both need the mode of the old file, not one that lets more users read the passwords.
  ASSERT_EQ(symlink("elsewhere/nodes", (dir / "nodefile.gvn").c_str()), 0);
  EXPECT_EQ(Convert(), ConversionOutcome::Completed);
  EXPECT_EQ(dir.Read("elsewhere/nodes"), node.New);
  EXPECT_EQ(dir.Read("nodefile.bak"), node.Old);
  for (const char* name : {"nodefile.gvn", "nodefile.bak"}) {
    struct stat status {};
    ASSERT_EQ(stat((dir / name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << name;
  }
}

TEST_F(ConvertFile, AnyFailureLeavesJustTheOldFileForTheNextRun) {
  const std::string old = Repeated(node.Old, 500);
  dir.Write("NODEFILE.GVN", old);
  int failures = 0;
  // Each round makes the next operation fail, until a round ends without its fault being reached.
  // By then every step of the conversion has failed once.
  for (;; ++failures) {
    const test::Faults faults({.Nth = failures + 1});
    try {
      ASSERT_EQ(Convert(), ConversionOutcome::Completed);
    } catch (const IoError&) {
      // Neither a temporary file nor a backup may remain, or the next run would start from
      // something other than the old file.
      ASSERT_EQ(dir.List(), Names{"NODEFILE.GVN"}) << failures;
      ASSERT_TRUE(dir.Read("NODEFILE.GVN") == old) << failures;
      continue;
    }
    EXPECT_TRUE(dir.Read("NODEFILE.GVN") == Repeated(node.New, 500) && dir.Read("nodefile.bak") == old);
    if (!faults.Fired()) break;
    // A refused link is made up for by a copy.
    dir.Remove("nodefile.bak");
    dir.Write("NODEFILE.GVN", old);
  }
  // Guards against faults that do not fire at all, with which the loop would pass in its first
  // round.
  EXPECT_GE(failures, 6);
}

// Not by the temporary file, which the operator has never heard of and will not find.
TEST_F(ConvertFile, AFailureNamesTheDirectoryAndTheRecordFile) {
  dir.Write("NODEFILE.GVN", node.Old);
  const auto faults = test::Faults::Unwritable(dir.Root());
  try {
    std::ignore = Convert();
    ADD_FAILURE() << "converted in an unwritable directory";
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.Text(),
              "File access denied (Permission denied) in " + dir.Root() + " while converting NODEFILE.GVN");
  }
}

TEST_F(ConvertFile, ACrashLeavesAFileThatTheNextRunCompletes) {
  // Each round kills the conversion at a later change, in a directory of its own. The loop ends
  // when the conversion gets through before its turn to be killed.
  for (int nth = 1;; ++nth) {
    const test::TempDir fresh;
    fresh.Write("NODEFILE.GVN", node.Old);
    const auto convert = [&] { std::ignore = ConvertRecordFile(kConvertNodeFile, fresh.Root()); };
    if (!test::KilledAtChange(nth, convert)) break;
    // The outcome is ignored, as a kill at a late change may leave a file that is already
    // converted. What counts is that the new records and a complete backup are there.
    convert();
    EXPECT_EQ(fresh.Read("NODEFILE.GVN"), node.New) << nth;
    EXPECT_EQ(fresh.Read("nodefile.bak"), node.Old) << nth;
  }
}

}  // namespace
}  // namespace gorvan
