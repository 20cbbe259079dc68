/*
 * Expands small templates through TemplateEngine and TemplateWriter and compares the text. Open
 * loads a template and fills the context from the fixture's file, node and echo, so a test has to
 * change those before it calls Open, Expand or Report. Expand runs through blocks once, whereas
 * Report feeds them from files. The output gathers in written, with line feeds for carriage
 * returns, until the next Open empties it.
 */
#include "reports/templates/template_writer.h"

#include <set>

#include "reports/reports_fixture.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;

struct Case {
  std::string Template;
  std::string Text;
};

class TemplateTest : public testing::Test {
 protected:
  TemplateTest() {
    file = FileEntry("GAMES", "TEST.ZIP", 1234567, "First line\rsecond line");
    // Three days and one hour before the test clock, so @FILEAGE shows 3.
    file.FileDate = kTestTime - 3 * kSecondsPerDay - 3600;
  }

  TemplateResult Open(std::string_view text) {
    station.dir.Write("templates/T.apl", text);
    const TemplateResult result = engine.OpenTemplate("T", {0, kLink, "Ann", "Bob", "News"});
    engine.Context().CurrentFile = file;
    engine.Context().Node = node;
    engine.Context().FileEcho = echo;
    written.clear();
    return result;
  }

  std::string Expand(std::string_view text) {
    EXPECT_EQ(Open(text), TemplateResult::Opened) << text;
    writer.WriteAll();
    return written;
  }

  // With `files` for every block.
  std::string Report(std::string_view text) {
    EXPECT_EQ(Open(text), TemplateResult::Opened) << text;
    while (writer.WriteUntilBlock()) {
      writer.WriteFiles(files.size(), [&](std::size_t index) { engine.Context().CurrentFile = files[index]; });
    }
    return written;
  }

  void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& each : cases) EXPECT_EQ(Expand(each.Template), each.Text) << each.Template;
  }

  Station station;
  ToBeRepRec file;
  std::vector<ToBeRepRec> files = {FileEntry("A", "A1", 1024), FileEntry("A", "A2", 3000), FileEntry("B", "B1", 5)};
  std::optional<NodeMGRrec> node;
  std::optional<FileMGRrec> echo;
  std::string written;
  TemplateEngine engine{station.Open(), station.clock};
  TemplateWriter writer{engine, [this](std::string_view piece) { written += ReplaceChar(piece, '\r', '\n'); }};
};

// Directories in a name are dropped: C:\TPL\NOTIFY opens the file in the template directory.
TEST_F(TemplateTest, FindsItsFileInAnyCaseAndOnlyInTheTemplateDirectory) {
  station.dir.Write("templates/NOTIFY.APL", "x\r\n");
  for (const char* name : {"NOTIFY", "notify.apl", "C:\\TPL\\NOTIFY", "../x/Notify"}) {
    EXPECT_EQ(engine.OpenTemplate(name, {}), TemplateResult::Opened) << name;
  }
  for (const char* name : {"", "OTHER", "NOTIFY.APL"}) {
    EXPECT_EQ(engine.OpenTemplate(name, {}), TemplateResult::NotLoaded) << name;
    // A failed open also gives up the template opened before, so nothing is left to restart or
    // read.
    EXPECT_FALSE(engine.RestartTemplate({}));
    EXPECT_FALSE(engine.NextTemplateLine());
  }
}

TEST_F(TemplateTest, RefusesEmptyAndUnbalancedTemplates) {
  EXPECT_EQ(Open(""), TemplateResult::NotLoaded);
  EXPECT_EQ(Open("@AreaBegin\n"), TemplateResult::Unbalanced);
  // Two tests opened on one line are refused even though two @END lines follow.
  EXPECT_EQ(Open("@TEST(a,=,a)@TEST(a,=,a)\n@END\n@END\n"), TemplateResult::Unbalanced);
  // A line that starts with a semicolon is a comment, so its @FILEBEGIN needs no @END.
  ExpectAll({{"; @FILEBEGIN\n", ""}, {"@TEST(a,=,a)text@END\n", "text"}, {"a\r\nb\r\n\x1A", "a\nb\n"}});
}

TEST_F(TemplateTest, IncludesOtherTemplatesButNeverOneThatIsBeingRead) {
  // Head.apl includes T.apl, which is still being read. That include is dropped, as the two would
  // otherwise include each other without end.
  station.dir.Write("parts/Head.apl", Concat("head @MSGTO\n@IncludeApl(", station.dir / "templates/t.APL)\n"));
  const std::string head = ReplaceChar(station.dir / "PARTS/HEAD.APL", '/', '\\');
  // An include replaces its whole line, so the words around the macro vanish. A template that has
  // been read to its end may be included again, hence "head Ann" twice.
  const std::string line = Concat("dropped @INCLUDEAPL('", head, "') too\n");
  EXPECT_EQ(Expand(Concat(line, "@INCLUDEAPL(missing)\n;", line, line, "end\n")), "head Ann\nhead Ann\nend\n");
}

TEST_F(TemplateTest, CutsLinesIntoPieces) {
  ASSERT_EQ(Open("Total: @TOTALFILES files\n@FILENAME @FILESIZE\n@ASSIGN(X,1)\n\n"), TemplateResult::Opened);
  std::vector<std::string> pieces;
  while (const auto piece = engine.NextTemplateLine()) pieces.push_back(*piece);
  // The last piece of a line carries the \r. @ASSIGN leaves an empty piece and no line, while a
  // blank line gives \r alone.
  EXPECT_THAT(pieces, ElementsAre("Total: ", "0 files\r", "TEST.ZIP", " ", "1,234,567\r", "", "\r"));

  // A macro name inside a value is not expanded, but @@ still becomes @ and \xFF a space.
  file.FileMagic = "@MSGTO a@@b\xFF.";
  ExpectAll({
      {"a @ b@", "a @ b@\n"},
      {"ann@@host@@@MsgTo\xFF.", "ann@host@Ann .\n"},
      {"(@FILENAME).@FILENAME.TXT", "(TEST.ZIP).TEST.ZIP.TXT\n"},
      {"@NOSUCHNAME\n@JUST(@FILENAME,L,\n@INCLUDEAPL", "@NOSUCHNAME\n@JUST(@FILENAME,L,\n@INCLUDEAPL\n"},
      {"@FILEMAGIC", "@MSGTO a@b .\n"},
  });
}

TEST_F(TemplateTest, ShowsTheFileTheMessageAndTheDate) {
  file.FileFrom = kUplink;
  file.FileOrigin = {1, 2, 3, 4};
  file.FileCrc = 0xABC;
  file.UnitCost = 0.5;
  file.UnitSize = CostUnitType{7};
  // @REQUESTNAME does not count the file, while @FILENAME does, and just once for two uses on this
  // line. @TOTALKB rounds 1,234,567 bytes down to 1,205.
  ExpectAll({
      {"@FILESIZEKB @FILECRC @FILEFROM @FILEORIGIN", "1,207 00000ABC 2:280/1 1:2/3.4\n"},
      {"@FILEDATE @FILETIME @FILEAGE", "02-03-24 13:07:09 3\n"},
      {"@FILEYEAR @FILEMONTH @FILEDAY @FILEHOUR @FILEMIN @DAYNR", "2024 3 2 13 7 5\n"},
      {"@DAY @MONTH @MONTHNR @YEAR @HOUR @MIN @DAYOFYEAR", "Tuesday March 3 2024 14 7 65\n"},
      {"@UNITCOST/@UNITSIZE @PASSTHRU", "0.50/file No\n"},
      {"@AKATOUSE @MSGTOAKA @MSGTO @MSGFROM @MSGSUBJECT", "2:280/100 2:280/200 Ann Bob News\n"},
      {"@REQUESTNAME @TOTALFILES @FILENAME @FILENAME @TOTALFILES @TOTALKB", "TEST.ZIP 0 TEST.ZIP TEST.ZIP 1 1,205\n"},
      {"[@CREDIT@SYSTEMS@BLOCKFILES@BILLSUBTOTAL@ECHOSTAT@GROUPNAME]", "[]\n"},
  });
}

TEST_F(TemplateTest, ShowsTheNodeAndTheEcho) {
  node.emplace();
  // Three or more in a row are joined, so 1, 2, 3 becomes 1..3 but 7, 8 stays as it is.
  node->AuthorizedGroups = {1, 2, 3, 5, 7, 8};
  node->FileAttachStatus = SendStatus::CrashDirect;
  node->MailStatus = SendStatus{99};
  node->SendNotify = true;
  // Counts from 1, so 8 selects Archivers[7].
  node->Compression = 8;
  station.Open().Setup().ExternalPrograms.Archivers[7].Extension = "RAR";
  station.Open().Setup().MaxConnected = 40;
  echo.emplace();
  echo->Raid = {12, 1, 1, true};
  // Of these fifty systems MaxConnected lets 40 through, which fill 20 lines of two. @LEN sees 25
  // of them: 25 addresses of 9 characters and 24 spaces make 249.
  for (std::uint16_t n = 101; n <= 150; ++n) AddExport(echo->Links, {2, 280, n, 0}, {});
  ExpectAll({
      {"@AVAILGROUPS|@FILESTAT|@MAILSTAT|@NOTIFY|@REMOTE|@COMPRESSION", "1..3,5,7,8|Crash Direct||Yes|No |RAR\n"},
      {"@RAIDLEVEL@RAIDFLAGS @LEN(@SYSTEMS)", "12.*& 249"},
  });
  const std::string systems = Expand("@JUST(@SYSTEMS,L,20)\n@OVERFLOW");
  EXPECT_EQ(std::count(systems.begin(), systems.end(), '\n'), 20);
  EXPECT_TRUE(systems.ends_with("2:280/139 2:280/140 \n")) << systems;
}

TEST_F(TemplateTest, EvaluatesFunctions) {
  // @COPY counts from 1 but @POS from 0, so .zip is at 4 in TEST.ZIP. Quotes protect commas and
  // brackets in an argument. @CENTER splits 9 fill characters into 4 on the left and 5 on the
  // right. Sums may pass 2,147,483,647, and text that is no number counts as 0.
  ExpectAll({
      {"[@JUST(@FILENAME,l,12)|@JUST(@FILENAME,R,12,.)]", "[TEST.ZIP    |....TEST.ZIP]\n"},
      {"@CENTER(@SYSOPNAME,19,*)", "****Test Sysop*****\n"},
      {"@COPY(@FILENAME,1,4)|@COPY(@FILENAME,6)|@COPY(@FILENAME,20)|@COPY(\"a,b)c\",2,3)", "TEST|ZIP||,b)\n"},
      {"@UPPERCASE(@COPY(@MSGSUBJECT,1,3)) @LOWERCASE(\"A,B\") @CAPITALIZE(@FILENAME)", "NEW a,b Test.zip\n"},
      {"@POS(@FILENAME,.zip) @POS(@FILENAME,.ARJ) @LEN(\"a b\")", "4 NIL 3"},
      {"@ASSIGN(n,0)\n@ADD(N,1)\n@ADD(@N,1)\n@N\n@ADD(N,1.5)\n@N\n@SUB(N,0.25)\n@N", "2\n21.5\n21.25\n"},
      {"@ASSIGN(N,2147483647)@ADD(N,@FILESIZE)@SUB(N,x)@N", "2148718214\n"},
      {"@ASSIGN(W,'6')@JUST(@MSGTO,R,@W)", "   Ann\n"},
  });
  // A wrong call is printed as typed and does not stop the template. Widths end at 255, so 256 is
  // refused.
  for (const std::string misuse :
       {"@JUST(@FILENAME,X,12)", "@JUST(@FILENAME,L)", "@JUST(@NOSUCH,L,5)", "@JUST(a,L,-5)", "@JUST(a,L,256)",
        "@JUST(a,L,5,.,X)", "@CENTER(a,wide)", "@ADD(X,1)", "@POS(@FILEMAGIC,a)", "@LEN(@ELSE)", "@NOSUCH(1)",
        "@OPENOUTPUT(a,CREATE)", "@SETOFLIMIT(x)"}) {
    EXPECT_EQ(Expand(misuse), misuse + "\n");
  }
}

TEST_F(TemplateTest, TestsChooseTheText) {
  // @FILESIZE is compared with 9 as text, and 1,234,567 starts with a 1. A failed outer test skips
  // its nested test and @ASSIGN, so X stays unset and prints as @X. An unknown operator is
  // printed, yet still uses up its own @END.
  ExpectAll({
      {"@TEST(@MSGTO,=,ANN)\nyes\n@ELSE\nno\n@END\nafter", "yes\nafter\n"},
      {"@TEST(@FILESIZE,<,9)\nas text\n@END", "as text\n"},
      {"@TEST(a,>,b)\n@TEST(a,=,b)\n1\n@ELSE\n2\n@END\n@ASSIGN(X,1)\n@ELSE\n@X\n@END", "@X\n"},
      {"@TEST(@FILENAME,<>,\"\")\n@END\n@TOTALFILES", "0\n"},
      {"@TEST(a,=,b)\n@FILENAME\n@END\n@FILENAME @TOTALFILES", "TEST.ZIP 2\n"},
      {"@TEST(a,=,a)\n@TEST(a,?,b)\n@END\n1\n@ELSE\n2\n@END", "@TEST(a,?,b)\n1\n"},
      {"@FILEBEGIN\nonce\n@END\n@ELSE", "once\n\n"},
  });
  EXPECT_FALSE(engine.NoMsgOutput());
  EXPECT_EQ(Expand("@TEST(a,=,b)\n@NOMSGOUTPUT\n@END"), "");
  // @NOMSGOUTPUT counts even in a branch that is not taken.
  EXPECT_TRUE(engine.NoMsgOutput());
}

TEST_F(TemplateTest, ContinuesLongTextsOnOverflowLines) {
  file.FileDesc = "one two three four\rfive\rabcdefghijklm";
  // A line with @OVERFLOW repeats, along with its other text, until the rest is used up or
  // @SETOFLIMIT is reached. At width 10 an overflow line holds nine characters, so "three four",
  // with ten, is split. @COPY applies its start to each line of the description: from 3, "five"
  // gives "ve".
  ExpectAll({
      {"@JUST(@FILEDESC,L,10)|\n> @OVERFLOW|",
       "one two   |\n> three     |\n> four      |\n> five      |\n> abcdefghi |\n> jklm      |\n"},
      {"@CENTER(@FILEDESC,20,.)\n@SETOFLIMIT(1)\n@OVERFLOW\n@OVERFLOW", ".one two three four.\n........five........\n"},
      {"@CENTER(@MSGSUBJECT,3)\n@CENTER(a bcd,4,.)\n@OVERFLOW", "New\n.a .\nbcd.\n"},
      {"@JUST(@FILEDESC,R,6,.,R)\n@SETOFLIMIT(1)\n@OVERFLOW", "one tw\n.....o\n"},
      {"@COPY(@FILEDESC,1,13)\n@OVERFLOW", "one two three\nfour\nfive\nabcdefghijklm\n"},
      {"@COPY(@FILEDESC,3,20)\n@OVERFLOW", "e two three four\nve\ncdefghijklm\n"},
      {"@JUST(@UPPERCASE(@FILEDESC),L,18)\n@SETOFLIMIT(1)\n@OVERFLOW", "ONE TWO THREE FOUR\nfive              \n"},
      {"@FILEDESC\n @OVERFLOW", "one two three four\n five\n abcdefghijklm\n"},
      {"@JUST(@FILEDESC,L,10)\n@CLEAROVERFLOW\nnot shown @OVERFLOW", "one two   \n\n"},
      {"@JUST(@FILENAME,L,5)\n@JUST(@SYSOPNAME,L,6)\n@OVERFLOW", "TEST.\nTest  \nSysop \n"},
  });
}

TEST_F(TemplateTest, LosesNothingOfTheLongestDescription) {
  file.FileDesc = std::string(2000, 'x');
  for (const char* first : {"@FILEDESC", "@JUST(@FILEDESC,L,255)", "@COPY(@FILEDESC,1,40)"}) {
    const std::string text = Expand(Concat(first, "\n@OVERFLOW"));
    // Counting the characters shows a loss at any join between the first line and its overflow
    // lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 2000) << first;
  }
}

TEST_F(TemplateTest, ALineThatRefillsTheOverflowEnds) {
  // @FILEDESC refills what @OVERFLOW has just used, so the line would repeat forever without its
  // limit of 255. The first line and "end" make up the rest of the count.
  const std::string text = Expand("@FILEDESC\n@OVERFLOW@FILEDESC\nend");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 255 + 1);
  EXPECT_TRUE(text.ends_with("end\n"));
}

TEST_F(TemplateTest, FiltersDescriptions) {
  file.FileDesc = "\x1B[1;33mBright\x1B[0m\xB0\xB0 box\rnext";
  ExpectAll({{"@FILTERANSI\n@REQUESTERR", "Bright\xB0\xB0 box\nnext\n"},
             {"@FILTERANSI@FILTERDESC@REQUESTERR", "Bright box\nnext\n"},
             {"@FILTERANSI@FILTERCR@FILEDESC", "Bright\xB0\xB0 box next\n"}});
}

TEST_F(TemplateTest, KeepsOnlyCallerVariablesOverARestart) {
  // @OWN is read before it is assigned. After the restart it is unset again, because what the
  // template itself assigned is dropped.
  ASSERT_EQ(Open("@OWN @V99 @V100 @EMPTY @ASSIGN(OWN,1)"), TemplateResult::Opened);
  engine.SetTemplateVar("EMPTY", "");
  // V99 is still taken but V100 is one too many. Setting V99 again works all the same, because it
  // replaces a value.
  for (int n = 2; n <= 100; ++n) engine.SetTemplateVar(Concat('V', n), "old");
  engine.SetTemplateVar("V99", "new");
  writer.WriteAll();
  ASSERT_TRUE(engine.RestartTemplate({}));
  writer.WriteAll();
  EXPECT_EQ(written, "@OWN new @V100 @EMPTY @OWN new @V100 @EMPTY ");
  // Opening a template, unlike restarting it, drops the caller's variables too.
  EXPECT_EQ(Expand("@V2"), "@V2\n");
}

TEST_F(TemplateTest, InsertsCookiesAndFilesUnexpanded) {
  EXPECT_EQ(Expand("a\n@COOKIE\n@INCLUDE(missing)\nb"), "a\nb\n");
  station.dir.Write("system/cookie.dat", std::string("\3\0\0\0\14\0\0\0\25\0\0\0", 12) + "@DAY\rtwo\xFFlast");
  std::set<std::string> cookies;
  // The pick varies, and forty expansions are enough in practice to meet both cookies.
  for (int i = 0; i < 40; ++i) cookies.insert(Expand("@COOKIE\nb"));
  EXPECT_THAT(cookies, ElementsAre("@DAY\ntwo\nb\n", "last\nb\n"));

  station.dir.Write("Rules.txt", "@DAY\r\n\r\n;two");
  EXPECT_EQ(Expand(Concat("@INCLUDE(", station.dir / "RULES.TXT", ")\nb")), "@DAY\n\n;two\nb\n");
}

TEST_F(TemplateTest, CopiesTextToAnOutputFile) {
  const std::string path = station.dir.Write("list.txt", "old");
  files.clear();
  // Text goes to the message and also to the open file, so 2, written while the file is closed,
  // reaches the message alone.
  EXPECT_EQ(Report(Concat("0\n@OPENOUTPUT(", path, ",rewrite)\n@MSGTO 1\n@FILEBEGIN\nno file\n@END\n@CLOSEOUTPUT\n2\n",
                          "@OPENOUTPUT(", path, ",APPEND)\n3")),
            "0\nAnn 1\n\n2\n3\n");
  // The template leaves its second output open, so it is closed before the file is read.
  engine.CloseTemplate();
  EXPECT_EQ(station.dir.Read("list.txt"), "Ann 1\r\n3\r\n");
  EXPECT_EQ(Expand(Concat("@OPENOUTPUT(", path, "/x,APPEND)")), Concat("Error opening ", path, "/x for output\n"));
}

TEST_F(TemplateTest, FeedsBlocks) {
  // An area block covers the files of one echo: A1 and A2 together, then B1. @BLOCKBYTES adds up
  // that block, 1,024 + 3,000 = 4,024, while the total of 4,029 bytes rounds down to 3 KB.
  const std::vector<Case> cases = {
      {"top\n@FILEBEGIN\n@FILENAME\n@END\n@BLOCKFILES @TOTALBYTES @TOTALKB", "top\nA1\nA2\nB1\n3 4,029 3\n"},
      {"@AREABEGIN\n<@FILEECHO\n@FILEBEGIN\n@FILENAME\n@END\n@FILEECHO> @BLOCKBYTES\n@END\n@TOTALFILES",
       "<A\nA1\nA2\nA> 4,024\n<B\nB1\nB> 5\n3\n"},
      {"@AREABEGIN\n@FILEECHO\n@END\nend", "A\nB\nend\n"},
      {"@AREABEGIN\n@FILEBEGIN\n@FILENAME\n@END\n@FILEBEGIN\nagain\n@END\n@END", "A1\nA2\nB1\n"},
      {"@FILEBEGIN\n@AREABEGIN\n@FILENAME\n@END\n-\n@END", "A1\n-\nA2\n-\nB1\n-\n"},
      {"@TEST(a,=,b)\n@FILEBEGIN\n@ELSE\nx\n@END\n@END\nend", "end\n"},
      {"@END\n@AREABEGIN\n@FILEECHO", "A\n"},
  };
  for (const Case& each : cases) EXPECT_EQ(Report(each.Template), each.Text) << each.Template;

  files.clear();
  // Without files the area block is left out whole, x and y included, and @ADD does not run.
  EXPECT_EQ(Report("@ASSIGN(N,0)\n@AREABEGIN\nx\n@FILEBEGIN\n@FILENAME@ADD(N,1)\n@END\ny\n@END\n@TOTALFILES @N"),
            "0 0\n");
}

TEST_F(TemplateTest, CutsMessagesWhereTheTemplateAsks) {
  const std::string line(99, 'x');
  ASSERT_EQ(Open(Concat("one\n@FORCEBREAK\n", line, '\n', line, "\n@ALLOWBREAK\n", line,
                        "\n@TEST(a,=,b)\n@FORCEBREAK\n@END\nend")),
            TemplateResult::Opened);
  MessageText text(1);
  TemplateWriter(engine, text).WriteAll();
  // The parts are "one", the three lines of x, and "end". @ALLOWBREAK makes no cut here, while
  // @FORCEBREAK cuts even inside a test that fails.
  ASSERT_EQ(text.PartCount(), 3U);
  EXPECT_EQ(text.ReadMsgPart(0), "one\r");
  EXPECT_EQ(text.ReadMsgPart(2), "end\r");
}

}  // namespace
}  // namespace gorvan::test
