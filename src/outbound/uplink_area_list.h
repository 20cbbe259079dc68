// The list of the areas that an uplink carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shared/files/text_file.h"

namespace gorvan {

class Config;
struct UplinkRec;

enum class AreaListForm {
  Plain,     // "TAG description"
  Extended,  // "Area TAG 0 ! description"; lines that begin with ";" or "%" are comments
};

struct AreaListLine {
  std::string Tag;         // in upper case
  std::string SecondWord;  // these two only in the extended form
  std::string ThirdWord;
  std::string Description;
};

// The next line that has a tag.
std::optional<AreaListLine> ReadAreaListLine(TextReader& list, AreaListForm form);

// A list read once, for many look-ups. One that cannot be opened has no areas.
class UplinkAreaList {
 public:
  UplinkAreaList(const Path& listFile, AreaListForm form);
  // The list that the setup names for an uplink.
  UplinkAreaList(const Config& config, const UplinkRec& uplink);

  // The description on the first line with this tag, in any case.
  std::optional<std::string> Find(std::string_view tag) const;

 private:
  std::unordered_map<std::string, std::string> descriptions_;
};

// A single look-up.
std::optional<std::string> FindTagInAreaList(const Config& config, const UplinkRec& uplink, std::string_view tag);

}  // namespace gorvan
