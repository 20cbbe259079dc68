// RemoteAccess: areas have numbers of their own, which an optional index turns into record numbers.
#include <limits>

#include "filebase/adders/record_adder.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

struct RemoteAccessArea {
  Le<std::uint16_t> Number;
  Bytes<2> Reserved2{};
  ShortString<40> Name;
  Bytes<1> Reserved45{};
  ShortString<40> Directory;
  Bytes<81> Settings{};
};
static_assert(sizeof(RemoteAccessArea) == 168);

// The position of an area's record, from 1; 0 for a free area number.
using IndexEntry = Le<std::uint16_t>;

class TAutoAdder_RA final : public RecordAdder<RemoteAccessArea> {
 public:
  TAutoAdder_RA(Config& config, Log& log) : RecordAdder(config, log, "FILES.RA") {}

 private:
  void OpenFiles() override {
    RecordAdder::OpenFiles();
    if (indexed_) index_.OpenForWriting();
  }

  std::string ConfigFileName() const override { return ConfiguredName("FILES.RA,FILES.RDX"); }
  std::uint16_t AreaNumber() const override { return Template().Number; }

  std::int64_t NumberOf(const RemoteAccessArea& record, std::int64_t position) const override {
    return indexed_ ? record.Number.Value() : position;
  }

  std::int64_t FreeNumber() {
    if (indexed_) {
      const auto entries = index_.Records<IndexEntry>();
      return std::find(entries.begin(), entries.end(), 0) - entries.begin() + 1;
    }
    std::uint16_t highest = 0;
    for (const auto& area : AreaFile().Records<RemoteAccessArea>()) highest = std::max(highest, area.Number.Value());
    return highest + 1;
  }

  bool Fill(RemoteAccessArea& record) override {
    const std::int64_t number = FreeNumber();
    if (std::max(number, AreaFile().Count() + 1) > std::numeric_limits<std::uint16_t>::max()) return false;
    record.Number = number;
    record.Name = Area().Description.View();
    return PutPath(record.Directory, Directory());
  }

  bool WriteArea(BbsUpdate& update) override {
    if (!RecordAdder::WriteArea(update)) return false;
    if (indexed_) update.WriteRecord(index_, AreaNumber() - 1, IndexEntry(Position() + 1));
    return true;
  }

  BbsFile index_{ConfigFile("FILES.RDX"), sizeof(IndexEntry)};
  bool indexed_ = NameExists(index_.Location());
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakeRemoteAccessAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_RA>(config, log);
}

}  // namespace gorvan
