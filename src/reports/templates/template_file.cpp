#include "reports/templates/template_file.h"

#include <algorithm>
#include <array>

#include "config/config.h"
#include "shared/files/file_operations.h"
#include "shared/files/text_file.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

constexpr std::string_view kExtension = ".apl";
constexpr std::string_view kIncludeMacro = "@INCLUDEAPL(";
constexpr char kEndOfFileMark = '\x1A';

constexpr std::array<std::string_view, 8> kOpeningMacros = {
    "@AREABEGIN", "@GROUPBEGIN", "@FILEBEGIN", "@REQUESTBEGIN", "@BILLBEGIN", "@PENDINGBEGIN", "@CONFBEGIN", "@TEST"};

std::optional<std::string_view> IncludedPath(std::string_view line) {
  const std::size_t macro = FindNoCase(line, kIncludeMacro);
  if (macro == std::string_view::npos) return std::nullopt;
  std::string_view path = line.substr(macro + kIncludeMacro.size());
  path = path.substr(0, path.find(')'));
  if (path.starts_with('"') || path.starts_with('\'')) path.remove_prefix(1);
  if (path.ends_with('"') || path.ends_with('\'')) path.remove_suffix(1);
  return path;
}

class Loader {
 public:
  explicit Loader(const Config& config) : config_(config) {}

  void Load(const Path& path) {
    if (std::any_of(chain_.begin(), chain_.end(), [&](const Path& open) { return IsSameFile(open, path); })) return;
    auto reader = ResetTextEx(path);
    if (!reader) return;
    chain_.push_back(path);
    while (const auto line = reader->TextReadLine()) {
      if (line->starts_with(kEndOfFileMark)) break;
      AppendTemplateLine(*line);
    }
    chain_.pop_back();
  }

  std::optional<TemplateList> TakeLines() { return std::move(lines_); }

 private:
  void AppendTemplateLine(std::string_view line) {
    const bool isComment = line.starts_with(';');
    if (const auto path = IncludedPath(line); path && !isComment) return Load(config_.HostPath(*path));
    if (!lines_) lines_.emplace();
    if (!isComment) lines_->push_back({WithPlainBlanks(line), ContainsNoCase(line, "@OVERFLOW")});
  }

  const Config& config_;
  // The files that are being read, outermost first.
  std::vector<Path> chain_;
  std::optional<TemplateList> lines_;
};

}  // namespace

std::optional<TemplateList> LoadTemplateFile(const Config& config, std::string_view name) {
  if (name.ends_with(kExtension)) name.remove_suffix(kExtension.size());
  const std::string baseName = FileNameOf(name);
  if (baseName.empty()) return std::nullopt;

  Loader loader(config);
  loader.Load(Concat(config.HostDirectoryOrSystemDir(config.Setup().TemplatePath), baseName, kExtension));
  return loader.TakeLines();
}

bool CheckTemplateBlocks(const TemplateList& lines) {
  int open = 0;
  for (const TemplateLine& line : lines) {
    const std::string text = UpperStr(line.Text);
    const auto holds = [&](std::string_view macro) { return Contains(text, macro); };
    if (std::any_of(kOpeningMacros.begin(), kOpeningMacros.end(), holds)) ++open;
    if (holds("@END")) --open;
  }
  return open == 0;
}

std::string WithPlainBlanks(std::string_view text) { return ReplaceChar(text, '\xFF', ' '); }

}  // namespace gorvan::apl
