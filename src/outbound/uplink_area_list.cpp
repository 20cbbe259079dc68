/*
 * Turns an uplink's area list into a look-up from tag to description. Lines are split into words
 * by the form of the list, those that yield no tag are dropped, and the rest fill a map once, in
 * the constructor. Tags are put in upper case both when stored and when looked up, which is what
 * makes the search ignore case.
 */
#include "outbound/uplink_area_list.h"

#include "config/config.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

std::string TakeWord(std::string_view& rest) {
  std::string word(SplitFirstWord(rest));
  rest = TrimmedView(rest);
  return word;
}

AreaListLine ParseAreaListLine(std::string_view text, AreaListForm form) {
  const std::string blanked = ReplaceChar(text, '\t', ' ');
  // `rest` points into `blanked`, which has to outlive the splitting; the fields of the line are
  // copies.
  std::string_view rest = TrimmedView(blanked);
  AreaListLine line;
  if (form == AreaListForm::Plain) {
    line.Tag = UpperStr(TakeWord(rest));
  } else {
    const std::string keyword = TakeWord(rest);
    // An empty record has no Tag, so ReadAreaListLine goes on to the next line.
    if (keyword.starts_with(';') || keyword.starts_with('%')) return {};
    // "Area FOO 0 ! Some text" gives FOO, 0, ! and "Some text".
    line.Tag = UpperStr(TakeWord(rest));
    line.SecondWord = TakeWord(rest);
    line.ThirdWord = TakeWord(rest);
  }
  line.Description = rest;
  return line;
}

}  // namespace

std::optional<AreaListLine> ReadAreaListLine(TextReader& list, AreaListForm form) {
  while (const std::optional<std::string> text = list.TextReadLine()) {
    if (AreaListLine line = ParseAreaListLine(*text, form); !line.Tag.empty()) return line;
  }
  return std::nullopt;
}

UplinkAreaList::UplinkAreaList(const Path& listFile, AreaListForm form) {
  Result<TextReader> list = ResetTextEx(listFile);
  if (!list) return;
  while (std::optional<AreaListLine> line = ReadAreaListLine(*list, form)) {
    // emplace changes nothing for a tag that is already there, so the first line wins.
    descriptions_.emplace(std::move(line->Tag), std::move(line->Description));
  }
}

UplinkAreaList::UplinkAreaList(const Config& config, const UplinkRec& uplink)
    : UplinkAreaList(JoinPath(config.HostDirectoryOrSystemDir(config.Setup().UplinkListPath), uplink.AreaListFile),
                     uplink.Has(UplinkOption::ExtendedList) ? AreaListForm::Extended : AreaListForm::Plain) {}

std::optional<std::string> UplinkAreaList::Find(std::string_view tag) const {
  const auto found = descriptions_.find(UpperStr(tag));
  if (found == descriptions_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FindTagInAreaList(const Config& config, const UplinkRec& uplink, std::string_view tag) {
  return UplinkAreaList(config, uplink).Find(tag);
}

}  // namespace gorvan
