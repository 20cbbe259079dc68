// What sets one keyed file apart from another. A trait set gives:
//
//   Record, Entry, Key    the stored record, its index entry (which has a RecNo) and what Find takes
//   kBaseName             the name of both files
//   MakeEntry(record)     the entry's key fields
//   KeyOf(entry)
//   CompareKey(a, b)      below, at or above 0
//   CompareEntry(a, b)    the order of the index
//   IsKeyEmpty(entry)     Reindex leaves such records out
//
// and, where the defaults of KeyedTraits do not fit, the members found there.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/fields.h"
#include "shared/text/strings.h"

namespace gorvan {

struct KeyedTraits {
  // The one byte that an entry holds beside its key.
  static std::uint8_t IndexByteOf(const auto& /*entry*/) { return 0; }

  // What becomes of an entry that keeps its place when its record is updated or packed.
  template <typename Entry>
  static Entry Refreshed(const Entry& old, const Entry& /*fresh*/) {
    return old;
  }
};

// For entries that are found by their Name.
struct NameKeyedTraits : KeyedTraits {
  using Key = std::string_view;

  static Key KeyOf(const auto& entry) { return entry.Name; }
  static int CompareKey(Key a, Key b) { return CompareNoCase(a, b); }
  static int CompareEntry(const auto& a, const auto& b) { return CompareKey(a.Name, b.Name); }
  static bool IsKeyEmpty(const auto& entry) { return entry.Name.empty(); }
};

// For entries that are found by their Tag. Of a longer key, only what fits a tag counts.
struct TagKeyedTraits : KeyedTraits {
  using Key = std::string_view;

  static Key KeyOf(const auto& entry) { return entry.Tag; }
  static int CompareKey(Key a, Key b) {
    return CompareNoCase(a.substr(0, FileEchoTagStr::kCapacity), b.substr(0, FileEchoTagStr::kCapacity));
  }
  static int CompareEntry(const auto& a, const auto& b) { return CompareKey(a.Tag, b.Tag); }
  static bool IsKeyEmpty(const auto& entry) { return entry.Tag.empty(); }
};

}  // namespace gorvan
