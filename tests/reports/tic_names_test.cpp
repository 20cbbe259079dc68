#include "reports/tic_names.h"

#include <gtest/gtest.h>

#include "shared/time/date.h"
#include "support/faults.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

TEST(TicNames, StartFromTheTimeOfDayAndCountOn) {
  const TempDir dir;
  FixedClock clock(PackFileTime({2024, 3, 5, 13, 45, 30}));
  clock.Sleep(std::chrono::milliseconds(250));
  dir.Write("6DAF1900.TIC", "taken");
  dir.Write("6DAF1902.TIC", "taken");
  TicNames names(clock);

  const NewTicFile made = names.CreateTicFile(dir.Root(), "new");
  EXPECT_TRUE(made.Status);
  EXPECT_EQ(made.Location.Text(), dir / "6DAF1901.TIC");
  EXPECT_EQ(dir.Read("6DAF1900.TIC") + dir.Read("6DAF1901.TIC"), "takennew");

  const Faults faults({.On = Call::Write});
  EXPECT_FALSE(names.CreateTicFile(dir.Root(), "lost").Status);
  EXPECT_EQ(dir.List().size(), 3U);

  clock.Set(PackFileTime({2024, 3, 5, 23, 59, 59}));
  const NewTicFile late = TicNames(clock).CreateTicFile(dir.Root(), "late");
  EXPECT_EQ(late.Location.Text(), dir / "BF7D8000.TIC");
}

}  // namespace
}  // namespace gorvan::test
