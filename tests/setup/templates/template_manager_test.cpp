/*
 * Plays keys through the template list and the preview, then checks the screens, the template
 * directory and the text handed to the viewer. The constructor describes a station with one linked
 * node and three echoes, which must happen before Typing first opens the session. Preview writes a
 * template, queues a look that picks up the viewer's file while it exists, and returns its text
 * or, after a failure, the screen with the message.
 */
#include "setup/templates/template_manager.h"

#include "setup/screen_fixture.h"
#include "setup/templates/template_preview.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct Templates : test::ScreenFixture {
  // ART comes first by name but last by group, so a test can tell the two orders apart.
  Templates() {
    station.AddNode(test::kLink).EchoPassword = "SECRET";
    station.AddEcho("ART").Group = 9;
    station.AddEcho("FUN", {test::kLink}).Group = 2;
    station.AddEcho("ZOO").Group = 2;
  }

  // What the viewer was given, or else the screen with its message.
  std::string Preview(std::string_view text, TemplateKind kind) {
    station.dir.Write("templates/T.APL", text);
    std::string shown;
    // Queued ahead of the Esc that closes the viewer or the message, because the viewer's file is
    // gone once PreviewTemplate returns.
    ui.Then([&] {
      shown = station.dir.Exists("temp/TMP.OUT") ? RemoveChar(station.dir.Read("temp/TMP.OUT"), '\r') : ui.Text();
    });
    PreviewTemplate(Typing("{Esc}"), "T", kind);
    EXPECT_FALSE(station.dir.Exists("temp/TMP.OUT"));
    return shown;
  }
};

TEST_F(Templates, ANewOneIsEditedSavedAndViewedAsEveryKind) {
  // A report can't be previewed without a file area, and the loop below goes through the report
  // too.
  station.AddBbsArea(1);
  ui.Type("{Enter}hello{Enter}To {F2}{Enter}{F10}");
  // The size counts the macro and not its value: "To " is 3, "@msgto" 6 and the line end 1,
  // together 10.
  Expect("HELLO             10");
  // The string grows from 1 by 6 characters a turn, through 1, 7, 13 and 19, so there are four
  // turns, with none to three Downs to reach a kind.
  for (std::string keys = "v"; keys.size() < 25; keys += "{Down}") {
    ui.Type(keys + "{Enter}");
    Expect("To Some sysop").Type("{Esc}");
  }
  ManageTemplates(Typing("{Ins}dropped{Enter}text{F9}{Esc}"));
  EXPECT_THAT(ui.History().back(), Not(HasSubstr("DROPPED")));
  EXPECT_THAT(station.dir.List("templates"), ElementsAre("HELLO.apl"));
}

TEST_F(Templates, EachLineStandsForItsOwnFile) {
  for (const auto* name : {"MY.APL", "my file.apl", "a.b.Apl", "TOOLONGNA.APL"}) {
    station.dir.Write(Concat("templates/", name), "x");
  }
  // Neither "../X" nor "a b" may leave a file behind, and "my" is refused because MY.APL differs
  // from it only in case.
  ui.Type("{Ins}../X{Enter}{Enter}{Ins}a b{Enter}{Enter}{Ins}my{Enter}");
  Expect("Redundant entry").Type("{Enter}");
  // e opens a.b, the first line, where y is typed and saved. Enter at the first delete question
  // keeps the file; y at the second deletes the last line's, "my file.apl". TOOLONGNA.APL is never
  // listed and so must survive.
  ManageTemplates(Typing("ey{F10}{Del}{Enter}{End}{Del}y{Esc}"));
  EXPECT_FALSE(ui.Showed("TOOLONG"));
  EXPECT_THAT(station.dir.List("templates"), ElementsAre("MY.APL", "TOOLONGNA.APL", "a.b.Apl"));
  EXPECT_EQ(station.dir.Read("templates/a.b.Apl"), "yx\n");

  const auto unwritable = test::Faults::Unwritable("templates");
  ui.Type("{Del}y");
  Expect("Unable to delete a.b.Apl").Type("{Enter}");
  // The line has to stay in the list when its file could not be deleted.
  Expect("a.b ");
  ManageTemplates(Typing("{Esc}"));
}

TEST_F(Templates, AreChosenFromTheSystemDirectoryWhenNoOtherIsSet) {
  station.setup.TemplatePath = "";
  for (const auto* name : {"system/ABC.apl", "system/LAST.APL"}) station.dir.Write(name, "x");
  // With a name passed in, the list serves as a chooser: "last" finds LAST whatever its case, and
  // Enter returns the name as listed.
  EXPECT_EQ(ManageTemplates(Typing("{Enter}"), "last", 0), "LAST");
  // AB is no match for ABC, so Enter yields an empty name. Esc, in the next call, gives back the
  // name passed in, even though GONE has no file.
  EXPECT_EQ(ManageTemplates(Typing("{Del}ev{Enter}"), "AB", 0), "");
  EXPECT_EQ(ManageTemplates(Typing("{Down}{Esc}"), "GONE", 0), "GONE");
  EXPECT_EQ(ManageTemplates(Typing("{Ins}ab{Enter}{F10}{Enter}"), "", 0), "AB");
}

TEST_F(Templates, PreviewShowsEchoesAndNodesAsTheKindAsks) {
  constexpr std::string_view kGroups = "@GROUPBEGIN\n[@GROUP\n@AREABEGIN\n@ECHOSTAT@FILEECHO @SYSTEMS\n@END\n]\n@END\n";
  // Groups are in number order, 2 before 9, and the echoes of a group by name.
  EXPECT_EQ(Preview(kGroups, TemplateKind::Notify), "[2\n+FUN 2:280/200\n*ZOO \n]\n[9\n ART \n]\n");
  // A notify template has no files to list: output ends at @FILEBEGIN, and even the y behind its
  // @END is missing.
  EXPECT_EQ(Preview("@AREABEGIN\n@FILEECHO\n@END\n@ECHOPASSWORD\n@FILEBEGIN\nx\n@END\ny\n", TemplateKind::Notify),
            "ART\nFUN\nZOO\nSECRET\n");

  constexpr std::string_view kOneFile = "@FILEBEGIN\n@FILENAME @FILEMAGIC @FILECRC <@ECHOPASSWORD>\n@END\n";
  EXPECT_EQ(Preview(kOneFile, TemplateKind::Announcement), "setup_test AWESOME 12345678 <SECRET>\n");
  // The same template as a banner leaves the password empty.
  EXPECT_EQ(Preview(kOneFile, TemplateKind::Banner), "setup_test AWESOME 12345678 <>\n");
}

TEST_F(Templates, AReportShowsListedFilesThatExist) {
  station.AddBbsArea(1);
  station.AddBbsArea(2);
  // Two entries that must not appear: a file that does not exist, and one that does but lies
  // outside the area's directory.
  std::string list = "MISSING.ZIP gone\n../../system/setup.gvn outside\n";
  for (int number = 1; number <= 30; ++number) {
    station.dir.Write(Concat(station.AreaDir(2), 'f', number, ".zip"), "four");
    list += Concat('F', number, ".ZIP a file\n");
  }
  station.dir.Write(station.AreaDir(2) + "FILES.BBS", list);

  std::string files;
  // Thirty files qualify, but the preview stops after 25. The 4 is the size of "four".
  for (int number = 1; number <= 25; ++number) files += Concat('F', number, ".ZIP 4\n");
  EXPECT_EQ(Preview("@AREABEGIN\n@FILEECHO\n@FILEBEGIN\n@FILENAME @FILESIZE\n@END\n-\n@END\n", TemplateKind::Report),
            "TESTECHO\n" + files + "-\n");
  EXPECT_THAT(Preview("@BILLBEGIN\n@FILEDESC\n@END\n@REQUESTBEGIN\n@REQUESTNAME @REQUESTERR\n@END\nend\n",
                      TemplateKind::Report),
              testing::AllOf(HasSubstr("file number 25. It has"), HasSubstr("macro.\nFILE1 File exceeds size limit\n"),
                             testing::EndsWith("FILE4 File not found\nend\n")));
}

TEST_F(Templates, APreviewThatFailsSaysWhyAndHoldsNoTable) {
  EXPECT_THAT(Preview("@AREABEGIN\n", TemplateKind::Notify), HasSubstr("The number of @end macros is incorrect"));
  EXPECT_THAT(Preview("x\n", TemplateKind::Report), HasSubstr("There are no file areas defined"));
  PreviewTemplate(Typing("{Enter}"), "NONE", TemplateKind::Banner);
  EXPECT_TRUE(ui.Showed("Unable to open template file"));

  // While the station keeps the node table loaded, the preview gives the message about nodes,
  // although the constructor has added one.
  station.Open().LoadNodeTable();
  EXPECT_THAT(Preview("x\n", TemplateKind::Banner), HasSubstr("you must define at least one node"));
  EXPECT_THAT(Preview("x\n", TemplateKind::Report), HasSubstr("you must define at least one node"));
  // Opening the station anew with the file area table changes the message to the one about file
  // areas.
  station.Open().OpenFileAreaTable();
  EXPECT_THAT(Preview("x\n", TemplateKind::Banner), HasSubstr("in the Fileecho manager"));
  station.Close();

  // An empty index file is replaced only after Close, and leads to the advice to rebuild it.
  station.dir.Write("system/FAREAS.GVN", "");
  EXPECT_THAT(Preview("@AREABEGIN\nx\n@END\n", TemplateKind::Notify), HasSubstr("Please run GSETUP INDEX"));
}

}  // namespace
}  // namespace gorvan
