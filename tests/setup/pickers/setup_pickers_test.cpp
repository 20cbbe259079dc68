#include "setup/pickers/setup_pickers.h"

#include "setup/pickers/day_picker.h"
#include "setup/pickers/msg_base_form.h"
#include "setup/pickers/select_file_areas.h"
#include "setup/pickers/select_file_echo.h"
#include "setup/pickers/select_groups.h"
#include "setup/screen_fixture.h"

namespace gorvan {
namespace {

using Pickers = test::ScreenFixture;
using testing::HasSubstr;

TEST_F(Pickers, OnlyDefinedAddressesCanBeChosenOrMarked) {
  station.setup.Addresses[5] = {1, 2, 3, 4};
  station.setup.Addresses[25] = {21, 1, 100, 0};
  const struct {
    int Current;
    ExtraAkaRow Extra;
    std::string_view Keys;
    int Result;
  } cases[] = {
      {5, ExtraAkaRow::Setup, "{Enter}", 5},
      {5, ExtraAkaRow::Setup, "{Right}{Enter}", 25},
      {5, ExtraAkaRow::Match, "{Home}{Right}{Enter}", -1},
      {5, ExtraAkaRow::None, "{Down}{Enter}{Esc}", 5},
      {6, ExtraAkaRow::None, "{Enter}", 0},
      {99, ExtraAkaRow::Setup, "{Left}{Enter}", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PickAkaAddress(Typing(c.Keys), c.Current, c.Extra, 0), c.Result) << c.Keys;
  EXPECT_TRUE(ui.Showed("Aka 5  1:2/3.4                Aka 25 21:1/100"));

  SeenByList akas{{0x01}};
  ui.Type("{Enter}{Down}{Enter}{Down}{Down}{Down}{Down}{Right}{Enter}");
  Expect(
      "Aka 25\xFB"
      "21:1/100");
  PickSeenByAkas(Typing("{Esc}"), akas, 0);
  EXPECT_EQ(akas.Bits, (Bytes<6>{0, 0, 0, 0x02, 0, 0}));
}

TEST_F(Pickers, AddressesStayAboveTheKeyLine) {
  station.setup.Addresses[40] = {21, 1, 140, 0};
  test::ScriptedKit tall{ScreenSize{80, 25}};
  SetupSession tallSession{tall.kit, Session().Configuration, station.log};
  const std::string bottomFrame = "\xC0" + std::string(60, '\xC4') + "\xD9";
  const struct {
    test::ScriptedKit& Ui;
    SetupSession& Session;
    int BottomRow;
    int MainRow;
    std::string_view Keys;
  } cases[] = {
      // Beside "Main", where no address stands.
      {ui, Session(), 23, 2, "{Left}{Enter}"},
      {tall, tallSession, 24, 3, "{Down}{Enter}"},
  };
  for (const auto& c : cases) {
    c.Ui.Then([&] {
          EXPECT_EQ(c.Ui.TextAt(10, c.BottomRow, 62), bottomFrame) << c.Ui.Text();
          EXPECT_THAT(c.Ui.Row(2), HasSubstr("Setup"));
          EXPECT_THAT(c.Ui.Row(c.MainRow), HasSubstr("Main"));
          EXPECT_THAT(c.Ui.Row(c.BottomRow - 1), HasSubstr("Aka 40 21:1/140"));
        })
        .Type(c.Keys);
    EXPECT_EQ(PickAkaAddress(c.Session, kNoPreferredAka, ExtraAkaRow::Setup, 0), 0) << c.BottomRow;
    c.Ui.Type("{Enter}");
    EXPECT_EQ(PickAkaAddress(c.Session, kNoPreferredAka, ExtraAkaRow::Setup, 0), kNoPreferredAka) << c.BottomRow;
  }
  EXPECT_TRUE(tall.ScriptIsUsedUp());
}

TEST_F(Pickers, ArchiversUplinksAndOriginLines) {
  station.setup.Uplinks[10].Address = test::kUplink;
  station.setup.OriginLines[19] = "The last line";
  station.setup.ExternalPrograms.NonArchiveProgram.Program = "";

  EXPECT_EQ(PickArchiver(Typing("{Enter}{Down}{Enter}"), 4, ArchiverRows::Archivers, 0), 5);
  EXPECT_EQ(PickArchiver(Typing("{Home}{Enter}"), 5, ArchiverRows::WithNone, 0), 0);
  EXPECT_EQ(PickArchiver(Typing("{End}{Enter}{Esc}"), 5, ArchiverRows::WithNoneAndProgram, 0), 5);
  Session().Setup().ExternalPrograms.NonArchiveProgram.Program = "convert";
  EXPECT_EQ(PickArchiver(Typing("{End}{Enter}"), 5, ArchiverRows::WithNoneAndProgram, 0), 11);
  EXPECT_EQ(PickUplink(Typing("{Down}{Enter}{Right}{Enter}"), 0), 11);
  EXPECT_EQ(PickOriginLine(Typing("{Down}{Enter}{End}{Enter}"), 0, 0), 20);
  EXPECT_TRUE(ui.Showed("20 The last line"));

  int column = 1;
  for (const int number : {0, 5, 12, 11}) ShowArchiverName(Session(), std::exchange(column, column + 4), 1, 7, number);
  EXPECT_EQ(ui.Row(1), "NONEZIP     EAC");
}

TEST_F(Pickers, AllExcludesSingleDays) {
  const struct {
    std::uint8_t Before;
    std::string_view Keys;
    std::uint8_t After;
    std::string_view Shown;
  } cases[] = {{128, "{Down}{Enter}{Esc}", 2, "-M-----"},
               {5, "{End}{Enter}{F10}", 128, "SMTWTFS"},
               {5, "{End}{Enter}{Enter}{F9}", 0, "-------"},
               {64, "{Enter}{Esc}", 65, "S-----S"}};
  for (const auto& c : cases) {
    RunDays days = RunDays::FromWord(c.Before);
    PickDays(Typing(c.Keys).Kit, days, 0);
    ShowDays(ui.kit, days, 1, 1, 7);
    EXPECT_EQ(days.ToWord(), c.After) << c.Keys;
    EXPECT_EQ(ui.Row(1), c.Shown);
  }
}

TEST_F(Pickers, MessageBaseForm) {
  constexpr MsgBaseFormOptions kBoth{.AllowNetmail = true, .AllowNone = true};
  const struct {
    MsgBaseType Start;
    MsgBaseFormOptions Options;
    std::string_view Keys;
    std::string_view Summary;
    std::string_view Tag;
  } cases[] = {
      {MsgBaseType::Internet, kBoth, "{Down}{Enter}a@b.org{Enter}{Esc}", "Internet, a@b.org", "TAG"},
      {MsgBaseType::Internet, kBoth, "{Enter}{Down}{Enter}{Esc}", "Netmail folder", "TAG"},
      {MsgBaseType::Internet, {.AllowNone = true}, "{Enter}{Down}{Enter}{Esc}", "", ""},
      {MsgBaseType::Squish,
       {},
       "{Down}{Enter}/msg/News{Enter}{Down}{Enter}a b{Enter}{F10}",
       "Squish, /msg/News",
       "A_B"},
      {MsgBaseType::Squish, {.Compact = true}, "{End}{Enter}/s{Enter}{Esc}", "Squish, /s", "TAG"},
      {MsgBaseType::Jam, {}, "{Down}{Enter}/j{Enter}{Up}{Enter}{Down}{Enter}{Esc}", "PCBoard, /j", "TAG"},
      {MsgBaseType::GoldBase, {}, "{Down}{Enter}501{Enter}{Enter}{Esc}", "GoldBase, 500", "TAG"},
      {MsgBaseType::EzyCom, {}, "{Down}{Enter}1024{Enter}{Esc}", "EzyCom, 1024", "TAG"},
      {MsgBaseType::WildCat, {}, "{Esc}", "Hudson, 7", "TAG"},
  };
  for (const auto& c : cases) {
    MsgAreaRec area{c.Start, 7, ShortString<60>("/old"), FileEchoTagStr("TAG")};
    EditMsgBaseArea(Typing(c.Keys), area, c.Options);
    ShowMsgBaseArea(ui.kit, area, 1, 1, 7, 40);
    EXPECT_EQ(ui.Row(1), c.Summary) << c.Keys;
    EXPECT_EQ(area.BaseName.View(), c.Tag) << c.Keys;
  }

  MsgAreaRec area{MsgBaseType::Msg, 0, station.setup.NetmailPath};
  EditMsgBaseArea(Typing("{Esc}{Enter}{Enter}/{Enter}{Esc}"), area, {});
  EXPECT_TRUE(ui.Showed("Netmail directories can not be entered"));
  EXPECT_EQ(area.BasePath.View(), "/");
}

TEST_F(Pickers, FileAreasAreListedByNumber) {
  station.AddBbsArea(4).Name = "Games";
  station.AddBbsArea(2).Name = "Tools";
  station.AddBbsArea(0).Name = "Nowhere";
  station.AddBbsArea(64001).Name = "Beyond";
  station.AddBbsArea(7).Name = "Added later";
  station.header.HighestArea = 5;

  FileAreasArray set;
  set.Set(3);
  SelectFileAreas(Typing("   {Enter}{Esc}"), set, 0);
  EXPECT_EQ(set.Bits[0], 0b1010);
  for (const auto* line : {"\xFB 2     Tools", "6     (empty)", "7     Added later"})
    EXPECT_TRUE(ui.Showed(line)) << line;
  EXPECT_FALSE(ui.Showed("8     (empty)"));
  SelectFileAreas(Typing("{F2}{Esc}"), set, 0);
  EXPECT_TRUE(set.Contains(64000));
  SelectFileAreas(Typing("{F2}{Esc}"), set, 0);
  EXPECT_FALSE(set.Contains(2));

  const ChosenFileArea games{.PathCrc = StrCrc32("C:\\AREA4\\")};
  EXPECT_EQ(SelectFileAreas(Typing("{Up}{Up} "), games, 0).Path, "C:\\AREA2\\");
  EXPECT_EQ(SelectFileAreas(Typing("{Up}{Enter}"), games, 0).Path, "");
  EXPECT_EQ(SelectFileAreas(Typing("{Enter}"), {"C:\\AREA4\\"}, 0).PathCrc, games.PathCrc);
}

TEST_F(Pickers, AnUnusableFileAreaListIsExplained) {
  FileAreasArray set;
  Session();
  station.dir.Write("system/FILEAREA.GVN", "short");
  SelectFileAreas(Typing("{Enter}"), set, 0);
  EXPECT_TRUE(ui.Showed("FILEAREA.GVN file is corrupt"));
  station.dir.Remove("system/FILEAREA.GVN");
  SelectFileAreas(Typing("{Enter}"), set, 0);
  EXPECT_TRUE(ui.Showed("FILEAREA.GVN file not found"));
}

TEST_F(Pickers, Groups) {
  station.AddGroup(3, "Software");
  station.AddGroup(4, "Network");

  GroupArray groups{4, 200};
  EXPECT_TRUE(SelectGroups(Typing(" {Enter}{Esc}"), groups, 0, "~F5~-more"));
  EXPECT_EQ(groups, (GroupArray{3, 200}));
  EXPECT_TRUE(ui.Showed("\xFB 3       Software"));
  EXPECT_TRUE(ui.Showed("F5-more Space-select"));

  EXPECT_EQ(SelectGroups(Typing("{Down}{Enter}"), 3, GroupChoice::AnyGroup, 0), 4);
  EXPECT_EQ(SelectGroups(Typing("{Down}{Enter}{Down} "), 3, GroupChoice::FreeNumber, 0), 5);
  EXPECT_EQ(SelectGroups(Typing("{Enter}"), 3, GroupChoice::FreeNumber, 0), 3);
  EXPECT_EQ(SelectGroups(Typing("{Esc}"), 3, GroupChoice::AnyGroup, 0), std::nullopt);

  station.dir.Remove("system/GRPFILE.GVN");
  EXPECT_FALSE(SelectGroups(Session(), groups, 0));
}

TEST_F(Pickers, FileEchoesAreListedDuringARunToo) {
  const std::string longTag = std::string(30, 'L') + "ONG";
  station.AddEcho("GAMES").Description = "Fun\x01!";
  station.AddEcho(longTag).Group = 12;
  Session();
  station.Open().OpenFileAreaTable();

  SelectFileEcho list(Session(), true);
  ui.Type("{Enter}{Enter}{Down}{Enter}{Enter}{Up}{Esc}");
  EXPECT_EQ(list.Choose("UNKNOWN", true), "");
  EXPECT_EQ(list.Choose("", false), "GAMES");
  EXPECT_EQ(list.Choose(longTag, false), longTag);
  EXPECT_EQ(list.Choose("GAMES", true), "GAMES");
  EXPECT_TRUE(ui.Showed("GAMES" + std::string(26, ' ') + "Fun !"));

  station.dir.Remove("system/FAREAS.IDX");
  Session().Setup().GroupOrderAreas = true;
  EXPECT_EQ(SelectFileEcho(Typing("{Enter}"), true).Choose("OLD", false), "OLD");
  EXPECT_TRUE(ui.Showed("----- <all fileechos>"));
}

}  // namespace
}  // namespace gorvan
