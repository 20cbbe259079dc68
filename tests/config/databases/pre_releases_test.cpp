/*
 * Checks the list of files that wait for their release date. AddPreRelease copies an arrived file
 * and its TIC into the queue directory and stores an entry in RELEASE.GVN. Entries are loaded,
 * marked as deleted through Entries, and written back with SavePreReleases. The tests look at the
 * stored bytes and at both directories, since an add or save that fails must leave the list, the
 * queue and the arrivals as they were.
 */
#include "config/databases/pre_releases.h"

#include <gmock/gmock.h>

#include "config/databases/pending_tic_files.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/recording_log.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using testing::ElementsAre;

// 2024-03-05 00:00 at one hour east of UTC.
constexpr std::int32_t kToday = 1709593200;

class PreReleasesTest : public testing::Test {
 protected:
  PreReleaseArrival Arrive(const std::string& file, const std::string& tic, std::int32_t time = kToday + 1) {
    dir.Write("in/" + file, "data");
    dir.Write("in/" + tic, "File " + file);
    return {dir / ("in/" + file), dir / ("in/" + tic), "ECHO", time};
  }
  std::string WaitingFiles() {
    std::string names;
    // Reads through an object of its own, so the names are those in the file and not those that
    // the tested list holds in memory.
    PreReleases stored(dir.Root(), queue, recording.log, 1);
    for (const PreReleaseRecord& entry : stored.Entries()) names += Concat(entry.FileName, ' ');
    return names;
  }

  test::TempDir dir;
  std::string queue = dir.MakeDir("queue");
  test::RecordingLog recording;
  // Stands last because members are initialised in the order they are declared, and this one uses
  // the three above.
  PreReleases list{dir.Root(), queue, recording.log, 1};
};

TEST_F(PreReleasesTest, AnEntryAddedWhileAnotherIsReleasedRemains) {
  ASSERT_TRUE(list.AddPreRelease(Arrive("OLD.ZIP", "1.TIC")));
  ASSERT_TRUE(list.LoadPreReleases());
  // The reference is used again after the next add, so adding must not move the entries already in
  // memory.
  PreReleaseRecord& old = list.Entries().front();
  PreReleaseArrival arrival = Arrive("NEW.ZIP", "2.TIC");
  arrival.Cost = 1.5;
  ASSERT_TRUE(list.AddPreRelease(arrival));
  old.Deleted = true;
  ASSERT_TRUE(list.SavePreReleases());
  // Saving a second time must change nothing, although the deleted entry is already gone.
  ASSERT_TRUE(list.SavePreReleases());

  // One record of 315 bytes: texts with a leading length byte at 0, 256 and 297, and the time at
  // 310, low byte first, here kToday + 1. The literal \0052.TIC is the octal length 5 followed by
  // 2.TIC.
  std::string expected(315, '\0');
  expected.replace(0, 8, "\7NEW.ZIP").replace(256, 5, "\4ECHO").replace(297, 6, "\0052.TIC");
  expected.replace(310, 4, "\x71\x52\xE6\x65");
  EXPECT_EQ(dir.Read("RELEASE.GVN"), expected);
  EXPECT_EQ(dir.Read("in/2.TIC"), "File NEW.ZIP");
  EXPECT_EQ(dir.Read("queue/NEW.ZIP"), "data");
  // Still there although its entry has been dropped, as saving the list does not remove files from
  // the queue.
  EXPECT_EQ(dir.Read("queue/1.TIC"), "File OLD.ZIP");
  // The cost of 1.5 is written as 150.00, on a line of its own even though the arrived TIC ends
  // without a line break. The arrived TIC itself is not touched.
  EXPECT_EQ(dir.Read("queue/2.TIC"), "File NEW.ZIP\nCost 150.00\n");
}

TEST_F(PreReleasesTest, TimeMovesInWholeDaysAndOverdueEntriesGo) {
  EXPECT_TRUE(list.TimeReached(kToday));
  EXPECT_FALSE(list.TimeReached(kToday + 1));
  // 172800 seconds are two days, counted back from midnight. An entry of exactly that age stays,
  // and one that is a second older goes with the next save.
  ASSERT_TRUE(list.AddPreRelease(Arrive("KEPT", "1.TIC", kToday - 172800)));
  ASSERT_TRUE(list.AddPreRelease(Arrive("STALE", "2.TIC", kToday - 172801)));
  ASSERT_TRUE(list.SavePreReleases());
  EXPECT_EQ(WaitingFiles(), "KEPT ");
}

TEST_F(PreReleasesTest, ATicWhoseNameIsTooLongOrTakenGetsAnother) {
  const char* const tics[] = {"a very long name.tic", "a very long name.tic", "same.tic", "SAME.TIC"};
  // Taking the loop variable by reference gives its index in the array, so the files are F0 to F3.
  // Each TIC holds the name of its file, which shows below whether a later TIC has overwritten an
  // earlier one in the queue.
  for (const char* const& tic : tics) ASSERT_TRUE(list.AddPreRelease(Arrive(Concat("F", &tic - tics), tic)));
  ASSERT_EQ(list.Entries().size(), 4U);
  for (const PreReleaseRecord& entry : list.Entries()) {
    EXPECT_EQ(dir.Read(Concat("queue/", entry.TicName)), Concat("File ", entry.FileName));
  }
}

TEST_F(PreReleasesTest, ARefusedAddLeavesNothingInTheQueue) {
  const PreReleaseArrival good = Arrive("A.ZIP", "A.TIC");
  // Takes away first the file and then the TIC. When the second copy fails, the first must not
  // stay behind in the queue.
  for (const auto field : {&PreReleaseArrival::File, &PreReleaseArrival::Tic}) {
    PreReleaseArrival bad = good;
    bad.*field = dir / "in/GONE";
    EXPECT_FALSE(list.AddPreRelease(bad));
  }
  {
    const auto faults = test::Faults::Unwritable("RELEASE.GVN");
    EXPECT_FALSE(list.AddPreRelease(good));
  }
  EXPECT_EQ(WaitingFiles(), "");

  // 1100 records are more than the list takes. It holds the first 1024 and refuses the new entry
  // with a message.
  dir.Write("RELEASE.GVN", std::string(1100 * 315, '\0'));
  EXPECT_FALSE(list.AddPreRelease(good));
  EXPECT_EQ(recording.shown, "Msg  PreRelease database full\n");
  EXPECT_EQ(list.Entries().size(), 1024U);
  EXPECT_THAT(dir.List("in"), ElementsAre("A.TIC", "A.ZIP"));
  EXPECT_THAT(dir.List("queue"), ElementsAre());
}

TEST_F(PreReleasesTest, AListThatCannotBeReadOrWrittenStaysAsItIs) {
  ASSERT_TRUE(list.AddPreRelease(Arrive("A.ZIP", "A.TIC")));
  for (const test::Call call : {test::Call::OpenForReading, test::Call::Write, test::Call::Rename}) {
    {
      const test::Faults faults({.On = call, .AndAllLater = true, .Error = EACCES});
      EXPECT_EQ(list.LoadPreReleases(), call != test::Call::OpenForReading);
      // The save must fail after a failed load as well, or an empty list would replace the stored
      // one.
      EXPECT_FALSE(list.SavePreReleases());
    }
    EXPECT_EQ(WaitingFiles(), "A.ZIP ");
  }
}

TEST(PendingTicFiles, KnowsUpTo512WholeNamesInAnyCase) {
  PendingTicFiles pending;
  // The list takes 512 names, so the 513th is dropped without an error and later counts as not
  // pending. Names are compared in full, so the first 12 characters alone do not match.
  for (int n = 1; n <= 513; ++n) pending.AddPendingTicFile(Concat("A_LONG_FILE_NAME.", n));
  EXPECT_FALSE(pending.NotInPendingList("a_long_file_name.512"));
  EXPECT_TRUE(pending.NotInPendingList("A_LONG_FILE_NAME.513"));
  EXPECT_TRUE(pending.NotInPendingList("A_LONG_FILE_"));
}

}  // namespace
}  // namespace gorvan
