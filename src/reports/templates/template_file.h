// Reading a template from its file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gorvan {
class Config;
}

namespace gorvan::apl {

struct TemplateLine {
  std::string Text;
  // It is passed over while there is no overflow text.
  bool HasOverflow = false;
};
using TemplateList = std::vector<TemplateLine>;

// The lines without the comments, and with those of the files that @INCLUDEAPL names. Nothing when the file cannot be
// opened or has not even a comment.
std::optional<TemplateList> LoadTemplateFile(const Config& config, std::string_view name);

// As many lines open a block or a test as close one.
bool CheckTemplateBlocks(const TemplateList& lines);

// The character 255 is never shown.
std::string WithPlainBlanks(std::string_view text);

}  // namespace gorvan::apl
