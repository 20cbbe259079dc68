#include "config/gvn_ftrans.h"

#include <algorithm>

#include "shared/byte_set.h"
#include "shared/files/path.h"
#include "shared/files/text_file.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kRulesFileName = "ftrans.cfg";
constexpr std::string_view kSystemPathMacro = "{SYSTEM_PATH}";
constexpr CharSet kSpace = CharSet::Range('\0', ' ');

// Takes a word off the line: a text in double quotes, of which the closing one may be missing, or a run without spaces.
std::string_view NextFtransWord(std::string_view& line) {
  line = TrimmedLeftView(line, kSpace);
  if (line.starts_with('"')) {
    line.remove_prefix(1);
    return SplitFirstWord(line, '"');
  }
  const std::size_t length =
      std::find_if(line.begin(), line.end(), [](char c) { return kSpace.Has(c); }) - line.begin();
  const std::string_view word = line.substr(0, length);
  line.remove_prefix(length);
  return word;
}

}  // namespace

PathTranslator::PathTranslator(std::string_view systemDir) {
  LoadFtransRules(systemDir);
  SetSystemPath(systemDir);
}

void PathTranslator::LoadFtransRules(std::string_view directory) {
  rules_.clear();
  Result<TextReader> file = ResetTextEx(JoinPath(directory, kRulesFileName));
  if (!file) return;
  while (const auto line = file->TextReadLine(TextReader::kWholeLine)) AddRule(*line);
}

void PathTranslator::AddRule(std::string_view line) {
  line = TrimmedLeftView(line, kSpace);
  if (line.starts_with('#') || line.starts_with(';')) return;
  const std::string_view prefix = NextFtransWord(line);
  const std::string_view replacement = NextFtransWord(line);
  if (prefix.empty() || replacement.empty()) return;
  rules_.push_back({WithForwardSlashes(prefix), WithForwardSlashes(replacement)});
}

void PathTranslator::SetSystemPath(std::string_view path) { systemPath_ = AsDirectory(path); }

std::string PathTranslator::TranslatePath(std::string_view path) const {
  std::string translated = WithForwardSlashes(path);
  const auto rule = std::find_if(rules_.begin(), rules_.end(), [&](const TFtransRule& candidate) {
    return StartsWithNoCase(translated, candidate.FtransPrefix);
  });
  if (rule != rules_.end()) translated.replace(0, rule->FtransPrefix.size(), rule->FtransReplacement);
  return translated;
}

std::string PathTranslator::ExpandSystemPath(std::string_view path) const {
  std::string expanded(path);
  const std::size_t macro = FindNoCase(expanded, kSystemPathMacro);
  if (macro != std::string::npos && !systemPath_.empty()) expanded.replace(macro, kSystemPathMacro.size(), systemPath_);
  return TranslatePath(expanded);
}

}  // namespace gorvan
