/*
 * Feeds rule files to a path translator and checks the paths that come out. A path passes at most
 * one rule, its separators become forward slashes whether or not a rule matched, and the system
 * path is put in before the rules are applied.
 */
#include "config/gvn_ftrans.h"

#include <gmock/gmock.h>

#include "support/temp_dir.h"

namespace gorvan {
namespace {

TEST(PathTranslator, AppliesTheFirstMatchingRule) {
  test::TempDir dir;
  const std::string longDirectory = "/" + std::string(300, 'x') + "/";
  dir.Write("FTRANS.CFG",
            "  #H: /comment/\r\n;S: /comment/\r\n \t\r\nW:\\\r\n\"\" /empty/\r\nE: \"\"\r\n"
            "\"C:\\My Files\\\" /home/files/\r\n"
            "C:\\\t/mnt/c/ further words\n"
            "C:\\FIDO\\ /fido/\n"
            "/mnt/ /twice/\n"
            "L:\\ " +
                longDirectory +
                "\n"
                "d:/bbs \"\\srv\\my bbs");
  const PathTranslator translator(dir.Root());

  const std::pair<std::string, std::string> cases[] = {
      {R"(c:\my files\in\)", "/home/files/in/"},
      {R"(C:\FIDO\IN\)", "/mnt/c/FIDO/IN/"},
      {"C:/FIDO/IN/", "/mnt/c/FIDO/IN/"},
      {R"(D:\BBS\Files)", "/srv/my bbs/Files"},
      {R"(L:\a)", longDirectory + "a"},
      {"C:", "C:"},
      {R"(W:\a)", "W:/a"},
      {R"(E:\a)", "E:/a"},
      {"#H:", "#H:"},
      {";S:", ";S:"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(translator.TranslatePath(path), expected);
}

TEST(PathTranslator, EachLoadReplacesTheRules) {
  test::TempDir dir;
  dir.Write("a/ftrans.cfg", "C: /c\n");
  dir.Write("b/ftrans.cfg", "");
  PathTranslator translator;
  // An empty file and a missing one both clear the rules of the load before.
  for (const std::string other : {"b", "missing"}) {
    translator.LoadFtransRules(dir / "a");
    EXPECT_EQ(translator.TranslatePath("C:\\in"), "/c/in");
    translator.LoadFtransRules(dir / other);
    EXPECT_EQ(translator.TranslatePath("C:\\in"), "C:/in");
  }
}

TEST(PathTranslator, ExpandsTheSystemPathOnceBeforeTranslating) {
  test::TempDir dir;
  dir.Write("ftrans.cfg", "C:\\ /mnt/c/\n");
  EXPECT_EQ(PathTranslator().ExpandSystemPath("{SYSTEM_PATH}in\\"), "{SYSTEM_PATH}in/");

  PathTranslator translator(dir.Root());
  EXPECT_EQ(translator.ExpandSystemPath("{system_path}in\\"), dir.Root() + "in/");
  translator.SetSystemPath("C:\\GV");
  // The missing separator after GV is added, and only the placeholder at the start is replaced.
  EXPECT_EQ(translator.ExpandSystemPath("{SYSTEM_PATH}a/{SYSTEM_PATH}"), "/mnt/c/GV/a/{SYSTEM_PATH}");
}

}  // namespace
}  // namespace gorvan
