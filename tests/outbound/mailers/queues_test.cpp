/*
 * Tests three other ways to hand files to a mailer: text queues with a line for each file,
 * directories that serve as boxes for single systems, and a binary queue of records behind a
 * header. All of them lie in flow/out. A call that returns false should leave nothing new to be
 * sent, because the caller then uses another way; where a file cannot be taken back out of a box,
 * the log must say so. Failing calls, killed runs and damaged bytes put this to the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outbound/outbound.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/station.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using enum FlavourType;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr netaddress kNode{2, 5020, 1, 0};
constexpr netaddress kSmall{1, 2, 3, 0};

class QueueTest : public testing::Test, public test::Station {
 protected:
  Outbound outbound{Open(), log};
};

TEST_F(QueueTest, DBridgeGetsALineForEachFile) {
  EXPECT_TRUE(outbound.AddDBridgeQueueEntry(kNode, {"/Files/a.zip"}, {Normal, Hold}));
  EXPECT_TRUE(outbound.AddDBridgeQueueEntry(kNode, {"/tic/A.TIC", AfterSending::Delete}, {Crash, Hold}));
  EXPECT_TRUE(outbound.AddDBridgeQueueEntry({2, 50000, 1, 46655}, {"/b"}, {Normal}));
  // The name is the address in base 36: zone 2 is 002, net 5020 is 3VG (3*1296 + 31*36 + 16) and
  // node 1 is the extension 001. Crash wins over Hold and Hold over Normal; K marks a file to be
  // deleted after sending.
  EXPECT_EQ(dir.Read("flow/out/Q-0023VG.001"), "H T /Files/a.zip a.zip\nC T /tic/A.TIC A.TIC K\n");
  // A point's queue is named by the point alone: 46655 is ZZZ, the most that three digits hold,
  // and net 50000 has no part in the name.
  EXPECT_EQ(dir.Read("flow/out/Q-POINT.ZZZ"), "N T /b b\n");
}

TEST_F(QueueTest, DBridgeSaysWhenAFileIsNotQueued) {
  // 46656 is 36 to the third power and would need a fourth digit.
  EXPECT_FALSE(outbound.AddDBridgeQueueEntry({2, 46656, 1, 0}, {"/a"}, {Normal}));
  // Spaces separate the words of a line, so this name would read as /files/a with the mark K.
  EXPECT_FALSE(outbound.AddDBridgeQueueEntry(kNode, {"/files/a K"}, {Normal}));
  EXPECT_FALSE(outbound.AddDBridgeQueueEntry(kNode, {"/files/a\nb"}, {Normal}));
  EXPECT_THAT(dir.List("flow/out"), IsEmpty());
  for (const test::Call call : {test::Call::Write, test::Call::Close}) {
    const test::Faults faults({.On = call});
    EXPECT_FALSE(outbound.AddDBridgeQueueEntry(kNode, {"/a"}, {Normal}));
    // The line must be taken out again even when only closing failed.
    EXPECT_EQ(dir.Read("flow/out/Q-0023VG.001"), "") << "nothing is queued that goes another way";
  }
  EXPECT_THAT(shown, testing::HasSubstr(Concat("Msg  Unable to update ", dir / "flow/out/Q-0023VG.001",
                                               " for 2:5020/1: Insufficient disk space")));
}

TEST_F(QueueTest, EveryTMailLinkGetsTheFileWhichStaysInItsArea) {
  const std::string file = dir.Write("files/Game.zip", "game");
  const std::string tic = dir.Write("tic/A.TIC", "tic");
  // Beside the boxes, where a copy is made before it goes in, other programs have files too.
  for (const char* theirs : {"flow/out/024SS001.00.TMP", "flow/out/024SS001.TMP"}) dir.Write(theirs, "theirs");
  EXPECT_TRUE(outbound.FileBoxAttach(kNode, file, {Normal}, Transfer::Copy));
  EXPECT_TRUE(outbound.FileBoxAttach({1024, 32767, 32768, 33}, file, {Hold}, Transfer::Copy));
  EXPECT_TRUE(outbound.FileBoxAttach(kNode, tic, {Normal}, Transfer::Move));
  EXPECT_FALSE(outbound.FileBoxAttach(kNode, dir / "files/missing", {Normal}, Transfer::Copy));

  // Box names are in base 32: zone 2 is 02, net 5020 is 4SS (4*1024 + 28*32 + 28), node 1 is 001
  // and point 0 is 00. Larger numbers keep only their low digits, so zone 1024 gives 00 and node
  // 32768 gives 000. Point 33 is 11, and H stands for Hold.
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("00VVV000.11H", "024SS001.00", "024SS001.00.TMP", "024SS001.TMP"));
  EXPECT_EQ(dir.Read("flow/out/024SS001.00.TMP") + dir.Read("flow/out/024SS001.TMP"), "theirstheirs");
  EXPECT_THAT(dir.List("flow/out/024SS001.00"), ElementsAre("A.TIC", "Game.zip"));
  EXPECT_EQ(dir.Read("flow/out/00VVV000.11H/Game.zip"), "game");
  EXPECT_EQ(dir.Read(file), "game");
  EXPECT_FALSE(dir.Exists(tic));
}

// The mailer would send a file that waits there without its TIC, which the other system would only refuse.
TEST_F(QueueTest, ATMailBoxGetsAFileOnlyWithItsTic) {
  const std::string file = dir.Write("files/a.zip", "game");
  for (const bool andAllLater : {false, true}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(Concat(nth, andAllLater ? " and all later" : ""));
      dir.Remove("flow/out");
      dir.MakeDir("flow/out");
      shown.clear();
      const std::string tic = dir.Write("tic/A.TIC", "tic");
      bool put = false;
      {
        // The plan names no kind of call, so whatever touches a path in the box can fail. The
        // round in which nothing failed ends the loop, and its two files are still in the box for
        // the check after the loops.
        const test::Faults faults({.Nth = nth, .AndAllLater = andAllLater, .PathHolds = "024SS001.00/"});
        put = outbound.FileBoxAttach(kNode, file, tic, {Normal});
        if (!faults.Fired()) break;
      }
      const std::vector<std::string> boxed = dir.List("flow/out/024SS001.00");
      if (put) {
        EXPECT_THAT(boxed, ElementsAre("A.TIC", "a.zip"));
      } else if (!boxed.empty()) {
        // A file may be left without its TIC, but not a TIC without its file, and the log must
        // then name what stayed.
        EXPECT_THAT(boxed, ElementsAre("a.zip"));
        EXPECT_THAT(shown, testing::HasSubstr("024SS001.00/a.zip back out of its filebox; IO error "));
      }
      // The dispatcher's own line gives no reason.
      if (!put) {
        EXPECT_THAT(shown, testing::HasSubstr("Msg  Unable to create "));
      }
      // The TIC is moved into the box, so it leaves its place only on success.
      EXPECT_EQ(dir.Exists(tic), !put);
    }
  }
  // What a stopped run left there goes with the next TIC.
  EXPECT_TRUE(outbound.FileBoxAttach(kNode, file, dir.Write("tic/B.TIC", "tic"), {Normal}));
  EXPECT_THAT(dir.List("flow/out/024SS001.00"), ElementsAre("A.TIC", "B.TIC", "a.zip"));
}

// The mailer has not called since: another file or TIC of a name that waits there would take the place of one that the
// other system is still to get.
TEST_F(QueueTest, NothingInATMailBoxIsReplaced) {
  const std::string box = "flow/out/024SS001.00/";
  ASSERT_TRUE(outbound.FileBoxAttach(kNode, dir.Write("files/a/A.ZIP", "first"), dir.Write("tic/1.TIC", "1"), {}));

  EXPECT_FALSE(outbound.FileBoxAttach(kNode, dir.Write("files/b/A.ZIP", "second"), dir.Write("tic/2.TIC", "2"), {}));
  EXPECT_THAT(shown, testing::HasSubstr(Concat("Msg  Unable to create ", dir / box,
                                               "A.ZIP: another file of that "
                                               "name waits there\n")));
  // B.ZIP is new to the box but the name of its TIC is taken, so B.ZIP must not stay there either.
  EXPECT_FALSE(outbound.FileBoxAttach(kNode, dir.Write("files/b/B.ZIP", "third"), dir.Write("tic/1.TIC", "3"), {}));
  EXPECT_FALSE(outbound.FileBoxAttach(kNode, dir / "files/b/A.ZIP", {}, Transfer::Copy));
  EXPECT_THAT(dir.List(box), ElementsAre("1.TIC", "A.ZIP"));
  EXPECT_EQ(dir.Read(box + "A.ZIP") + dir.Read(box + "1.TIC"), "first1");
  // Refused TICs remain with the caller; this 1.TIC is the one written after the first had been
  // moved into the box.
  EXPECT_THAT(dir.List("tic"), ElementsAre("1.TIC", "2.TIC"));
}

TEST_F(QueueTest, AKilledRunLeavesNoPartOfAFileInABox) {
  const std::string file = dir.Write("files/a.zip", "game");
  const auto attach = [&] { (void)outbound.FileBoxAttach(kNode, file, {}, Transfer::Copy); };
  // Each round kills a run at its nth change on disk. The last run has no such change left and
  // finishes, which gives the file checked after the loop.
  for (int nth = 1; test::KilledAtChange(nth, attach); ++nth) {
    EXPECT_THAT(dir.List("flow/out/024SS001.00"), IsEmpty());
    dir.Remove("flow/out");
    dir.MakeDir("flow/out");
  }
  EXPECT_EQ(dir.Read("flow/out/024SS001.00/a.zip"), "game");
}

class FileQueueTest : public QueueTest {
 protected:
  static constexpr std::string_view kQueue = "flow/out/FILQUEUE.FD";
  const std::string now = "\x0D\x27\xE7\x65";
  // The s suffix keeps the zero bytes, at which a plain literal would end. The header is 20 + 4 +
  // 4 + 996 = 1024 bytes long.
  const std::string header = "FrontDoor File Queue\x1A\0\x00\x01"s + now + std::string(996, '\0');
  // The first two bytes, low byte first, give the length of the rest: 0x1F is 31 of 33 bytes.
  // Address and name each follow their own length, 5 and 12. The literal is split before the
  // address because its 1 would otherwise become part of the escape.
  const std::string crash = "\x1F\0"s + now +
                            "\x00\x00\x20\x04\0\0\0\0\x05"
                            "1:2/3\x0C/files/a.zip"s;

  // The files of the queue, and a last entry when it is damaged.
  std::vector<std::string> Queued() {
    std::vector<std::string> files;
    FileQueue queue = outbound.OpenFileQueue().value();
    while (const auto record = queue.ReadFileQueueEntry()) files.push_back(record->Address + " " + record->FileName);
    if (queue.IsDamaged()) files.push_back("damaged");
    return files;
  }
};

TEST_F(FileQueueTest, AddsReadsAndDeletes) {
  ASSERT_TRUE(outbound.StqAddEntry(kSmall, {"/files/a.zip"}, {Crash}));
  ASSERT_TRUE(outbound.StqAddEntry({1, 2, 3, 4}, {"/T", AfterSending::Delete}, {Hold, Immediate}));
  std::string bytes = header + crash + "\x17\0"s + now +
                      "\x02\x00\x50\x04\0\0\0\0\x07"
                      "1:2/3.4\x02/T"s;
  EXPECT_EQ(dir.Read(kQueue), bytes);
  EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("FILQUEUE.FD"));

  FileQueue queue = outbound.OpenFileQueue().value();
  EXPECT_TRUE(queue.DeleteFileQueueEntry(queue.ReadFileQueueEntry().value()));
  EXPECT_TRUE(queue.ReadFileQueueEntry().value().Flags.Has(QueueFlag::KillFile));
  EXPECT_TRUE(queue.CloseFileQueue());
  // The first record starts at 1024. Deleting only sets the top bit of its byte 9, from 04 to 84,
  // so the second record keeps its place.
  bytes[1024 + 9] = '\x84';
  EXPECT_EQ(dir.Read(kQueue), bytes);
  EXPECT_THAT(Queued(), ElementsAre("1:2/3.4 /T"));
}

TEST_F(FileQueueTest, GivesUpOnAHeldLockAfterThirtySeconds) {
  dir.Write("flow/out/filqueue.lck", "");
  EXPECT_FALSE(outbound.StqAddEntry(kSmall, {"/a"}, {}));
  EXPECT_EQ(shown, Concat("Msg  Unable to update ", dir / kQueue,
                          " for 1:2/3: Share violation (in use by another program)\n"));
  // The wait is measured on the station's clock. No queue file is made, and the lock stays because
  // another program holds it.
  EXPECT_EQ(clock.NowPacked() - test::kTestTime, 30);
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("filqueue.lck"));
}

// Nor does it leave a record behind: the caller sends a file that the queue did not take another way.
TEST_F(FileQueueTest, AFailedAdditionLeavesAQueueThatWorks) {
  for (const auto& [call, nth] : {std::pair{test::Call::Write, 1}, {test::Call::Write, 2}, {test::Call::Close, 1}}) {
    dir.Write(kQueue, "");
    {
      const test::Faults faults({.On = call, .Nth = nth, .PathHolds = "FILQUEUE.FD"});
      shown.clear();
      EXPECT_FALSE(outbound.StqAddEntry(kSmall, {"/lost"}, {}));
      EXPECT_TRUE(faults.Fired());
      EXPECT_EQ(shown, Concat("Msg  Unable to update ", dir / kQueue,
                              " for 1:2/3: Insufficient disk space (No space left on device)\n"));
    }
    // With its slash this name has 256 characters, one more than a length byte can hold.
    EXPECT_FALSE(outbound.StqAddEntry(kSmall, {"/" + std::string(255, 'x')}, {}));
    EXPECT_TRUE(outbound.StqAddEntry(kSmall, {"/files/a.zip"}, {Crash}));
    EXPECT_EQ(dir.Read(kQueue), header + crash);
  }
}

TEST_F(FileQueueTest, DamageIsReported) {
  const std::string good = "1:2/3 /files/a.zip";
  const std::string longest = "\x11\x02"s + crash.substr(2) + std::string(529 - 31, 'x');
  std::string overlongText = crash;
  // Byte 20 is the length of the name, after 2 + 4 + 8 + 1 + 5 others; 13 reaches one byte past
  // the record.
  overlongText[20] = 13;
  // In order: 529 bytes (0x0211) is the longest record accepted, and what follows its texts is
  // ignored; 530 is too long; 11 is less than the 12 bytes before the address; a name is too long
  // for its record; a record is cut one byte short; the header is incomplete. After an impossible
  // record length, the good record behind it is not read either.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {header + longest + crash, {good, good}},
      {header + "\x12\x02"s + longest.substr(2) + "x" + crash, {"damaged"}},
      {header + "\x0B\0"s + std::string(11, '\0') + crash, {"damaged"}},
      {header + overlongText + crash, {good, "damaged"}},
      {header + crash + crash.substr(0, 32), {good, "damaged"}},
      {header.substr(0, 500), {"damaged"}},
  };
  for (const auto& [bytes, expected] : cases) {
    dir.Write(kQueue, bytes);
    EXPECT_EQ(Queued(), expected);
  }
}

}  // namespace
}  // namespace gorvan
