// What holds for all six formats: nothing is lost, and nothing half done.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "base_station.h"
#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/squish/squish_base.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using Names = std::vector<std::string>;

// What the typed tests need to know of a format, under the same names in each of these structs.
// The order of the lists matters: kBackups[i] is the backup of kFiles[i], and the tests take the
// front and the back of kFiles as the first and last file of the base. Pack and Reindex reduce the
// different results to a BaseResult, so that one test body serves all the formats.
struct Squish {
  static constexpr auto kKind = MsgBaseType::Squish;
  static inline const Names kFiles{"echo.sqd", "echo.sqi"};
  static inline const Names kBackups{"echo.BQD", "echo.BQI"};
  static constexpr const char* kComplaint = "Unable to update Squish message base : /";
  static TSquishBase Make(BaseStation& station) { return {station.BasePath(), station.clock}; }
  static BaseResult Pack(TSquishBase& base, const PackOptions& options) { return base.Pack(options).Outcome; }
  static BaseResult Reindex(TSquishBase& base) { return base.Reindex().Outcome; }
  // What the base header says it holds; nothing when that header is not one.
  static std::optional<std::int64_t> Counted(BaseStation&, const TSquishBase& base) {
    const auto info = base.ReadInfo();
    if (!info || info->HdrLen != sizeof(SqBaseHdr)) return std::nullopt;
    return info->NumMsg.Value();
  }
};

struct Jam {
  static constexpr auto kKind = MsgBaseType::Jam;
  static inline const Names kFiles{"echo.jhr", "echo.jdt", "echo.jdx"};
  static inline const Names kBackups{"echo.BHR", "echo.BDT", "echo.BDX"};
  static constexpr const char* kComplaint = "Unable to update JAM message base: /";
  static TJamBase Make(BaseStation& station) { return {station.BasePath(), station.clock}; }
  static BaseResult Pack(TJamBase& base, const PackOptions& options) {
    return base.Pack(options, Numbering::Renumber).Outcome;
  }
  static BaseResult Reindex(TJamBase& base) { return base.Reindex(Numbering::Renumber).Outcome; }
  static std::optional<std::int64_t> Counted(BaseStation&, const TJamBase& base) {
    const auto info = base.ReadInfo();
    // The postings in a fresh base start at number 1, so another first number is treated like a
    // broken header.
    if (!info || info->Signature != kJamSignature || info->BaseMsgNum != 1) return std::nullopt;
    return info->ActiveMsgs.Value();
  }
};

// What Hudson and GoldBase have in common, as both keep many boards in one set of files. Their
// pack keeps the numbers while their reindex gives new ones.
template <typename Base>
struct Boards {
  static Base Make(BaseStation& station) { return {station.BaseDir(), station.clock}; }
  static BaseResult Pack(Base& base, const PackOptions& options) { return base.Pack(options, Numbering::Keep).Outcome; }
  static BaseResult Reindex(Base& base) { return base.Reindex(Numbering::Renumber).Outcome; }
  static std::optional<std::int64_t> Counted(BaseStation&, const Base& base) {
    const auto info = base.ReadInfo();
    // Slot 6 is the board that the tests post to. As nothing goes to another board, its count must
    // equal the total; a difference means that the two were not updated together.
    if (!info || info->BoardMsgs[6] != info->ActiveMsgs) return std::nullopt;
    return info->ActiveMsgs.Value();
  }
};

struct Hudson : Boards<THudsonBase> {
  static constexpr auto kKind = MsgBaseType::Hudson;
  static inline const Names kFiles{"msghdr.bbs", "msgtxt.bbs", "msgidx.bbs", "msgtoidx.bbs", "msginfo.bbs"};
  // Only the headers and texts have backups, so this list is shorter than kFiles and loops over
  // backups must go by its size.
  static inline const Names kBackups{"MSGHDR.BAK", "MSGTXT.BAK"};
  static constexpr const char* kComplaint = "Error opening HMB\n";
};

struct GoldBase : Boards<TGoldBase> {
  static constexpr auto kKind = MsgBaseType::GoldBase;
  static inline const Names kFiles{"msghdr.dat", "msgtxt.dat", "msgidx.dat", "msgtoidx.dat", "msginfo.dat"};
  static inline const Names kBackups{"MSGHDR.HBK", "MSGTXT.TBK"};
  static constexpr const char* kComplaint = "Error opening GoldBase\n";
};

// Has no Reindex, which the tests find out with a requires expression before they call it.
struct EzyCom {
  static constexpr auto kKind = MsgBaseType::EzyCom;
  static inline const Names kFiles{"area1/mh00007.bbs", "area1/mt00007.bbs"};
  static inline const Names kBackups{"area1/MSGH.BAK", "area1/MSGT.BAK"};
  static constexpr const char* kComplaint = "Unable to update EzyCom message board : 7\n";
  static TEzyComBase Make(BaseStation& station) { return {station.BaseDir(), 7, 0, station.clock}; }
  static BaseResult Pack(TEzyComBase& base, const PackOptions& options) { return base.Pack(options).Outcome; }
  static std::optional<std::int64_t> Counted(BaseStation& station, const TEzyComBase&) {
    // The counts are in a file beside the area directories, one word for each area, low byte
    // first. Area 7 has the bytes 12 and 13, so a file that ends with it is 14 bytes long.
    const std::string counts = station.Read("MSGCOUNT.BBS");
    if (counts.size() != 14) return std::nullopt;
    return static_cast<std::uint8_t>(counts[12]) | static_cast<std::uint8_t>(counts[13]) << 8;
  }
};

struct PCBoard {
  static constexpr auto kKind = MsgBaseType::PCBoard;
  static inline const Names kFiles{"echo", "echo.idx"};
  static inline const Names kBackups{"echo.BMG", "echo.BIX"};
  static constexpr const char* kComplaint = "Unable to update PCBoard message base: /";
  static TPCBoardBase Make(BaseStation& station) { return {station.BasePath(), station.clock}; }
  static BaseResult Pack(TPCBoardBase& base, const PackOptions& options) { return base.Pack(options).Outcome; }
  static BaseResult Reindex(TPCBoardBase& base) { return base.Reindex(); }
  static std::optional<std::int64_t> Counted(BaseStation&, const TPCBoardBase& base) {
    const auto info = base.ReadInfo();
    if (!info) return std::nullopt;
    return info->NumActive.Value();
  }
};

// Tries to lock a file, and holds what it gets for as long as it lives.
class OtherProgram {
 public:
  // The lock is tried from a process of its own, so that locks held by the test itself stand in
  // its way as they would for a stranger. The constructor returns once the child has reported
  // through the pipe whether it got the lock.
  explicit OtherProgram(const std::string& path) {
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe(ends.data()), 0);
    child_ = fork();
    if (child_ == 0) {
      auto file = File::Open(path, OpenMode::ReadWrite);
      const bool locked = file && file->LockRecords();
      // Keeps the file open, and with it the lock, until the destructor kills the child.
      if (write(ends[1], &locked, 1) == 1) pause();
      // Leaves without running the cleanup of the test program that was copied by the fork.
      _exit(1);
    }
    // Without this the read below would wait forever if the child died before it wrote; now it
    // returns 0 and the check fails.
    close(ends[1]);
    EXPECT_EQ(read(ends[0], &hasLock_, 1), 1);
    close(ends[0]);
  }
  ~OtherProgram() {
    kill(child_, SIGKILL);
    // Waits until the child is really gone, so that its lock is released before the test goes on.
    waitpid(child_, nullptr, 0);
  }

  bool HasLock() const { return hasLock_; }

 private:
  pid_t child_;
  bool hasLock_ = false;
};

template <typename Format>
class EveryBase : public testing::Test {
 protected:
  Names Texts() {
    // A reader of its own sees what is in the files, not what this->base may remember. A base that
    // cannot be opened gives the same empty list as one without messages.
    auto reader = Format::Make(station);
    Names texts;
    if (!reader.OpenReadOnly()) return texts;
    for (std::int64_t n = 0; n < reader.MsgCount(); ++n) {
      if (const auto message = reader.ReadMessage(n)) texts.push_back(message->Text);
    }
    return texts;
  }

  // Empty for the formats whose files are directly in the base directory, and area1/ for EzyCom.
  // The snapshots of EzyCom therefore leave out MSGCOUNT.BBS.
  std::string Subdirectory() const { return SplitFileName(Format::kFiles.front()).Directory; }
  auto Snapshot() const { return station.Snapshot(Subdirectory()); }
  Names FileNames() const {
    Names names;
    for (const auto& file : Snapshot()) names.push_back(Subdirectory() + file.first);
    return names;
  }
  // The probe is a temporary, so a lock that it does get is gone again when this returns.
  bool IsLocked(const std::string& name) const { return !OtherProgram(station.BaseDir() + name).HasLock(); }

  // Empty files, and then these messages.
  void StartOver(const Names& messages) {
    // Takes away the whole directory, so backups and leftovers of a cut-off run go too.
    station.dir.Remove("msgbase");
    for (const std::string& name : Format::kFiles) station.Write(name, "");
    station.PostEach(messages);
  }

  // Fails each call of the kind in turn, until the change gets through.
  void ExpectAllOrNothing(Call call, const std::function<bool()>& change) {
    // A change with three such calls is run four times: the first three runs fail at call 1, 2 and
    // 3 and must leave the files as they were, and the fourth meets no fault and succeeds. The
    // change has thus been made exactly once when this returns.
    const auto before = Snapshot();
    for (int nth = 1;; ++nth) {
      std::optional<Faults> faults(std::in_place,
                                   FaultPlan{.On = call, .Nth = nth, .PathHolds = "/msgbase/" + Subdirectory()});
      const bool done = change();
      const bool fired = faults->Fired();
      // Ends the faults before the checks, so that the snapshot is taken with working files.
      faults.reset();
      ASSERT_EQ(done, !fired) << "call " << nth;
      // If the very first run meets no fault, the change never makes this kind of call and the
      // test would prove nothing.
      ASSERT_TRUE(fired || nth > 1) << "no such call was made";
      if (done) return;
      ASSERT_EQ(Snapshot(), before) << "call " << nth;
    }
  }

  BaseStation station{Format::kKind, Format::kFiles};
  // Must come after station, which it is made from.
  decltype(Format::Make(station)) base = Format::Make(station);
};

using Formats = testing::Types<Squish, Jam, Hudson, GoldBase, EzyCom, PCBoard>;
// The empty last argument keeps pedantic compilers from complaining about a variadic macro without
// arguments.
TYPED_TEST_SUITE(EveryBase, Formats, );

TYPED_TEST(EveryBase, LowerCaseNamesSurvivePostReindexAndPack) {
  ASSERT_TRUE(this->base.OpenReadWrite());
  EXPECT_TRUE(TypeParam::Pack(this->base, {})) << "an empty base is not a damaged one";
  this->station.PostEach({"a", "b", "c"});
  if constexpr (requires { TypeParam::Reindex(this->base); }) {
    EXPECT_TRUE(TypeParam::Reindex(this->base));
  }
  EXPECT_TRUE(TypeParam::Pack(this->base, {.MaxMsgs = 2}));
  this->station.PostEach({"d"});
  EXPECT_THAT(this->Texts(), ElementsAre("b", "c", "d"));
  // The exact list of names also rules out upper case twins, backups and temporary files left
  // behind.
  EXPECT_THAT(this->FileNames(), testing::UnorderedElementsAreArray(TypeParam::kFiles));
}

TYPED_TEST(EveryBase, PackDropsByWholeDaysAndKeepsBackupsOnRequest) {
  for (const int days : {31, 30, 0}) {
    // The extra hour tests the rounding. A message 30 days and one hour old counts as 30 days and
    // stays under a limit of 30, while the one of 31 days goes.
    this->station.header.DateWritten = kTestTime - days * kSecondsPerDay - kSecondsPerHour;
    this->station.PostEach({std::to_string(days)});
  }
  // Read before the pack, as the backups must equal the files as they were then.
  Names old;
  for (const std::string& name : TypeParam::kFiles) old.push_back(this->station.Read(name));

  ASSERT_TRUE(this->base.OpenReadWrite());
  EXPECT_TRUE(TypeParam::Pack(this->base, {.MaxAgeDays = 30, .KeepBackups = true}));
  EXPECT_THAT(this->Texts(), ElementsAre("30", "0"));
  for (std::size_t i = 0; i < TypeParam::kBackups.size(); ++i)
    EXPECT_EQ(this->station.Read(TypeParam::kBackups[i]), old[i]);
  EXPECT_EQ(this->FileNames().size(), TypeParam::kFiles.size() + TypeParam::kBackups.size());

  // A pack that is not asked for backups also clears away those of the pack before it.
  EXPECT_TRUE(TypeParam::Pack(this->base, {}));
  EXPECT_EQ(this->FileNames().size(), TypeParam::kFiles.size());
}

TYPED_TEST(EveryBase, FailedAppendIsLoggedAndLeavesNothing) {
  // The first posting goes into empty files and the second behind a message, so both ways of
  // growing a base are cut at each write.
  for (const char* text : {"first", "second"}) {
    this->ExpectAllOrNothing(Call::Write, [&] { return this->station.Post("s", text); });
  }
  EXPECT_THAT(this->station.shown, HasSubstr("  Err : a file could not be written"));
  EXPECT_THAT(this->Texts(), ElementsAre("first", "second"));
}

// After a posting that was killed, or that failed with every later change too, the next one gets through, and the
// base is whole: each message is there, the one cut off at most once, and the base header counts what a reader finds.
TYPED_TEST(EveryBase, CutOffPostingIsMadeGoodByTheNext) {
  // Each cut interrupts the posting at its nth change and returns whether it got that far. False
  // tells the loop below that the posting ran to its end.
  const std::vector<std::pair<const char*, std::function<bool(int, const std::function<void()>&)>>> cuts{
      {"killed", KilledAtChange},
      {"failed",
       [&](int nth, const std::function<void()>& post) {
         // As all later changes fail too, the posting cannot undo what it has already written. The
         // faults end with this function, before the next posting.
         const Faults faults({.Nth = nth, .AndAllLater = true, .PathHolds = "/msgbase/"});
         post();
         return faults.Fired();
       }},
  };
  for (const auto& [how, cut] : cuts) {
    for (const Names& before : {Names{}, Names{"a"}}) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << how << " at change " << nth << " after " << before.size());
        this->StartOver(before);
        const bool wasCut = cut(nth, [&] { std::ignore = this->station.Post("k", "k"); });
        ASSERT_TRUE(this->station.Post("b", "b")) << this->station.shown;

        // k is either lost or whole. From a base with "a" the result is a, b or a, k, b, and k may
        // not turn up twice or in part.
        Names once = before;
        once.push_back("b");
        Names twice = before;
        twice.insert(twice.end(), {"k", "b"});
        const Names texts = this->Texts();
        EXPECT_THAT(texts, AnyOf(ElementsAreArray(once), ElementsAreArray(twice)));
        ASSERT_TRUE(this->base.OpenReadOnly());
        // A header that is not sound gives no count at all, which fails here as well.
        EXPECT_EQ(TypeParam::Counted(this->station, this->base), std::ssize(texts));
        // The next round removes and remakes the files, so the base has to be opened anew for
        // each.
        this->base.Close().OrThrow();
        if (!wasCut) break;
      }
    }
  }
}

TYPED_TEST(EveryBase, FailedCloseIsAFailedPosting) {
  // A close can be the first to report a failed write, so its result must reach the caller like
  // that of a write.
  const Faults faults({.On = Call::Close, .PathHolds = "/msgbase/" + TypeParam::kFiles.front()});
  EXPECT_FALSE(this->station.Post("s"));
  EXPECT_THAT(this->station.shown, HasSubstr("Unable to update"));
}

TYPED_TEST(EveryBase, FailedPackOrReindexLeavesTheBaseByteForByte) {
  this->station.PostEach({"a", "b", "c", "d", "e", "f"});
  ASSERT_TRUE(this->base.OpenReadWrite());
  // Each kind of call packs down to one message fewer, from 5 to 2, because the run that gets
  // through has already shortened the base. Thus there is a message to drop each time, and e and f
  // remain.
  std::uint16_t keep = 6;
  for (const Call call : {Call::OpenForWriting, Call::Write, Call::Sync, Call::Rename}) {
    --keep;
    this->ExpectAllOrNothing(call, [&] { return bool(TypeParam::Pack(this->base, {.MaxMsgs = keep})); });
  }
  if constexpr (requires { TypeParam::Reindex(this->base); }) {
    this->ExpectAllOrNothing(Call::Write, [&] { return bool(TypeParam::Reindex(this->base)); });
  }
  EXPECT_THAT(this->Texts(), ElementsAre("e", "f"));
}

TYPED_TEST(EveryBase, KilledPackNeverMixesOldAndNewFiles) {
  // The lengths differ so that old headers over new texts are noticed. In a JAM base the texts
  // "abbccc" become "bbccc", and the old header of the first message would then read "b".
  this->station.PostEach({"a", "bb", "ccc"});
  const auto before = this->Snapshot();
  const auto pack = [&] { std::ignore = this->base.OpenReadWrite() && TypeParam::Pack(this->base, {.MaxMsgs = 2}); };
  for (int nth = 1; KilledAtChange(nth, pack); ++nth) {
    // Between the old and the new state the base may look empty, but only as long as the old first
    // file is still there as its backup.
    EXPECT_THAT(this->Texts(), AnyOf(ElementsAre("a", "bb", "ccc"), ElementsAre("bb", "ccc"), ElementsAre())) << nth;
    if (this->Texts().empty()) {
      EXPECT_EQ(this->station.Read(TypeParam::kBackups.front()), before.at(FileNameOf(TypeParam::kFiles.front())));
    }
    // Puts the old state back for the next round. The last pack is not killed and leaves the loop
    // before this, so its result is what the final check reads.
    for (const std::string& name : this->FileNames()) this->station.dir.Remove("msgbase/" + name);
    for (const auto& file : before) this->station.Write(this->Subdirectory() + file.first, file.second);
  }
  EXPECT_THAT(this->Texts(), ElementsAre("bb", "ccc"));
}

TYPED_TEST(EveryBase, LockOfAnotherProgramFailsThePostingAfterAFewSeconds) {
  this->station.PostEach({"a"});
  const auto before = this->Snapshot();
  {
    // Takes the last file, so that the posting may already have locked others when it is refused.
    // The check of the first file shows that it lets go of them.
    const OtherProgram bbs(this->station.BaseDir() + TypeParam::kFiles.back());
    ASSERT_TRUE(bbs.HasLock());
    EXPECT_FALSE(this->station.Post("b"));
    EXPECT_FALSE(this->IsLocked(TypeParam::kFiles.front()));
    // Reading goes on while the other program has its lock.
    EXPECT_THAT(this->Texts(), ElementsAre("a"));
  }
  // The posting waited three seconds on the station's clock before it gave up.
  EXPECT_EQ(this->station.clock.NowPacked(), kTestTime + 3);
  EXPECT_THAT(this->station.shown, HasSubstr(TypeParam::kComplaint));
  EXPECT_EQ(this->Snapshot(), before);
}

TYPED_TEST(EveryBase, StaysLockedThroughABatchAndThroughAPack) {
  Poster::Batch batch(this->station.GetPoster());
  this->station.PostEach({"a", "b"});
  for (const std::string& name : TypeParam::kFiles) EXPECT_TRUE(this->IsLocked(name)) << name;
  EXPECT_TRUE(batch.Finish());
  EXPECT_FALSE(this->IsLocked(TypeParam::kFiles.front()));

  ASSERT_TRUE(this->base.OpenReadWrite() && TypeParam::Pack(this->base, {}));
  // The pack renames new files into place, and a lock on an old file does not protect the new one.
  // Hence each name is probed again.
  for (const std::string& name : TypeParam::kFiles) EXPECT_TRUE(this->IsLocked(name)) << name;
}

TYPED_TEST(EveryBase, ClosedOrReadOnlyBaseIsNeverChanged) {
  this->station.PostEach({"a", "b"});
  const auto before = this->Snapshot();
  EXPECT_EQ(this->base.MsgCount(), 0);
  EXPECT_FALSE(this->base.ReadMessage(0));
  ASSERT_TRUE(this->base.OpenReadOnly());
  // Two messages have the places 0 and 1, so these are the nearest ones outside.
  EXPECT_FALSE(this->base.ReadMessage(2) || this->base.ReadMessage(-1));
  auto message = this->base.ReadMessage(0).value();
  EXPECT_EQ(this->base.AppendMessage(message).Fault(), BaseFault::NotWritable);
  EXPECT_EQ(TypeParam::Pack(this->base, {.MaxMsgs = 1}).Fault(), BaseFault::NotWritable);
  EXPECT_EQ(this->Snapshot(), before);
}

// Of a base that holds nothing, as a killed run may leave one it was making, JAM and Squish make the missing files.
TYPED_TEST(EveryBase, OnlyEzyComMakesAMissingFileBesideOnesThatHoldMessages) {
  for (const bool holdsMessages : {true, false}) {
    SCOPED_TRACE(holdsMessages ? "holding messages" : "empty");
    this->StartOver(holdsMessages ? Names{"a"} : Names{});
    this->station.dir.Remove("msgbase/" + TypeParam::kFiles.back());
    // Hudson, GoldBase and PCBoard refuse in both rounds, and the file stays missing.
    const bool makes =
        TypeParam::kKind == MsgBaseType::EzyCom ||
        (!holdsMessages && (TypeParam::kKind == MsgBaseType::Jam || TypeParam::kKind == MsgBaseType::Squish));
    EXPECT_EQ(this->station.Post("b", "b"), makes);
    EXPECT_EQ(this->FileNames().size(), TypeParam::kFiles.size() - (makes ? 0 : 1));
  }
}

TYPED_TEST(EveryBase, LongTextIsPostedInPartsThatPointToEachOther) {
  this->station.setup.MaxMsgKB = 1;
  // The limit leaves too little room for these 505 bytes in one message. The cut falls at the end
  // of a line, and each part gets its own tear line.
  ASSERT_TRUE(this->station.Post("Long", std::string(500, 'x') + "\rend\r", kNoOrigin));
  EXPECT_THAT(this->Texts(), ElementsAre(testing::EndsWith("xx\r\r*** Continued on next page ***\r---\r"),
                                         testing::EndsWith("*** Continued from previous page ***\r\r\rend\r---\r")));
}

// A class of its own, so that the tests below run only for the two formats that make a whole base
// where there is none.
template <typename Format>
class NamedBase : public EveryBase<Format> {};
using NamedFormats = testing::Types<Squish, Jam>;
TYPED_TEST_SUITE(NamedBase, NamedFormats, );

// As the tossers beside it do, and with the names that they look for.
TYPED_TEST(NamedBase, BaseWithoutFilesIsMadeWithItsDirectory) {
  this->station.dir.Remove("msgbase");
  this->station.PostEach({"a", "b"});
  EXPECT_THAT(this->FileNames(), testing::UnorderedElementsAreArray(TypeParam::kFiles));
  EXPECT_THAT(this->Texts(), ElementsAre("a", "b"));
  EXPECT_THAT(this->station.LogText(), HasSubstr(std::string("# 14:07:09  Created ") +
                                                 (TypeParam::kKind == MsgBaseType::Jam ? "JAM" : "Squish") +
                                                 " message base " + this->station.BasePath() + "\n"));
  // The first and the last find meet at the same place, so the second posting did not log that it
  // made the base again.
  EXPECT_EQ(this->station.LogText().find("Created"), this->station.LogText().rfind("Created"));

  for (const Call call : {Call::MakeDirectory, Call::OpenForWriting}) {
    this->station.dir.Remove("msgbase");
    {
      // Ends with the block, before d is posted. What the failed attempt left behind must not keep
      // the next posting from making the base.
      const Faults faults({.On = call, .AndAllLater = true, .PathHolds = "/msgbase"});
      EXPECT_FALSE(this->station.Post("c", "c"));
    }
    EXPECT_THAT(this->station.shown, HasSubstr(TypeParam::kComplaint));
    EXPECT_THAT(this->station.shown, testing::EndsWith("  Err : a file could not be written\n"));
    ASSERT_TRUE(this->station.Post("d", "d")) << this->station.shown;
    EXPECT_THAT(this->Texts(), ElementsAre("d"));
  }
}

TYPED_TEST(NamedBase, AMissingFileBesideOnesThatHoldMessagesIsDamage) {
  for (const std::string& missing : TypeParam::kFiles) {
    this->StartOver({"a"});
    this->station.dir.Remove("msgbase/" + missing);
    // Taken after the removal: the refused posting must neither bring the missing file back nor
    // touch the others.
    const auto before = this->Snapshot();
    EXPECT_FALSE(this->station.Post("b", "b"));
    EXPECT_THAT(this->station.shown, testing::EndsWith("  Err : the base is damaged\n"));
    EXPECT_EQ(this->Snapshot(), before) << missing;
  }
}

TYPED_TEST(NamedBase, ABaseThatIsThereButRefusedIsNamedWithTheReason) {
  this->StartOver({"a"});
  // The files exist but may not be opened, so the posting has to give the path and the system's
  // reason instead of making a new base.
  const Faults faults({.On = Call::OpenForWriting, .AndAllLater = true, .PathHolds = "/msgbase", .Error = EACCES});
  EXPECT_FALSE(this->station.Post("b", "b"));
  EXPECT_THAT(this->station.shown,
              testing::ContainsRegex(
                  "\n  Err : Unable to open [^\n]*/msgbase/[^\n]*: File access denied \\(Permission denied\\)\n$"));
}

TEST(OpenBases, BatchMayVisitMoreBasesThanItHoldsOpen) {
  BaseStation station(MsgBaseType::EzyCom);
  Poster::Batch batch(station.GetPoster());
  for (int round = 0; round < 2; ++round) {
    // The second round comes back to areas that the batch has had to close in between, and must
    // add to them. That makes 2 for each of the 50 areas.
    for (station.header.Board = 1; station.header.Board <= 50; ++station.header.Board) station.PostEach({"a"});
  }
  EXPECT_TRUE(batch.Finish());
  std::string counts;
  for (int area = 1; area <= 50; ++area) counts += Word(2);
  EXPECT_EQ(station.Read("MSGCOUNT.BBS"), counts);
}

}  // namespace
}  // namespace gorvan::test
