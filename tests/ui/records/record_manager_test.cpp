/*
 * Runs the record manager on a data file in a temporary directory and checks the screen during the
 * run and the stored bytes after it. Store writes the starting records, Expect queues keys
 * followed by a look at the screen, and Run queues the last keys, starts the manager and demands
 * that the script be used up. The checks queued by Expect therefore happen inside Run, and a test
 * that never called it would check nothing on the screen.
 */
#include "ui/records/record_manager.h"

#include <gmock/gmock.h>

#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

// Records go to and from FRUIT.DAT as the raw bytes of this struct, so the order and size of its
// members are the file's layout.
struct Fruit {
  ShortString<10> Name;
  std::int8_t Taste = 0;
  Le<std::uint16_t> Stock;
  Le<std::int32_t> Sold;
  Le<double> Price;
  char Grade = 0;
  Boolean Ripe;
};

constexpr RecordSlice kName{SortType::Str, offsetof(Fruit, Name), sizeof(Fruit::Name)};
constexpr RecordSlice kStock{SortType::Wrd, offsetof(Fruit, Stock), sizeof(Fruit::Stock)};

class RecordManagerTest : public testing::Test {
 protected:
  RecordManagerTest() {
    manager.AddKeySegment(kName, "name");
    manager.AddKeySegment(kStock, "stock");
    manager.AddColumn({kName, 8, "Name"});
    // A negative width sets the column flush right. In the browse list "apple" is padded to 8
    // cells, a gap of 2 follows, and 10 is set right in 5 cells, which puts eight blanks between
    // the two.
    manager.AddColumn({kStock, -5, "Stock"});
    AddField(SortType::Str, offsetof(Fruit, Name), 10);
    AddField(SortType::Int, offsetof(Fruit, Taste), 100);
    manager.Field(2).Lowest = -100;
    AddField(SortType::Wrd, offsetof(Fruit, Stock), 60000);
    AddField(SortType::Long, offsetof(Fruit, Sold), 9999999);
    AddField(SortType::Rel, offsetof(Fruit, Price), 1000);
    AddField(SortType::Chrs, offsetof(Fruit, Grade), 1);
    AddField(SortType::Bol, offsetof(Fruit, Ripe), 1);
  }

  void AddField(SortType kind, std::size_t offset, int size) {
    const int row = manager.ItemCount() + 1;
    manager.AddItem(2, row, Concat("Field", row));
    manager.AddField(kind, 10, row, offset, size);
  }

  // The stock of each is ten times its place.
  void Store(const std::vector<std::string_view>& names) const {
    std::vector<Fruit> fruits;
    fruits.reserve(names.size());
    for (const std::string_view name : names) fruits.push_back({ShortString<10>(name), 0, 10 * (fruits.size() + 1)});
    // The index is left out on purpose here: opening the pair builds a missing one from the data.
    dir.Write("FRUIT.DAT", BytesOfAll(fruits));
  }
  // The number is the place in the file, counted from 0, and not the place in key order that the
  // screen shows as 1/3.
  Fruit Stored(std::size_t number) const { return RecordFrom<Fruit>(dir.Read("FRUIT.DAT"), number * sizeof(Fruit)); }

  void Expect(std::string_view keys, const std::string& text) {
    // The callback runs later, inside Run, so the text is captured as a copy. The keys are only a
    // view, so their characters must live until then, as string literals do.
    ui.Type(keys).Then([this, keys, text] { EXPECT_THAT(ui.Text(), testing::HasSubstr(text)) << keys; });
  }
  void Run(std::string_view lastKeys) {
    ui.Type(lastKeys);
    manager.Run();
    EXPECT_TRUE(ui.ScriptIsUsedUp());
  }

  test::TempDir dir;
  test::ScriptedKit ui;
  // Declared last because it is built from dir and ui.kit; it is also destroyed before them.
  ManagerOBJ manager{ui.kit, dir.Root(), "FRUIT", sizeof(Fruit), {10, 2, 70, 11}, "Fruit"};
};

TEST_F(RecordManagerTest, AnEmptyPairAsksForARecordAndIsErased) {
  Expect("", "Would you like to add one?");
  Expect("y{Enter}fig{Enter}", "Adding new entry 1/1");
  Expect("{F9}", "There are currently no entries");
  Run("n");
  EXPECT_THAT(dir.List(), testing::IsEmpty());
}

TEST_F(RecordManagerTest, EditsEveryKindOfField) {
  Expect("y{Enter}fig{Enter}{Down}{Enter}-5{Enter}{Down}{Enter}50000{Enter}{Down}{Enter}70000{Enter}", "Field2  -5 ");
  Expect("{Down}{Enter}2.5{Enter}{Down}{Enter}B{Enter}{Down}{Enter}{Up}{Enter}C{Esc}{Esc}{F10}", "Field5  2.50");
  Run("{F10}");
  const Fruit wanted{ShortString<10>("fig"), -5, 50000, 70000, 2.5, 'B', true};
  EXPECT_EQ(dir.Read("FRUIT.DAT"), BytesOf(wanted));
}

TEST_F(RecordManagerTest, TheFormIsLeftAsTheOperatorAnswers) {
  Store({"apple", "pear"});
  manager.MaxRecords = 3;
  // The result is the number of the field at fault, or 0 to accept. For "bad" the form moves to
  // Field7, where the next Enter flips Ripe to Yes.
  manager.SetCheckFields(OnRecord<Fruit>([](Fruit& fruit) { return fruit.Name == "bad" ? 7 : 0; }));
  int accepted = 0;
  manager.AfterEdit = [&](std::string&) { ++accepted; };

  Expect("{Enter}{Enter}{Esc}{Esc}", " 1/2 \xC4");
  Expect("{Enter}{Enter}plum{Enter}{Esc}", "Save changes?");
  Expect("{Esc}", "Editing entry 1/2");
  Expect("{Esc}n", "Field1  apple");
  // The name alone makes it a duplicate: the edited record has stock 10 and the stored pear has
  // 20.
  Expect("{Enter}{Enter}pear{Enter}{F10}", "Duplicate entry");
  Expect("{Enter}{Enter}bad{Enter}{F10}{Enter}", "Field7  Yes");
  Expect("{Home}{Enter}plum{Enter}{Esc}y", " 2/2 \xC4");
  Expect("{F6}{Enter}cherry{Enter}{F10}", " 1/3 \xC4");
  Expect("{Ins}", "You can not enter more than 3 entries");
  Run("{Enter}{Esc}");
  EXPECT_EQ(Concat(Stored(0).Name, Stored(1).Name, Stored(2).Name), "plumpearcherry");
  // F6 starts the new entry as a copy of the current one, so cherry has the Ripe that was set on
  // the record now called plum.
  EXPECT_TRUE(Stored(2).Ripe);
  // Just two edits, plum and cherry, are saved, so the hook also runs for one that is not.
  EXPECT_EQ(accepted, 3);
}

TEST_F(RecordManagerTest, AFailedSaveKeepsTheFormOpenWithItsEdits) {
  Store({"apple"});
  std::optional<test::Faults> faults;
  int saved = 0;
  manager.AfterSave = [&](std::string&) { ++saved; };
  // The fault is armed from within the script, after the pair is open and the name is typed, so
  // that it strikes the save. It fails one write, and the second F10 gets through.
  ui.Type("{Ins}{Enter}fig{Enter}").Then([&] { faults.emplace(test::FaultPlan{.On = test::Call::Write}); });
  Expect("{F10}", "Unable to write FRUIT.DAT");
  ui.Then([&] { EXPECT_EQ(dir.Read("FRUIT.DAT").size(), sizeof(Fruit)); });
  Run("{Enter}{F10}{Esc}");
  EXPECT_EQ(Stored(1).Name.Str(), "fig");
  EXPECT_EQ(saved, 1);
}

TEST_F(RecordManagerTest, DeletingZeroesTheKeyDownToTheLastRecord) {
  Store({"apple", "fig", "pear"});
  bool allowed = false;
  // Refuses on the first call and agrees from then on, so the opening keys leave all three records
  // in place and the three deletions come after them.
  manager.CanDelete = [&](std::string&) { return std::exchange(allowed, true); };
  Expect("{End}{Right}{Del}{Enter}{Del}y", " 3/3 ");
  Expect("{Del}y", "Field1  fig");
  Expect("{Home}{Left}{Del}y{Del}y", "There are currently no entries");
  Run("y{Enter}fig{Enter}{Down}{Down}{Enter}20{Enter}{F10}{Esc}");
  // Deleted records stay in the file as zeros. Name and stock, the only values Store gave them,
  // both belong to the key, so nothing else remains. The new fig is appended as record 3 and does
  // not take a dead place.
  EXPECT_EQ(dir.Read("FRUIT.DAT").substr(0, 3 * sizeof(Fruit)), std::string(3 * sizeof(Fruit), '\0'));
  EXPECT_EQ(Stored(3).Name.Str(), "fig");
}

TEST_F(RecordManagerTest, SearchingFindsTheBestMatchAndStepsThroughEqualOnes) {
  Store({"apple", "grape", "peach", "pear", "pearl"});
  // An exact match wins over a longer name, so PEAR stops at pear and not at pearl. Repeating
  // "pea" moves on to pearl and then round to peach, and "rap" is found in the middle of grape.
  Expect("PEAR", "Enter name to search for: PEAR");
  Expect("{Enter}", "Field1  pear ");
  Expect("{F4}pea{Enter}", "Field1  pearl");
  Expect("{F4}pea{Enter}", "Field1  peach");
  Expect("{F4}rap{Enter}", "Field1  grape");
  Expect("{F4}{Esc}", "Field1  grape");
  Expect("zz{Enter}", "Field1  apple");
  ui.Then([&] { manager.FindSegment = 2; });
  Expect("x40{Enter}", "Field1  pear ");
  // With the search prompt off, a letter jumps straight to the next name that begins with it: P
  // goes from pear to pearl, then p wraps round to peach, and x changes nothing.
  ui.Then([&] { manager.FindSegment = 1, manager.FindEnabled = false; });
  Expect("P", "Field1  pearl");
  Expect("px", "Field1  peach");
  Run("{F9}");
}

TEST_F(RecordManagerTest, TheBrowseListFollowsEveryChange) {
  Store({"apple", "fig", "pear"});
  const auto expectLines = [&](const std::vector<std::string>& lines) {
    ui.Type("{F5}").Then([this, lines] {
      for (const std::string& line : lines) EXPECT_THAT(ui.Text(), testing::HasSubstr(line));
      EXPECT_FALSE(ui.Shows(Concat("   ", lines.size() + 1, "  ")));
    });
  };
  expectLines({"1  apple        10", "2  fig          20", "3  pear         30"});
  Expect("{Down}{Enter}", "Field1  fig");
  ui.Type("{Enter}{Enter}quince{Enter}{F10}{Ins}{Enter}acorn{Enter}{F10}{Right}{Del}y");
  expectLines({"1  acorn         0", "2  pear         30", "3  quince       20"});
  Expect("{End}{Esc}", "Field1  pear");

  ui.Then([&] { manager.ListFilter = OnRecord<Fruit>([](Fruit& fruit) { return fruit.Name != "acorn"; }); });
  expectLines({"1  pear", "2  quince"});
  Expect("{Down}{Enter}", "Field1  quince");
  Run("{Esc}");
}

TEST_F(RecordManagerTest, AGlobalEditStartsFromThePreselectionAndNeedsAYes) {
  Store({"apple", "fig", "pear"});
  int rounds = 0;
  int done = 0;
  manager.SetGlobalHooks(
      OnRecord<Fruit>([](Fruit& fruit) { return ++fruit.Stock > 0; }), [&] { return ++rounds <= 3; }, [&] { ++done; });
  manager.PreselectOk = [] { return true; };
  // The name leads the key and starts with its length byte, hence the 3 before fig.
  manager.Preselect = [](std::string& key) { return key.starts_with("\3fig"); };
  Run("{F2}{Down} {Esc}"
      "{Enter}n"
      "{End} {Esc}y"
      "{Esc}");
  // The preselection marks fig and the operator marks pear, so their stocks rise from 20 and 30 to
  // 21 and 31 while apple keeps 10. Each rises just once, so a round that is not answered with Yes
  // changes nothing.
  EXPECT_EQ(Concat(Stored(0).Stock, Stored(1).Stock, Stored(2).Stock), "102131");
  EXPECT_EQ(done, 1);
}

TEST_F(RecordManagerTest, HotKeysWorkInTheirOwnPlace) {
  Store({"apple"});
  const auto addKey = [&](Key key, bool inView, void (*change)(Fruit&)) {
    const auto handler = [this, change](int, int, Colour) { OnRecord<Fruit>(change)(manager.HandlerData()); };
    manager.AddKey({.Trigger = key, .Handler = handler, .InRecordView = inView});
  };
  addKey(Key::F7, true, [](Fruit& fruit) { ++fruit.Taste; });
  addKey(Key::F8, false, [](Fruit& fruit) { ++fruit.Sold; });
  // F7 counts in the record view but not in the form, and F8 the other way round. One of the two
  // F7 presses and two of the three F8 presses take effect, which gives "1/2".
  Run("{F7}{F8}{Enter}{F7}{F8}{F8}{F10}{Esc}");
  EXPECT_EQ(Concat(Stored(0).Taste, '/', Stored(0).Sold), "1/2");
}

TEST_F(RecordManagerTest, EditsTheRecordWithTheDefaultKeyThroughAnExternalEditor) {
  Store({"apple", "fig"});
  manager.StartMode = ManagerStart::EditDefault;
  manager.SetDefaultRecord(BytesOf(Fruit{ShortString<10>("fig"), 0, 20}));
  manager.ExternalEdit = OnRecord<Fruit>([](Fruit& fruit, std::size_t number, std::size_t count, bool addNew) {
    // The number counts from 1: fig is entry 2 of 2, so 10 * 2 + 2 stores 22.
    fruit.Sold = static_cast<int>(10 * number + count);
    return !addNew;
  });
  Run("");
  EXPECT_EQ(Stored(1).Sold, 22);
}

TEST_F(RecordManagerTest, DoesNotEditAnotherRecordInPlaceOfAMissingOne) {
  Store({"apple", "figs"});
  manager.StartMode = ManagerStart::EditDefault;
  // The stock of 20 equals that of "figs", so the two keys differ in the name alone and a search
  // for the nearest key could take the wrong record.
  manager.SetDefaultRecord(BytesOf(Fruit{ShortString<10>("fig"), 0, 20}));
  Expect("", "Unable to find entry");
  Run("{Enter}");
}

}  // namespace
}  // namespace gorvan
