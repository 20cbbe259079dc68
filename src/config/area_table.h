// What the tables of file echoes and of message areas have in common.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "config/config_errors.h"
#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_mareas.h"
#include "config/stored.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {

// A walk over the areas that were there when it began, in index order. It is a value of its own, so walks nest, and
// areas may be added and deleted on the way.
template <typename Entry>
struct AreaWalk {
  std::vector<Entry> Entries;
  std::size_t Next = 0;
};

template <typename Traits>
class AreaTable {
 public:
  using Record = typename Traits::Record;
  using Walk = AreaWalk<typename Traits::Entry>;

  // The file must be open.
  AreaTable(KeyedFile<Traits> file, Log& log) : file_(std::move(file)), log_(log) {}

  std::size_t Count() const { return file_.Count(); }
  IoResult Close() { return file_.Close(); }

  std::optional<Stored<Record>> Load(std::optional<std::size_t> position) const {
    if (!position || *position >= Count()) return std::nullopt;
    const std::optional<Record> record = file_.Read(*position);
    if (!record) FailIndexError(log_, file_.IndexPath(), "the record of an entry cannot be read");
    if (!EqualsNoCase(record->Tag, file_.GetKey(*position))) {
      FailIndexError(log_, file_.IndexPath(),
                     Concat("the entry ", file_.GetKey(*position), " names a record of ", record->Tag.View()));
    }
    return Stored<Record>{*record, file_.GetRecNo(*position)};
  }

  std::optional<Stored<Record>> Find(std::string_view tag) const { return Load(file_.Find(tag)); }

  Walk BeginWalk(std::optional<std::uint8_t> group) const {
    Walk walk;
    for (const auto& entry : file_.Entries()) {
      if (!group || entry.Group == *group) walk.Entries.push_back(entry);
    }
    return walk;
  }

  std::optional<Stored<Record>> Next(Walk& walk) const {
    while (walk.Next < walk.Entries.size()) {
      const auto& entry = walk.Entries[walk.Next++];
      if (auto area = Load(file_.PositionOf(entry.RecNo, entry.Tag))) return area;
    }
    return std::nullopt;
  }

  Result<Stored<Record>> Add(const Record& record) {
    const Result<RecordNumber> number = file_.Add(record);
    if (!number) return number.Error();
    return Stored<Record>{record, *number};
  }

  // An area that is no longer in the file fails, here and in Delete, as a read of the index would.
  IoResult Save(const Stored<Record>& area) {
    const std::optional<std::size_t> position = PositionOf(area);
    return file_.Update(position.value_or(Count()), area);
  }

  IoResult Delete(const Stored<Record>& area) {
    const std::optional<std::size_t> position = PositionOf(area);
    return file_.Delete(position.value_or(Count()));
  }

 private:
  std::optional<std::size_t> PositionOf(const Stored<Record>& area) const {
    return area.RecNo ? file_.PositionOf(*area.RecNo, area.Tag) : std::nullopt;
  }

  KeyedFile<Traits> file_;
  Log& log_;
};

using FileAreaWalk = AreaTable<FAreasTraits>::Walk;
using MsgAreaWalk = AreaTable<MAreasTraits>::Walk;

}  // namespace gorvan
