// MGICFILE: the magic names, in the order of name and kind.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/magic.h"

namespace gorvan {

struct MagicMGRidx {
  ShortString<12> Name;
  std::uint8_t Kind = 0;
  Le<RecordNumber> RecNo;
};
// The index is read and written as raw bytes, so this layout is the file format: 13 + 1 + 2 = 16.
static_assert(sizeof(MagicMGRidx) == 16 && offsetof(MagicMGRidx, Kind) == 13);

struct MagicTraits : NameKeyedTraits {
  using Record = MagicFileMgrRec;
  using Entry = MagicMGRidx;
  static constexpr std::string_view kBaseName = "MGICFILE";

  static Entry MakeEntry(const Record& magic) { return {magic.FileMask, static_cast<std::uint8_t>(magic.Kind)}; }
  static std::uint8_t IndexByteOf(const Entry& entry) { return entry.Kind; }
  // Kind decides between equal names. A change of kind alone therefore counts as a move in
  // KeyedFile::Update, which sorts the index again.
  static int CompareEntry(const Entry& a, const Entry& b) {
    const int byName = CompareKey(a.Name, b.Name);
    return byName != 0 ? byName : a.Kind - b.Kind;
  }
};

using TMagicFile = KeyedFile<MagicTraits>;

}  // namespace gorvan
