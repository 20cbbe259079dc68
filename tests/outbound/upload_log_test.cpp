/*
 * Checks that WriteUploadLog adds its lines after what upload.log already holds; a short name is
 * filled out to 13 places, a longer one is kept whole.
 */
#include "outbound/upload_log.h"

#include <gtest/gtest.h>

#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

TEST(UploadLogTest, AppendsToTheLogThatTheBbsHas) {
  const test::TempDir dir;
  dir.Write("upload.log", "old\n");
  for (const char* name : {"FILE.ZIP", "a-much-longer-name.zip"}) WriteUploadLog(dir.Root(), name, test::FixedClock());
  EXPECT_EQ(dir.Read("upload.log"),
            "old\n05-03-24 14:07:09 Upload of FILE.ZIP      by GORVAN\n"
            "05-03-24 14:07:09 Upload of a-much-longer-name.zip by GORVAN\n");
}

}  // namespace
}  // namespace gorvan
