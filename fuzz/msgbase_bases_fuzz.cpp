// The input is a byte for the format, a byte of pack options, and the files of a base, each behind its 16-bit length.
// The base is read, appended to, reindexed and packed. What fails must change nothing, and what was packed is sound.
#include <cstdlib>
#include <functional>
#include <vector>

#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/squish/squish_base.h"
#include "require.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

// The first byte of the input is taken as one of these values, so their order is part of the input
// format. A byte above 6 matches no case in Exercise, and nothing is run.
enum class Format : std::uint8_t { Squish, Jam, Hudson, GoldBase, EzyCom, PCBoard, OldPCBoard };
// Each value is a bit of its own, so that they combine: 9 is Renumber with AppendFirst.
enum class Option : std::uint8_t { Renumber = 1, ByAge = 2, ByCount = 4, AppendFirst = 8, ReindexFirst = 16 };

struct Head {
  Format Kind{};
  OptionBits<Option> Options;
};

class Trial {
 public:
  Trial(OptionBits<Option> options, std::string_view files) : options_(options), files_(files) {}

  const std::string& Root() const { return dir_.Root(); }
  Clock& GetClock() { return clock_; }

  // What follows the options is passed on to Pack and, where that takes it, to Reindex.
  template <typename Base, typename... Rest>
  void Run(Base base, std::vector<std::string> names, Rest... rest) {
    // The base was constructed by the caller while the directory was still empty, so its files
    // must be laid down before it is opened.
    Lay(std::move(names));
    Require(base.OpenReadWrite());
    for (std::int64_t n = 0; n < base.MsgCount(); ++n) base.ReadMessage(n);

    // The message type is taken from what ReadMessage returns, so Run fits every base. Nothing is
    // read here, as decltype does not evaluate its operand.
    typename decltype(base.ReadMessage(0))::value_type message;
    message.Text = "appended";
    if (options_.Has(Option::AppendFirst)) Attempt([&] { return base.AppendMessage(message); });
    if (options_.Has(Option::ReindexFirst)) {
      // Which form compiles depends on the base: one takes the same extra arguments as Pack and
      // returns a report with an Outcome, the other takes none and returns the result itself.
      if constexpr (requires { base.Reindex(rest...); }) Attempt([&] { return base.Reindex(rest...).Outcome; });
      if constexpr (requires { base.IndexFormat(); }) Attempt([&] { return base.Reindex(); });
    }

    // The flags turn into limits of 1 or 0: at most one day, or one message, when the option is
    // set.
    const PackOptions limits{.MaxAgeDays = options_.Has(Option::ByAge), .MaxMsgs = options_.Has(Option::ByCount)};
    // After a refused pack the trial ends, as Attempt has already checked that the files are
    // unchanged.
    if (!Attempt([&] { return base.Pack(limits, rest...).Outcome; })) return;
    // A packed base must take a new message and give it back as its last one; being full is the
    // only excuse.
    if (const BaseResult appended = base.AppendMessage(message)) {
      Require(base.ReadMessage(base.MsgCount() - 1)->Text == message.Text);
    } else {
      Require(appended.Fault() == BaseFault::Full);
    }
  }

 private:
  // Cuts the files off the input in the order of the names. The bytes 03 00 61 62 63 give the
  // first file "abc" and leave the later ones empty. A length beyond the end takes what is left,
  // and std::min keeps remove_prefix within the view.
  void Lay(std::vector<std::string> names) {
    names_ = std::move(names);
    for (const std::string& name : names_) {
      const std::size_t length = RecordFrom<Le<std::uint16_t>>(files_);
      files_.remove_prefix(std::min(sizeof(std::uint16_t), files_.size()));
      dir_.Write(name, files_.substr(0, length));
      files_.remove_prefix(std::min(length, files_.size()));
    }
  }

  // The listing is included, so a file left behind shows up as well as changed bytes.
  std::vector<std::string> Contents() const {
    std::vector<std::string> contents = dir_.List();
    for (const std::string& name : names_) contents.push_back(dir_.Read(name));
    return contents;
  }

  bool Attempt(const std::function<BaseResult()>& change) {
    const std::vector<std::string> before = Contents();
    const BaseResult result = change();
    // A change either succeeds or fails with everything as before. A FileError is not accepted
    // even then.
    Require(result || (result.Fault() != BaseFault::FileError && Contents() == before));
    return static_cast<bool>(result);
  }

  OptionBits<Option> options_;
  std::string_view files_;
  std::vector<std::string> names_;
  test::TempDir dir_{test::RamDisk()};
  test::FixedClock clock_;
};

// The order decides which part of the input becomes which file.
std::vector<std::string> FiveFiles(const std::string& extension) {
  return {"MSGHDR" + extension, "MSGTXT" + extension, "MSGIDX" + extension, "MSGTOIDX" + extension,
          "MSGINFO" + extension};
}

void Exercise(std::string_view input) {
  if (input.size() < sizeof(Head)) return;
  const auto head = RecordFrom<Head>(input);
  Trial trial(head.Options, input.substr(sizeof head));
  const std::string path = trial.Root() + "A";
  Clock& clock = trial.GetClock();
  const bool renumber = head.Options.Has(Option::Renumber);
  const Numbering numbering = renumber ? Numbering::Renumber : Numbering::Keep;

  switch (head.Kind) {
    case Format::Squish:
      return trial.Run(TSquishBase(path, clock), {"A.SQD", "A.SQI"});
    case Format::Jam:
      return trial.Run(TJamBase(path, clock), {"A.JHR", "A.JDT", "A.JDX"}, numbering);
    case Format::Hudson:
      return trial.Run(THudsonBase(trial.Root(), clock), FiveFiles(".BBS"), numbering);
    case Format::GoldBase:
      return trial.Run(TGoldBase(trial.Root(), clock), FiveFiles(".DAT"), numbering);
    case Format::EzyCom:
      return trial.Run(TEzyComBase(trial.Root(), 1, 0, clock), {"AREA1/MH00001.BBS", "AREA1/MT00001.BBS"});
    case Format::PCBoard:
      return trial.Run(TPCBoardBase(path, clock), {"A", "A.IDX"}, renumber ? 1 : 0);
    // Differs from the case above only in the name of the index file that is laid down; the class
    // and its arguments are the same.
    case Format::OldPCBoard:
      return trial.Run(TPCBoardBase(path, clock), {"A", "A.NDX"}, renumber ? 1 : 0);
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
