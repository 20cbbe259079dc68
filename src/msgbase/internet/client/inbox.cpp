#include "msgbase/internet/client/inbox.h"

#include <utility>
#include <vector>

#include "msgbase/internet/client/folder_lists.h"
#include "msgbase/internet/client/uucp.h"
#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

// A file for each mail. The folder is listed once, at the start.
class FolderInbox final : public Inbox {
 public:
  FolderInbox(pop_style kind, const std::string& folder, std::string_view extension)
      : kind_(kind),
        folder_(folder),
        names_(Path::Exact(folder)),
        entries_(ListDirectory(Path::Exact(folder), Concat("*.", IsUucp() ? "X" : extension)).ValueOr({})) {}

  std::optional<SMTPobj> ReadNext() override {
    while (next_ < entries_.size()) {
      const std::optional<Path> found = MailFileOf(entries_[next_++]);
      const Result<File> file = found ? File::Open(*found, OpenMode::Read) : IoResult(IoResult::kFileNotFound);
      if (!file) continue;
      mailFile_ = *found;
      if (const auto text = file->ReadUpTo(0, kMostMailBytes)) return ParseMail(*text);
    }
    return std::nullopt;
  }

  std::string MailFile() const override { return mailFile_.Name(); }

  IoResult RemoveMessage() override {
    if (IoResult erased = EraseFileEx(mailFile_); !erased) return erased;
    const std::string name = mailFile_.Name();
    switch (kind_) {
      case pop_style::pop_uucp:
        return EraseFileEx(entries_[next_ - 1].Location);
      case pop_style::pop_ka9q:
        return IfPresent(WithExtension(name, ".WRK"), EraseFileEx);
      case pop_style::pop_pmmail:
        return IfPresent(kPmmailList, [&](const Path& list) { return PmmailRemoveBagEntry(list, name); });
      case pop_style::pop_mr2ice:
        return IfPresent(kMr2iList, [&](const Path& list) { return Mr2iRemoveEntry(list, name); });
      default:
        return {};
    }
  }

 private:
  bool IsUucp() const { return kind_ == pop_style::pop_uucp; }

  std::optional<Path> Find(std::string_view name) const {
    const std::optional<std::string> spelling = names_.Find(name);
    return spelling ? std::optional(Path::Exact(folder_, *spelling)) : std::nullopt;
  }

  template <typename Change>
  IoResult IfPresent(std::string_view name, Change change) const {
    const std::optional<Path> path = Find(name);
    return path ? change(*path) : IoResult();
  }

  // What UUCP lists are job files, and a job's mail is in its data file.
  std::optional<Path> MailFileOf(const DirEntry& entry) const {
    if (!IsUucp()) return entry.Location;
    return IsRmailJob(entry.Location) ? Find(CutAtChar(entry.Name, '.') + ".D") : std::nullopt;
  }

  pop_style kind_;
  std::string folder_;
  NameIndex names_;
  std::vector<DirEntry> entries_;
  std::size_t next_ = 0;
  Path mailFile_;
};

}  // namespace

std::unique_ptr<Inbox> OpenInbox(pop_style kind, const std::string& folder, std::string_view extension) {
  switch (kind) {
    case pop_style::pop_nettamer:
      return OpenNetTamerInbox(folder);
    case pop_style::pop_eudora:
      return OpenEudoraInbox(folder);
    case pop_style::pop_soup:
      return OpenSoupInbox(folder);
    case pop_style::pop_outlook:
      return OpenOutlookInbox(folder);
    default:
      return std::make_unique<FolderInbox>(kind, folder, extension);
  }
}

}  // namespace gorvan::internet
