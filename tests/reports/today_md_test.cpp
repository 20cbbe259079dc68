#include "reports/today_md.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

TEST(TodayMd, AddsToTheCounterOfAWholeRecordOnly) {
  const TempDir dir;
  {
    const ScopedEnv unset("MD", std::nullopt);
    EXPECT_FALSE(AddToTodayMd(500));
  }
  const ScopedEnv md("MD", dir / "MD");
  EXPECT_FALSE(AddToTodayMd(500));
  dir.Write("md/today.md", "short");
  EXPECT_FALSE(AddToTodayMd(500));
  EXPECT_EQ(dir.Read("md/today.md"), "short");

  dir.Write("md/today.md", std::string("the mailer's 1\xE8\x03\0\0more", 22));
  EXPECT_TRUE(AddToTodayMd(500));
  EXPECT_EQ(dir.Read("md/today.md"), std::string("the mailer's 1\xDC\x05\0\0more", 22));
}

}  // namespace
}  // namespace gorvan::test
