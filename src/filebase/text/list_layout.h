// The line format of FILES.BBS and its relatives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "filebase/bbs_package.h"
#include "filebase/file_record.h"
#include "shared/records/setup_record.h"

namespace gorvan {

// The package names a list in a layout of its own for each area.
bool HasOwnListLayout(BbsPackage package);

// The word has the form of an 8.3 name, with its dot.
bool IsFileName83(std::string_view word);

// An entry is a line that starts with the file's name, followed by any number of continuation lines.
class ListLayout {
 public:
  ListLayout(BbsPackage kind, const GORVANcfg& setup);

  // What a new list starts with.
  std::string Heading() const;
  // The lines of an entry. Only TBBS lists hold the download path.
  std::string Format(const filerecord& entry, std::string_view downloadPath) const;

  bool IsContinuation(std::string_view line) const;
  // The word that is the file's name if the line starts an entry. Empty for a line that starts with a blank.
  std::string_view NameOn(std::string_view line) const { return Split(line).Name; }
  // Reads the lines of an entry. Nothing when they lack the columns that this kind of list has.
  std::optional<filerecord> Parse(std::string_view lines) const;

  BbsPackage Kind() const { return kind_; }
  bool operator==(const ListLayout&) const = default;

 private:
  struct EntryLine {
    std::string_view Name;
    std::string_view Rest;
  };

  EntryLine Split(std::string_view line) const;
  std::string NameAndColumns(const filerecord& entry) const;
  std::string PieceSeparator() const;
  std::string_view ContinuationText(std::string_view line) const;

  BbsPackage kind_;
  std::string firstPrefix_;
  char mark_;
  std::size_t indent_;
  std::size_t gap_;
  std::size_t width_;
  bool oneLine_;
};

}  // namespace gorvan
