/*
 * Checks the setup record as raw bytes at fixed offsets, from the defaults through loading to
 * saving. TSetupFile reports a result, accepts an older record and leaves the upgrade to its
 * caller. LoadSetupRecord throws FatalError unless the version is exactly 18, then adapts the
 * record in memory by turning separators, filling empty settings and working out the UTC offset.
 * The fixture gives each test its own directory and a fixed clock.
 */
#include "config/gvn_setup.h"

#include <gmock/gmock.h>

#include "config/gvn_ftrans.h"
#include "config/setup_defaults.h"
#include "setup_image.h"
#include "shared/fatal_error.h"
#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/fixed_clock.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using test::SetupImage;
using testing::ElementsAre;

class SetupFile : public testing::Test {
 protected:
  GORVANcfg LoadForRun(const SetupImage& image) {
    dir_.Write("SETUP.GVN", image.Bytes);
    return LoadSetupRecord(dir_.Root(), clock_);
  }

  // Gives the text of the FatalError, or "loaded", so that success and refusal can share one table
  // of expected results.
  std::string Refusal() {
    try {
      LoadSetupRecord(dir_.Root(), clock_);
    } catch (const FatalError& error) {
      return error.what();
    }
    return "loaded";
  }

  test::TempDir dir_;
  test::FixedClock clock_;
  // A value from the machine that runs the tests would otherwise override the UTC offset in the
  // record.
  test::ScopedEnv noTzutc_{"TZUTC", std::nullopt};
};

TEST_F(SetupFile, DefaultsAreSavedIntoANewDirectory) {
  TSetupFile file;
  file.Setup = DefaultSetup();
  ASSERT_TRUE(file.Save(dir_ / "new/station/setup.gvn"));

  const std::string saved = dir_.Read("new/station/setup.gvn");
  ASSERT_EQ(saved.size(), 17884U);
  // Each row is an offset and the bytes expected there; a row must not contain a zero byte,
  // because a string_view built from a plain literal ends at the first one. Texts carry their
  // length in front, in octal where a hex escape would swallow the next character, such as the F
  // of FFIX. The sums pick an array element: 15128 + 4 * 21 is the fifth field of 21 bytes.
  const std::pair<std::size_t, std::string_view> expected[] = {
      {0, "\x12"},
      {9441, "\x06\x01\x08"},
      {8114, "\x0E"},
      {12964, "\x1E\x03\x01\x07"},
      {14973, "\xFF\x1F"},
      {15078, "\x01\x7F"},
      {15118, "\xFF+"},
      {15419, "\x01"},
      {15793, "\x64"},
      {15128 + 4 * 21, "\004FFIX"},
      {15585 + 21, "\007FILEMGR"},
      {10865 + 6 * 21, "\010Saturday"},
      {11012 + 11 * 21, "\010December"},
      {1524 + 4 * 240 + 61, "\007PKUNZIP"},
      {4660 + 4 * 240 + 61, "\005UNZIP"},
      {4660 + 1 * 240 + 143, "\007e -c -y"},
      {1524 + 7 * 240 + 185, "\x0E"},
      {1524 + 2 * 240 + 206, "\003LHA\024      2D 6C 68 35 2D"},
      {1524 + 2590, "\010SCAN.EXE"},
      {4660 + 2590, "\013OS2SCAN.EXE"},
  };
  for (const auto& [offset, bytes] : expected) EXPECT_EQ(saved.substr(offset, bytes.size()), bytes) << offset;
}

TEST_F(SetupFile, ARandomRecordSurvivesByteForByte) {
  const SetupImage image = SetupImage::Random(18);
  dir_.Write("Setup.Gvn", image.Bytes);
  TSetupFile file;
  ASSERT_EQ(file.Load(SetupFileIn(dir_.Root())), TSetupLoadResult::slOK);
  EXPECT_EQ(file.FileName(), dir_ / "Setup.Gvn");
  EXPECT_FALSE(file.NeedsUpgrade());
  ASSERT_TRUE(file.Save(dir_ / "copy"));
  EXPECT_TRUE(image.Is(dir_.Read("copy")));
}

TEST_F(SetupFile, ARefusedFileIsNeverUpgraded) {
  TSetupFile file;
  const SetupImage tooNew = SetupImage::Random(19);
  // The refused record can still be read in Setup, but Upgrade must not touch it.
  EXPECT_EQ(file.Load(dir_.Write("new", tooNew.Bytes)), TSetupLoadResult::slVersionTooNew);
  file.Upgrade();
  EXPECT_TRUE(tooNew.Is(BytesOf(file.Setup)));

  ASSERT_EQ(file.Load(dir_.Write("old", SetupImage(17).Bytes)), TSetupLoadResult::slOK);
  EXPECT_TRUE(file.NeedsUpgrade());
  // One byte short of 17884. The failed load also has to clear what the older record left behind:
  // the loaded state, the need for an upgrade and the contents.
  EXPECT_EQ(file.Load(dir_.Write("short", std::string(17883, '\x11'))), TSetupLoadResult::slCorrupt);
  EXPECT_FALSE(file.Loaded() || file.NeedsUpgrade());
  EXPECT_TRUE(SetupImage(0).Is(BytesOf(file.Setup)));
}

TEST_F(SetupFile, ARunSaysWhyItCannotUseTheFile) {
  {
    const test::ScopedEnv unset("GORVAN", std::nullopt);
    EXPECT_THAT(Refusal(), testing::StartsWith("File not found : '" + dir_.Root() +
                                               "setup.gvn'\nLooked for setup.gvn "
                                               "in the current directory "));
    EXPECT_THAT(Refusal(), testing::EndsWith(" and in the directory of GORVAN, which is not set.\nStart the program in "
                                             "the station's directory, or set GORVAN to that directory."));
  }
  EXPECT_THAT(dir_.List(), ElementsAre());

  const auto corrupt = [&](int size) {
    return Concat("SETUP file is corrupt, or incorrect version: '", dir_.Root(), "SETUP.GVN' holds ", size,
                  " bytes, where a setup record has 17884");
  };
  const std::string version =
      "setup.gvn contains incorrect version identifier.\nPlease run GSETUP to correct the problem.";
  // A run takes version 18 alone; 17, which TSetupFile loads, is refused here like 19. The
  // loadable record comes last, so that the two refusals after the loop can come only from opening
  // the file.
  const std::pair<std::string, std::string> cases[] = {
      {"", corrupt(0)},
      {std::string(17883, '\x12'), corrupt(17883)},
      {std::string(17885, '\x12'), corrupt(17885)},
      {SetupImage(17).Bytes, version},
      {SetupImage(19).Bytes, version},
      {SetupImage(18).Bytes, "loaded"},
  };
  for (const auto& [bytes, message] : cases) {
    dir_.Write("SETUP.GVN", bytes);
    EXPECT_EQ(Refusal(), message);
    EXPECT_TRUE(dir_.Read("SETUP.GVN") == bytes);
  }

  {
    const test::Faults denied({.On = test::Call::OpenForReading, .PathHolds = "SETUP.GVN", .Error = EACCES});
    EXPECT_EQ(Refusal(), "Unable to open : '" + dir_.Root() + "setup.gvn': File access denied (Permission denied)");
  }
  // Has to stay in scope, since its exclusive hold on the file causes the refusal.
  const File writer = *File::Open(dir_ / "SETUP.GVN", OpenMode::Exclusive);
  EXPECT_EQ(Refusal(), "Unable to open : '" + dir_.Root() + "setup.gvn': Share violation (in use by another program)");
}

TEST_F(SetupFile, ARunTurnsTheSeparatorsOfItsDirectoriesAndNoOthers) {
  // Every text is as long as its field and all backslashes.
  SetupImage image(18);
  // A backslash as length byte means 92, more than the 60 characters of a path field. That byte
  // must survive while the 60 after it are turned.
  std::fill(image.Bytes.begin() + 1, image.Bytes.end(), '\\');
  const test::ScopedEnv noTz("TZ", std::nullopt);
  const GORVANcfg setup = LoadForRun(image);

  for (int offset : {1,     62,    123,   184,   245,   306,   367,   428,   489,   550,   611,  672,  733,
                     794,   855,   916,   977,   1038,  1155,  7857,  7918,  7979,  9234,  9339, 9538, 15236,
                     15358, 15460, 15524, 15728, 15958, 16096, 16157, 16710, 16772, 16837, 16898}) {
    image.Bytes.replace(offset + 1, 60, 60, '/');
  }
  EXPECT_TRUE(image.Is(BytesOf(setup)));
}

TEST_F(SetupFile, ARunFillsEmptySettings) {
  SetupImage image(18);
  image.PutText(62, "C:\\NET\\");
  image.PutText(7857, "C:\\UUCP\\");
  image.PutText(7918, "unused");
  image.Put(8040, {4});
  image.PutText(8041, "TXT");
  image.Put(8114, {4});
  image.Put(9641, {7, 0});
  // An address is four 16-bit numbers, low byte first, so 24, 1 is net 24 + 256 = 280. The second
  // address has zone 0 and counts as empty.
  image.Put(17104, {2, 0, 24, 1, 100, 0, 1, 0, /**/ 0, 0, 9, 9, 9, 9, 9, 9, /**/ 1, 0, 2, 0, 3, 0, 0, 0});
  image.PutText(17505, "FREQ");
  const GORVANcfg setup = LoadForRun(image);

  EXPECT_EQ(setup.NetmailOutPath.View(), "C:/NET/");
  EXPECT_EQ(setup.UplinkListPath.View(), dir_.Root());
  EXPECT_EQ(setup.Internet.ClientOutPath.View(), "C:/UUCP/");
  EXPECT_EQ(setup.Internet.OutExtension.View(), "TXT");
  EXPECT_EQ(setup.FileRequest.InternetReportTemplate.View(), "FREQ");
  EXPECT_THAT((std::array{setup.MaxConnected, setup.Internet.SpoolKeepDays, setup.Internet.ResendDays,
                          setup.Internet.MaxResends}),
              ElementsAre(255, 14, 2, 3));
  EXPECT_EQ(AddressToStr(setup.PointAddress), "2:280/100.7");
  // Neither number has an address in use, so both fall back to the first one.
  for (int aka : {1, 40}) EXPECT_EQ(AddressToStr(setup.Aka(aka)), "2:280/100.1");
  EXPECT_EQ(AddressToStr(setup.Aka(2)), "1:2/3");
}

TEST_F(SetupFile, ALongSystemDirectoryIsNotCutIntoAField) {
  const std::string deep = dir_.MakeDir(std::string(60, 'd'));
  dir_.Write(deep + "setup.gvn", SetupImage(18).Bytes);
  // An empty field would be filled with the system directory, but this one is longer than the 60
  // characters that fit, and a cut path would name a different directory.
  EXPECT_EQ(LoadSetupRecord(deep, clock_).UplinkListPath.View(), "");
}

TEST_F(SetupFile, TheUtcOffsetCountsEastwards) {
  SetupImage image(18);
  image.Put(15789, {9, 0});
  // TZUTC wins over TZ, and an unreadable one gives 0, but an empty one counts as unset. TZ counts
  // westwards, so its sign is reversed and CET-1 gives 1. Minutes are dropped towards zero, so
  // -0530 gives -5. AEST-10AEDT gives 10 + 1, as the fixed clock lies within its daylight time.
  // With neither variable set, the 9 in the record stays.
  const struct {
    std::optional<std::string> Tzutc, Tz;
    int Hours;
  } cases[] = {
      {"+0200", "EST5", 2}, {"-0530", "EST5", -5}, {"east", "EST5", 0},
      {"", "CET-1", 1},     {{}, "NST3:30", -3},   {{}, "AEST-10AEDT,M10.1.0,M4.1.0", 11},
      {{}, {}, 9},
  };
  for (const auto& row : cases) {
    const test::ScopedEnv tzutc("TZUTC", row.Tzutc);
    const test::ScopedEnv tz("TZ", row.Tz);
    EXPECT_EQ(LoadForRun(image).UtcOffset.Value(), row.Hours);
  }
}

TEST_F(SetupFile, ACounterSaveKeepsTheFileNameAndTheDosPaths) {
  SetupImage image(18);
  image.PutText(184, "C:\\FIDO\\IN\\");
  image.Put(17104, {2, 0, 24, 1, 100, 0, 0, 0, /**/ 2, 0, 24, 1, 100, 0, 1, 0});
  dir_.MakeDir("fido/in");
  dir_.Write("ftrans.cfg", "C:\\FIDO\\ " + dir_ / "fido/");
  GORVANcfg setup = LoadForRun(image);
  // The record keeps the drive letter, and the rules of ftrans.cfg are applied where the path is
  // used. A save therefore writes C:/FIDO/IN/ with turned separators, not the translated
  // directory.
  EXPECT_TRUE(DirExists(PathTranslator(dir_.Root()).ExpandSystemPath(setup.InboundPath)));

  ++setup.InvoiceNumber;
  ASSERT_TRUE(SaveSetupRecord(dir_.Root(), setup));
  EXPECT_THAT(dir_.List(), ElementsAre("SETUP.GVN", "fido", "ftrans.cfg"));
  const std::string saved = dir_.Read("SETUP.GVN");
  EXPECT_EQ(saved.substr(184, 12), "\013C:/FIDO/IN/");
  EXPECT_EQ(saved[16833], 1);
  EXPECT_EQ(saved.substr(17104, 328), image.Bytes.substr(17104, 328));
}

TEST_F(SetupFile, AFailedSaveLeavesTheOldFile) {
  const SetupImage image = SetupImage::Random(18);
  const GORVANcfg setup = LoadForRun(image);
  // Each of these calls fails in turn, and the old file has to remain unchanged, with no temporary
  // file beside it.
  for (test::Call call : {test::Call::OpenForWriting, test::Call::Write, test::Call::Sync, test::Call::Rename}) {
    const test::Faults faults({.On = call});
    EXPECT_FALSE(SaveSetupRecord(dir_.Root(), setup));
    EXPECT_THAT(dir_.List(), ElementsAre("SETUP.GVN"));
    EXPECT_TRUE(image.Is(dir_.Read("SETUP.GVN")));
  }
}

TEST(SetupValues, FollowTheRecord) {
  GORVANcfg setup = DefaultSetup();
  EXPECT_EQ(DescriptionWidth(setup), 45);
  EXPECT_EQ(AlternateExtension(setup), "LZH");
  std::vector<std::string_view> extensions;
  // Types count from 1 and the archivers from 0, so type 3 is Archivers[2], LHA.
  for (int type = 0; type <= 12; ++type) extensions.push_back(ArchiveExtension(setup, type));
  EXPECT_THAT(extensions, ElementsAre("", "ARC", "ARJ", "LHA", "PAK", "ZIP", "SQZ", "RAR", "J", "", "", "EXE", ""));

  setup.DescWidth = 60;
  setup.ExternalPrograms.Archivers[2].Extension = "LZH";
  EXPECT_EQ(DescriptionWidth(setup), 60);
  // LHA and LZH are each other's alternate: whichever one the archiver has, the other is returned.
  EXPECT_EQ(AlternateExtension(setup), "LHA");
}

}  // namespace
}  // namespace gorvan
