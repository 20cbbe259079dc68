// GRPFILE: the file-echo groups, in the order of their numbers, and the choice of a group for a new echo.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/file_echo.h"

namespace gorvan {

struct GrpFileMgrIdx {
  std::uint8_t GroupChar = 0;
  FileEchoTagStr AreaMasks;
  ShortString<25> Title;
  std::uint8_t Uplink = 0;  // the only uplink that the group serves; 0 for all
  Le<RecordNumber> RecNo;
};
static_assert(sizeof(GrpFileMgrIdx) == 71 && offsetof(GrpFileMgrIdx, Title) == 42 &&
              offsetof(GrpFileMgrIdx, Uplink) == 68);

struct GroupTraits : KeyedTraits {
  using Record = GrpFileMgrRec;
  using Entry = GrpFileMgrIdx;
  using Key = std::uint8_t;
  static constexpr std::string_view kBaseName = "GRPFILE";

  static Entry MakeEntry(const Record& group) {
    return {group.Template.Group, group.Template.Tag, group.Title, group.Template.Uplink};
  }
  static Key KeyOf(const Entry& entry) { return entry.GroupChar; }
  static int CompareKey(Key a, Key b) { return a - b; }
  static int CompareEntry(const Entry& a, const Entry& b) { return CompareKey(a.GroupChar, b.GroupChar); }
  static bool IsKeyEmpty(const Entry& entry) { return entry.AreaMasks.empty(); }
  static Entry Refreshed(const Entry& /*old*/, const Entry& fresh) { return fresh; }
};

using TGroupFile = KeyedFile<GroupTraits>;

// How many characters of the tag the best-fitting mask of the list pins down; nothing when no mask matches.
//
// Masks are separated by ";" and, after the last ";", by ",". Letter case counts. "?" is any one character. "*" is any
// run up to the first tag character that equals the mask's next one: there is no backtracking.
std::optional<int> PatternScore(std::string_view masks, std::string_view tag);

// The position of the group with the highest score among those that serve the uplink; the first of several.
std::optional<std::size_t> FindBestMatch(const TGroupFile& groups, std::string_view tag, std::uint8_t uplink);

}  // namespace gorvan
