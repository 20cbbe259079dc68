#include "setup/program/load_setup.h"

#include "config/setup_defaults.h"
#include "setup/program/colour_scheme.h"
#include "setup/program/install_bbs.h"
#include "setup/program/setup_main.h"
#include "setup/screen_fixture.h"
#include "support/faults.h"
#include "support/scoped_env.h"

namespace gorvan {
namespace {

struct SetupRecord : test::ScreenFixture {
  std::optional<GORVANcfg> Load(std::string_view keys, const LoadSetupOptions& options = {}) {
    ui.Type(keys);
    return LoadSetup(ui.kit, station.clock, dir.Root(), options);
  }

  test::TempDir dir;
};

TEST_F(SetupRecord, IsCreatedOnlyWhenWanted) {
  EXPECT_FALSE(Load("", {.MayCreate = false}));
  EXPECT_FALSE(ui.Showed("File not found"));
  EXPECT_FALSE(Load("n"));
  EXPECT_TRUE(dir.List().empty());

  EXPECT_TRUE(Load("{Enter}"));
  const std::string stored = dir.Read("setup.gvn");
  const Bytes<39> scheme{38, 11,  1, 30,  113, 7, 3,  3,  7,  14,  14, 2,  0, 0,  0,  112, 30, 16, 112, 0,
                         33, 177, 7, 113, 112, 1, 63, 63, 48, 112, 11, 63, 7, 15, 15, 12,  14, 3,  11};
  EXPECT_EQ(stored.substr(15795, 39), BytesOf(scheme));
  EXPECT_EQ(stored.substr(14887, 3), "\1\1\1");
}

TEST_F(SetupRecord, IsStampedSilentlyAndUpgradedAloud) {
  GORVANcfg setup = DefaultSetup();
  setup.MaxConnected = 0;
  dir.Write("SETUP.GVN", BytesOf(setup));
  {
    const test::Faults changes({.Nth = 0});
    EXPECT_EQ(Load("")->MaxConnected, 255);
    EXPECT_EQ(changes.Count(), 0);
  }

  setup.WriterRelease = 7;
  dir.Write("SETUP.GVN", BytesOf(setup));
  EXPECT_TRUE(Load(""));
  EXPECT_EQ(dir.Read("SETUP.GVN")[9443], 8);

  setup.Version = 17;
  dir.Write("SETUP.GVN", BytesOf(setup));
  EXPECT_TRUE(Load("", {.AnnounceUpgrade = false}));
  EXPECT_FALSE(ui.Showed("updated to new version level"));
  EXPECT_EQ(dir.Read("SETUP.GVN")[0], 18);

  dir.Write("SETUP.GVN", BytesOf(setup));
  {
    const auto unwritable = test::Faults::Unwritable(dir.Root());
    EXPECT_TRUE(Load("{Enter}"));
    EXPECT_TRUE(ui.Showed("Unable to save"));
    EXPECT_FALSE(ui.Showed("updated to new version level"));
  }
  EXPECT_TRUE(Load("{Enter}"));
  EXPECT_TRUE(ui.Showed("setup.gvn file updated to new version level"));
  EXPECT_EQ(dir.Read("SETUP.GVN")[0], 18);
  EXPECT_THAT(dir.List(), testing::ElementsAre("SETUP.GVN"));
}

TEST_F(SetupRecord, ThatCannotBeUsedIsLeftAlone) {
  for (const auto& [bytes, message] : {std::pair{std::string(100, '\x12'), "file corrupt or incorrect format."},
                                       {std::string(17884, '\x13'), "made with a newer version of GORVAN"}}) {
    dir.Write("setup.gvn", bytes);
    EXPECT_FALSE(Load("{Esc}"));
    EXPECT_TRUE(ui.Showed(message));
    EXPECT_TRUE(dir.Read("setup.gvn") == bytes);
  }
}

TEST_F(SetupRecord, IsSavedWithTheCountersOfARunMadeMeanwhile) {
  GORVANcfg edited = *Load("y");
  GORVANcfg afterRun = edited;
  afterRun.InvoiceNumber = 41;
  afterRun.Internet.NextSerial = 42;
  dir.Write("setup.gvn", BytesOf(afterRun));

  edited.ReportExcludeMasks[0] = afterRun.ReportExcludeMasks[0] = "*.TMP";
  EXPECT_TRUE(SaveSetup(ui.kit, station.clock, dir.Root(), edited));
  EXPECT_TRUE(dir.Read("setup.gvn") == BytesOf(afterRun));
}

TEST_F(SetupRecord, KeepsTheTimeItWasFirstStored) {
  const test::ScopedEnv tz("TZ", "UTC0");
  const auto stampIn = [this] { return dir.Read("setup.gvn").substr(15456, 4); };
  station.clock.Set(1709649020);  // 2024-03-05 14:30:20
  dir.Write("setup.gvn", BytesOf(DefaultSetup()));
  GORVANcfg loaded = *Load("");
  EXPECT_EQ(stampIn(), std::string(4, '\0'));

  ASSERT_TRUE(SaveSetup(ui.kit, station.clock, dir.Root(), loaded));
  EXPECT_EQ(stampIn(), "\xCA\x73\x65\x58");
  station.clock.AdvanceDays(3);
  ASSERT_TRUE(SaveSetup(ui.kit, station.clock, dir.Root(), loaded));
  EXPECT_EQ(stampIn(), "\xCA\x73\x65\x58");

  dir.Remove("setup.gvn");
  EXPECT_EQ(Load("y")->CreatedStamp, 0x5868'73CA);
  EXPECT_EQ(stampIn(), "\xCA\x73\x68\x58");
}

TEST_F(SetupRecord, AFailedSaveIsTriedAgainWhenTheProgramEnds) {
  dir.Write("setup.gvn", BytesOf(DefaultSetup()));
  for (const bool diskStaysFull : {true, false}) {
    const test::Faults full({.On = test::Call::Write, .AndAllLater = diskStaysFull});
    ui.Type("{Down}{Down}{Down}{Enter}{Enter}x{Enter}{Esc}");
    Expect("Unable to save").Type(diskStaysFull ? "{Enter}{Esc}{Enter}" : "{Enter}{Esc}");
    EXPECT_EQ(SetupMain(ui, station.clock, dir.Root()), !diskStaysFull);
    EXPECT_EQ(dir.Read("setup.gvn")[14614], diskStaysFull ? '\0' : 'X');
  }
}

TEST_F(SetupRecord, ColoursComeFromItsSchemeAsFarAsThatGoes) {
  std::string scheme;
  for (char position = 1; position <= 35; ++position) scheme += position;
  station.setup.ScreenColours = scheme;
  ApplyColourScheme(Session());

  const KitColours& colours = ui.kit.Colours();
  EXPECT_EQ(BytesOf(colours.Window), "\1\2\3\4\5\6\x08\x09\x0A");
  EXPECT_EQ(Concat(BytesOf(colours.Message), BytesOf(colours.Edit)), "\x0F\x10\x11\x12\x14\6");
  EXPECT_EQ(Concat(BytesOf(colours.Viewer), BytesOf(Session().EditorColour)), "\x1A\x1B\x1C\x1D\x1E\x1F\x20\x21");
  EXPECT_EQ(BytesOf(Session().LinkColour), "\x22\x23\x0E\x03\x0B");
  EXPECT_EQ(ui.Image().At(40, 12), (ScreenCell{21, 22}));
  EXPECT_THAT(ui.Row(2), testing::HasSubstr(" for DOS setup program"));

  test::ScriptedKit monochrome({}, false);
  ApplyColourScheme(monochrome.kit, scheme);
  EXPECT_EQ(monochrome.kit.Colours().Window.HighlightColour, 112);
  EXPECT_EQ(monochrome.Image().At(40, 12), (ScreenCell{'\xB1', 7}));
}

TEST_F(SetupRecord, InstallationHandsTypeAndPathToTalik) {
  const std::string bbs = dir.MakeDir("a&b");
  dir.WriteScript("talik", Concat("printf '%s|' \"$@\" >", dir / "called"));
  InstallBBSType(Typing("{Esc}"), dir.Root());
  InstallBBSType(Typing("{Enter}{Esc}"), dir.Root());
  InstallBBSType(Typing("Other{Enter}{Enter}{Enter}"), dir.Root());
  EXPECT_TRUE(ui.Showed("an unsupported BBS"));
  EXPECT_FALSE(dir.Exists("called"));

  InstallBBSType(Typing(Concat("PCB{Enter}{Enter}", bbs, "{Enter}")), dir.Root());
  EXPECT_EQ(dir.Read("called"), Concat("8|", bbs, '|'));
  EXPECT_EQ(ui.TimesLent(), 1);

  dir.Remove("talik");
  InstallBBSType(Typing("{Enter}/{Enter}{Enter}"), dir.Root());
  EXPECT_TRUE(ui.Showed("Unable to create/update FILEAREA.GVN file."));
}

}  // namespace
}  // namespace gorvan
