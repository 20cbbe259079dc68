#include "config/databases/dbase.h"
#include "setup/lists/report_excludes.h"
#include "setup/lists/uplink_requests.h"
#include "setup/screen_fixture.h"
#include "support/faults.h"

namespace gorvan {
namespace {

struct SmallLists : test::ScreenFixture {
  std::string MasksAfter(std::string_view keys) {
    EditReportExcludes(Typing(keys));
    return Join(Session().Setup().ReportExcludeMasks, ",");
  }
};

TEST_F(SmallLists, ExcludeMasksEndAtTheFirstEmptyOne) {
  const std::string rest(17, ',');
  EXPECT_EQ(MasksAfter("{Enter}*.bak{Enter}{Ins}b{Enter}{Ins}c{Enter}{Ins}{Esc}{Ins}{Enter}{Esc}"), "*.BAK,B,C" + rest);
  EXPECT_EQ(MasksAfter("{Enter}x{Esc}{Esc}{Down}{Enter}{Ctrl-Y}{Enter}{Esc}"), "*.BAK,,C" + rest);
  EXPECT_EQ(MasksAfter("{Ins}{Esc}{Esc}"), "*.BAK,,C" + rest);

  for (auto& mask : Session().Setup().ReportExcludeMasks) mask = "M";
  Session().Setup().ReportExcludeMasks[19] = "LAST";
  EXPECT_THAT(MasksAfter("{Ins}{Down}{Del}{Esc}"), testing::EndsWith(",M,LAST,"));
}

TEST_F(SmallLists, TheUplinkRequestUnderTheCursorIsDeleted) {
  const Dbase dbase(Session().SystemDir());
  for (const std::string_view tag : {"FIRST", "SECOND", "THIRD"}) {
    ASSERT_TRUE(dbase.DbaseAppend(RemovedEchoDbaseRec{}));
    ASSERT_TRUE(dbase.DbaseAppend(
        UplinkDbaseRec{FileEchoTagStr(tag), test::kUplink, test::kLink, test::kTestTime, {}, 0, tag == "SECOND"}));
  }
  Session().Setup().DateFormat = DateType::Scandinavian;

  std::optional<test::Faults> unwritable;
  Expect("Conf  SECOND              2:280/200           2:280/1             24-03-05");
  ui.Then([&] {
    EXPECT_TRUE(dbase.DbaseFindFirst<UplinkDbaseRec>().DbaseDeleteCurrent());
    unwritable.emplace(test::FaultPlan{.On = test::Call::OpenForWriting});
  });
  ui.Type("{Down}{Del}");
  Expect("Unable to delete").Type("{Enter}");
  Expect("SECOND");
  ShowUplinkRequests(Typing("{Del}{Esc}"));

  auto left = dbase.DbaseFindFirst<UplinkDbaseRec>();
  EXPECT_EQ(left->Tag.View(), "THIRD");
  EXPECT_FALSE(left.DbaseFindNext());
}

}  // namespace
}  // namespace gorvan
