/*
 * Rewrites the mailer's alias file so that its entries point at a newly arrived file. The setup
 * decides between two formats: fixed records of 128 bytes for Portal of Power, or lines of text
 * for the rest. Either way the whole file is read, edited in memory and replaced in one go, and
 * only if something changed. An update selects its entries by alias or by a mask on the paths they
 * hold. Each update object serves a single call, and its change flag starts out false.
 */
#include "fileecho/import/alias_file.h"

#include <algorithm>
#include <functional>

#include "config/config.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/file_mask.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr int kLogLevel = 4;
// A blank ends a word and a semicolon starts a comment, so a path with either would be read back
// as something else.
constexpr CharSet kNotInWords = kControlChars | CharSet(" ;\x7F");
constexpr CharSet kNotInAliases = kNotInWords | CharSet("/\\*?");

// A record of Portal of Power's alias file.
struct PortalAliasRec {
  std::uint8_t Unused0 = 0;
  ShortString<20> Alias;
  ShortString<79> FilePath;
  Bytes<26> Unused102{};
};
// One byte, 21 for the alias with its length, 80 for the path and 26 unused make 128, with the
// path at 1 + 21 = 22. Records are copied to and from the file as raw bytes, so this layout must
// not shift.
static_assert(sizeof(PortalAliasRec) == 128 && offsetof(PortalAliasRec, FilePath) == 22);

bool HoldsAny(std::string_view text, const CharSet& set) {
  return std::any_of(text.begin(), text.end(), [&](char c) { return set.Has(c); });
}

// "ALIAS   /path/FILE.ZIP /path/OTHER.ZIP /password  ; comment"
struct AliasLine {
  // The alias and the file names, each with the blanks after it.
  std::vector<std::string> Words;
  // The password and the comment, with the blanks before them.
  std::string Tail;

  // Splits a line so that Text() can put it together again with its spacing. "NODELIST  /f/NL.ZIP
  // /pw ; x" gives the words "NODELIST  " and "/f/NL.ZIP", and the tail " /pw ; x".
  explicit AliasLine(std::string_view line) {
    std::string_view entry = TrimmedRightView(line.substr(0, line.find(';')), {' '});
    for (std::string_view rest = entry; !rest.empty();) {
      const std::string_view word = rest.substr(0, rest.find_first_not_of(' ', rest.find(' ')));
      // From the third word on, one whose only slash is its first character is the password. It
      // ends the file names, and the blanks before it move from the last word to the tail.
      if (Words.size() >= 2 && word.rfind('/') == 0) {
        entry = TrimmedRightView(entry.substr(0, entry.size() - rest.size()), {' '});
        Words.back().resize(TrimmedRightView(Words.back(), {' '}).size());
        break;
      }
      Words.emplace_back(word);
      rest.remove_prefix(word.size());
    }
    Tail = line.substr(entry.size());
  }

  bool IsEntry() const { return Words.size() >= 2; }
  // "*" is a catch-all, whereas "*.ZIP" is not.
  bool IsCatchAll() const { return !Words.empty() && Words[0].starts_with('*') && !Words[0].starts_with("*."); }
  std::string Text() const { return Join(Words, "") + Tail; }
};

// The word and at least one blank, up to the column.
std::string Padded(std::string_view word, std::size_t column) { return PadRightBlanks(Concat(word, ' '), column); }

class AliasUpdate {
 public:
  AliasUpdate(const Config& config, Log& log, const Path& file)
      : config_(config),
        log_(log),
        file_(file),
        aliasFile_(Path::Exact(config.HostPath(config.Setup().AliasFile))),
        ownFormat_(!config.Setup().FileRequest.PlainAliasFile),
        mailer_(config.Setup().MailerMode) {}

  void ByName(std::string_view alias) {
    // In the binary format only existing records change; an alias that has none is not added.
    if (IsBinary()) return UpdateRecords([alias](const PortalAliasRec& record) { return record.Alias == alias; });
    UpdateText([&](std::vector<AliasLine>& lines) { PointAlias(lines, alias); });
  }

  void ByMask(std::string_view mask) {
    if (IsBinary()) return UpdateRecords([&](const PortalAliasRec& record) { return Matches(record.FilePath, mask); });
    UpdateText([&](std::vector<AliasLine>& lines) {
      for (AliasLine& line : lines) ReplaceMatches(line, mask);
    });
  }

 private:
  bool IsBinary() const { return ownFormat_ && mailer_ == MailerModeType::PortalOfPower; }

  std::string_view Prefix() const {
    return ownFormat_ && (mailer_ == MailerModeType::BinkleyMode || mailer_ == MailerModeType::McMailMode) ? "@" : "";
  }

  bool Matches(std::string_view path, std::string_view mask) const {
    // The mask is held against the name alone. The directory must be the new file's own once the
    // stored path is translated for this host.
    return MatchFileMaskNoCase(mask, FileNameOf(path)) &&
           EqualsNoCase(config_.HostDirectory(SplitFileName(path).Directory), file_.Directory());
  }

  void NoteChange() {
    changed_ = true;
    log_.WriteLog(kLogLevel, LogSet::Main, '#', Concat("Updating ", aliasFile_.Text(), " with ", file_.Text()));
  }

  void Store(std::string_view bytes) const {
    if (changed_ && !ReplaceFile(aliasFile_, bytes, Durability::Synced)) {
      log_.WriteLog(kLogLevel, LogSet::Main, '?', "Error updating alias file " + aliasFile_.Text());
    }
  }

  void UpdateRecords(const std::function<bool(const PortalAliasRec&)>& selects) {
    Result<std::string> bytes = ReadWholeFile(aliasFile_);
    // A path that does not fit the field would be cut, so the file is left as it is.
    if (!bytes || file_.Text().size() > decltype(PortalAliasRec::FilePath)::kCapacity) return;
    // An incomplete record at the end is not edited, but is written back with the rest.
    for (std::size_t offset = 0; offset + sizeof(PortalAliasRec) <= bytes->size(); offset += sizeof(PortalAliasRec)) {
      auto record = RecordFrom<PortalAliasRec>(*bytes, offset);
      if (!selects(record)) continue;
      record.FilePath = file_.Text();
      // The record was read whole and has the same size, so its unused bytes survive and later
      // offsets still hold.
      bytes->replace(offset, sizeof record, BytesOf(record));
      NoteChange();
    }
    Store(*bytes);
  }

  void UpdateText(const std::function<void(std::vector<AliasLine>&)>& edit) {
    const Result<std::string> stored = ReadWholeFile(aliasFile_);
    if (!stored || HoldsAny(file_.Text(), kNotInWords)) return;
    std::vector<AliasLine> lines;
    for (std::string_view rest = *stored; !rest.empty();) {
      lines.emplace_back(TrimmedRightView(SplitFirstWord(rest, '\n'), {'\r'}));
    }
    edit(lines);

    // One CRLF anywhere makes every line end in CRLF. The last line gets an end even if it had
    // none.
    const std::string_view lineEnd = Contains(*stored, "\r\n") ? "\r\n" : "\n";
    std::string text;
    for (const AliasLine& line : lines) text.append(line.Text()).append(lineEnd);
    Store(text);
  }

  // Paths stand in the column of the first entry's. A new entry goes before the first catch-all, which would hide it.
  void PointAlias(std::vector<AliasLine>& lines, std::string_view alias) {
    // 0 means that no entry has set the column yet. A name too long for the column widens it for
    // the entries written from then on.
    std::size_t column = 0;
    const auto entryFor = [&](std::string_view name) {
      NoteChange();
      column = std::max(column, name.size() + 1);
      return Padded(Concat(Prefix(), name), column) + file_.Text();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!changed_ && lines[i].IsCatchAll()) {
        // Two more than the alias leaves room for the "@" and one blank: NODELIST gives 10, just
        // what "@NODELIST " takes.
        if (column == 0) column = alias.size() + 2;
        // The new line pushes the catch-all one place down. The extra step puts i on it, and the
        // loop then moves past it.
        lines.emplace(lines.begin() + i++, entryFor(alias));
      } else if (lines[i].IsEntry()) {
        if (column == 0) column = lines[i].Words[0].size();
        std::string_view name = TrimmedView(lines[i].Words[0]);
        if (name.starts_with(Prefix())) name.remove_prefix(Prefix().size());
        // The new file replaces all file names of the entry, while the password and comment stay.
        // The name is a view into the old line, so the new one is built completely before it is
        // assigned.
        if (EqualsNoCase(name, alias)) lines[i] = AliasLine(entryFor(name) + lines[i].Tail);
      }
    }
    if (!changed_) lines.emplace_back(entryFor(alias));
  }

  void ReplaceMatches(AliasLine& line, std::string_view mask) {
    // Word 0 is the alias, not a path.
    for (std::size_t i = 1; i < line.Words.size(); ++i) {
      std::string& word = line.Words[i];
      if (!Matches(TrimmedView(word), mask)) continue;
      // A word in the middle keeps its width where the new path allows, so that what follows stays
      // in its column. The last word needs no padding, since the tail brings its own blanks.
      word = i + 1 < line.Words.size() ? Padded(file_.Text(), word.size()) : file_.Text();
      NoteChange();
    }
  }

  const Config& config_;
  Log& log_;
  const Path& file_;
  const Path aliasFile_;
  const bool ownFormat_;
  const MailerModeType mailer_;
  // Besides allowing the write, this tells PointAlias that the alias has already been placed.
  bool changed_ = false;
};

}  // namespace

void UpdateAliasByName(const Config& config, Log& log, const Path& file, std::string_view alias) {
  if (!alias.empty() && !HoldsAny(alias, kNotInAliases)) AliasUpdate(config, log, file).ByName(alias);
}

void UpdateAliasByMask(const Config& config, Log& log, const Path& file, std::string_view mask) {
  AliasUpdate(config, log, file).ByMask(mask);
}

}  // namespace gorvan
