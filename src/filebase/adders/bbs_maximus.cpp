// Maximus: areas are blocks of keyword lines in a control file, which may group them into divisions.
#include <optional>

#include "filebase/adders/adder_base.h"
#include "filebase/text/lines.h"
#include "filebase/text/text_list.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr CharSet kPadding{' ', '\t', '\0'};

struct ControlLine {
  std::string_view Text;
  // Both are empty for a line of one word.
  std::string_view Keyword;
  std::string_view Value;

  bool Sets(std::string_view keyword) const { return EqualsNoCase(Keyword, keyword); }
  bool EndsDivision() const { return EqualsNoCase(Text, "FILEDIVISIONEND"); }
  bool BeginsDivision() const { return ContainsNoCase(Text, "FILEDIVISIONBEGIN"); }
};

ControlLine TakeControlLine(std::string_view& rest) {
  const std::string_view text = TrimmedView(TakeStoredLine(rest), kPadding);
  const std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) return {text};
  return {text, text.substr(0, blank), TrimmedView(text.substr(blank), kPadding)};
}

bool SameDirectory(std::string_view a, std::string_view b) {
  return EqualsNoCase(ComparableDirectory(a), ComparableDirectory(b));
}

class TAutoAdder_Maximus final : public TBBSAutoAdderBase {
 public:
  TAutoAdder_Maximus(Config& config, Log& log) : TBBSAutoAdderBase(config, log, "FILEAREA.CTL", 1) {}

 private:
  struct Template {
    std::string_view Acs;
    std::string_view Upload;
    std::string_view Download;
  };

  std::string FileListName() const override { return Concat(Directory(), kFilesBbs); }

  // The new block goes before the first division line after the template, else into the last division, else last.
  bool PathExists() override {
    control_ = AreaFile().ReadAll();
    template_ = {};
    std::optional<std::size_t> nextToTemplate;
    std::size_t lastDivisionEnd = std::string::npos;
    bool afterTemplate = false;
    int areas = 0;
    for (std::string_view rest = control_; !rest.empty();) {
      const std::size_t offset = control_.size() - rest.size();
      const ControlLine line = TakeControlLine(rest);
      if (StartsWithNoCase(line.Text, "FILEAREA") && IsTemplate(++areas)) {
        if (ReadTemplate(rest)) return true;
        afterTemplate = true;
      } else if (ContainsNoCase(line.Text, "DOWNLOAD")) {
        if (SameDirectory(line.Value, Directory())) return true;
      } else if (afterTemplate && !nextToTemplate && (line.EndsDivision() || line.BeginsDivision())) {
        nextToTemplate = offset;
      }
      if (line.EndsDivision()) lastDivisionEnd = offset;
    }
    insertAt_ = nextToTemplate.value_or(lastDivisionEnd);
    return false;
  }

  // True when it meets the echo's directory.
  bool ReadTemplate(std::string_view& rest) {
    while (!rest.empty()) {
      const ControlLine line = TakeControlLine(rest);
      if (line.Sets("END")) break;
      if (line.Sets("ACS")) template_.Acs = line.Value;
      if (line.Sets("UPLOAD")) template_.Upload = line.Value;
      if (line.Sets("DOWNLOAD")) template_.Download = line.Value;
      if (SameDirectory(template_.Download, Directory())) return true;
    }
    return false;
  }

  bool WriteArea(BbsUpdate& update) override {
    const bool uploadsFollow = template_.Upload.empty() || SameDirectory(template_.Upload, template_.Download);
    const std::vector<std::string> block = {
        Concat("FileArea ", Area().Tag),
        Concat("Desc ", Area().Description),
        "Download " + Directory(),
        Concat("Upload ", uploadsFollow ? std::string_view(Directory()) : template_.Upload),
        "FileList " + FileListName(),
        Concat("ACS ", template_.Acs),
        "End FileArea",
        "",
    };
    update.Replace(AreaFile(), WithLinesInserted(control_, insertAt_, block), ".TMP", Durability::Synced);
    return true;
  }

  std::string control_;
  // Views of control_.
  Template template_;
  std::size_t insertAt_ = std::string::npos;
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakeMaximusAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_Maximus>(config, log);
}

}  // namespace gorvan
