// The four places a requested name is looked for: alias files, the request index, the file echoes and the directory
// lists, and the one step that sends what they find.
#include <algorithm>

#include "config/config.h"
#include "filebase/file_lists.h"
#include "robots/freq/file_request.h"
#include "shared/files/file_operations.h"
#include "shared/run_counters.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kMostDirListEntries = 2048;
constexpr std::size_t kIndexCheckInterval = 10;
constexpr std::size_t kAliasNameLength = 20;

// A requested name is matched only against the entries of a directory, never joined to its path.
bool IsSearchable(const FreqItem& item) {
  return !item.Name.empty() && !item.Satisfied && !item.PasswordError &&
         item.Name.find_first_of("/\\") == std::string::npos;
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string Masked(std::string_view password) { return password.empty() ? "" : "***"; }

std::string_view WithoutComment(std::string_view line) { return line.substr(0, line.find(';')); }

// The form in which two spellings of a directory compare equal.
std::string DirectoryKey(std::string_view directory) { return UpperStr(AsDirectory(WithForwardSlashes(directory))); }

struct AliasLine {
  std::string Name;
  std::vector<std::string> Paths;
  std::string Password;
};

// NAME PATH... [/PASSWORD]. The password begins at the first word after the first path that begins with "/" and holds
// no other "/", so that Unix paths are paths; "//" in a path stands for "/".
std::optional<AliasLine> ParseAliasLine(std::string_view text) {
  const std::string line = Trimmed(ReplaceChar(WithoutComment(text), '\t', ' '));
  const std::vector<std::string_view> words = SplitWords(line, {' '});
  if (words.size() < 2) return std::nullopt;
  AliasLine alias{.Name = UpperStr(words[0].substr(0, kAliasNameLength))};
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (i > 1 && word.starts_with('/') && word.find('/', 1) == std::string_view::npos) {
      const std::size_t at = static_cast<std::size_t>(word.data() - line.data()) + 1;
      alias.Password = UpperStr(Trimmed(line.substr(at)).substr(0, FreqItem::kPasswordLength));
      break;
    }
    std::string path(word);
    for (std::size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    alias.Paths.push_back(std::move(path));
  }
  return alias;
}

// The last word of a text and what precedes it, trimmed.
std::pair<std::string, std::string> SplitLast(std::string_view text) {
  const std::string_view trimmed = TrimmedView(text);
  const std::size_t blank = trimmed.rfind(' ');
  if (blank == std::string_view::npos) return {std::string(trimmed), ""};
  return {Trimmed(trimmed.substr(0, blank)), std::string(trimmed.substr(blank + 1))};
}

}  // namespace

void FileRequest::LoadDirList(std::string_view configured) {
  if (configured.empty() || dirTable_.size() >= kMostDirListEntries) return;
  Result<File> file = File::Open(Path(config_.HostPath(configured)), OpenMode::Read);
  if (!file) return;
  TextReader reader(*std::move(file));
  while (dirTable_.size() < kMostDirListEntries) {
    const std::optional<std::string> text = reader.TextReadLine();
    if (!text) break;
    std::string line = Trimmed(WithoutComment(*text));
    const std::string path = SplitFirstWord(line);
    if (path.empty()) continue;
    std::string_view password = TrimmedView(line);
    if (password.starts_with('/')) password.remove_prefix(1);
    dirTable_.push_back(
        {config_.HostDirectory(path), UpperStr(Trimmed(password).substr(0, FreqItem::kPasswordLength))});
  }
}

std::string FileRequest::DirListPassword(std::string_view directory) const {
  const std::string key = DirectoryKey(directory);
  for (const DirListEntry& entry : dirTable_) {
    if (DirectoryKey(entry.Path) == key) return entry.Password;
  }
  return {};
}

bool FileRequest::AlreadySent(std::string_view name) { return !sentNames_.insert(UpperStr(name)).second; }

bool FileRequest::AlreadySearched(std::string_view directory) {
  return !searchedDirectories_.insert(DirectoryKey(directory)).second;
}

const std::vector<DirEntry>& FileRequest::Listing(const std::string& directory) {
  auto found = listings_.find(directory);
  if (found == listings_.end()) {
    Result<std::vector<DirEntry>> entries = ListDirectory(Path::Exact(directory));
    found = listings_.emplace(directory, entries ? *std::move(entries) : std::vector<DirEntry>{}).first;
  }
  return found->second;
}

std::vector<FileRequest::FoundFile> FileRequest::Matching(const std::string& directory, std::string_view mask) {
  std::vector<FoundFile> files;
  for (const DirEntry& entry : Listing(directory)) {
    if (MatchSearchMask(mask, entry.Name)) files.push_back({directory, entry.Name, entry.Size, entry.Time});
  }
  return files;
}

bool FileRequest::PassesLimits(FreqItem& item, const FoundFile& file, std::string_view shownAs) {
  if (!LimitOk(static_cast<double>(WholeKilobytes(bytesSent_ + file.Size)), sizeLimit_)) {
    log_.WriteLog(0, LogSet::Main, '#', Concat("  Size limit: ", shownAs));
    item.SizeLimit = true;
    return false;
  }
  if (!LimitOk(DownloadMinutes(file.Size) + minutesSent_, timeLimit_)) {
    log_.WriteLog(0, LogSet::Main, '#', Concat("  Time limit: ", shownAs));
    item.TimeLimit = true;
    return false;
  }
  return true;
}

bool FileRequest::PassesPassword(FreqItem& item, std::string_view needed, std::string_view shownAs, char marker) {
  if (needed.empty() || item.Password == needed) return true;
  item.PasswordError = true;
  log_.WriteLog(0, LogSet::Main, marker,
                Concat("  Perr: ", shownAs, " expected '", Masked(needed), "' received '", Masked(item.Password), "'"));
  return false;
}

void FileRequest::SendFound(FreqItem& item, const FoundFile& file, const FileMGRrec* echo, FreqSource source) {
  if (!AlreadySent(file.Name)) return OfferFile(item, file, echo, source);
  item.Found = true;
  if (source == FreqSource::AliasFile) item.Name.clear();
}

void FileRequest::OfferFile(FreqItem& item, const FoundFile& file, const FileMGRrec* echo, FreqSource source) {
  item.Found = true;
  if (source == FreqSource::AliasFile) {
    item.Name.clear();
  } else if (!HasWildcards(item.Name)) {
    item.Satisfied = true;
  }
  ++filesSent_;
  bytesSent_ += file.Size;
  minutesSent_ += DownloadMinutes(file.Size);

  ToBeRepRec record;
  record.FileName = file.Name;
  record.FileSize = static_cast<std::int32_t>(std::min<std::int64_t>(file.Size, INT32_MAX));
  record.FileDate = static_cast<std::int32_t>(file.Date);
  record.FileFrom = record.FileOrigin = config_.Setup().MainAddress();
  if (echo) record.SetEcho(*echo);
  if (source != FreqSource::IndexDirectory) record.DownTime = DownloadMinutes(file.Size);
  const bool useBase = source != FreqSource::AreaScan || (echo && echo->Has(EchoOption::UpdateFileBase));
  record.FileDesc = services_.Lists.GetFileDescription(file.Directory, file.Name, {.AlsoPlainList = useBase}).Text;

  ++services_.Counters.FilesRequested;
  AddSentRecord(record);
  WriteResponseLine(false, file.Directory + file.Name);
  log_.WriteLog(0, LogSet::Main, '#', Concat("  Send: ", file.Directory, file.Name));
  if (echo && requester_.Node.NodeFound() && requester_.Node.TicWithFreq)
    WriteRequestTic(record, *echo, file.Directory + file.Name);
}

void FileRequest::AddSentRecord(const ToBeRepRec& record) {
  sentList_->Contents().Append(BytesOf(record)).OrThrow();
  ++sentCount_;
}

ToBeRepRec FileRequest::LoadSentRecord(std::size_t index) {
  const std::optional<ToBeRepRec> record =
      sentList_->Contents().ReadRecordAt<ToBeRepRec>(static_cast<std::int64_t>(index * sizeof(ToBeRepRec)));
  if (!record) IoResult(IoResult::kReadError).OrThrow();
  return *record;
}

void FileRequest::SearchAliasFile(std::string_view configured) {
  if (configured.empty()) return;
  Result<File> file = File::Open(Path(config_.HostPath(configured)), OpenMode::Read);
  if (!file) return;
  TextReader reader(*std::move(file));
  while (FileLimitOk() && TimeLeft()) {
    const std::optional<std::string> text = reader.TextReadLine();
    if (!text) break;
    const std::optional<AliasLine> alias = ParseAliasLine(*text);
    if (!alias) continue;
    const auto item =
        std::find_if(items_.begin(), items_.end(), [&](const FreqItem& i) { return UpperStr(i.Name) == alias->Name; });
    if (item == items_.end() || alias->Name.empty()) continue;

    std::string password = alias->Password;
    for (std::size_t p = 0; p < alias->Paths.size() && (p == 0 || FileLimitOk()); ++p) {
      const FileNameParts parts = SplitFileName(alias->Paths[p]);
      const std::string directory = config_.HostDirectory(parts.Directory.empty() ? "./" : parts.Directory);
      if (password.empty()) password = DirListPassword(directory);
      if (!PassesPassword(*item, password, alias->Paths[p], '#')) continue;
      const std::vector<FoundFile> files = Matching(directory, parts.Name + parts.Extension);
      std::size_t f = 0;
      for (; f < files.size() && FileLimitOk() && TimeLeft(); ++f) {
        if (PassesLimits(*item, files[f], files[f].Directory + files[f].Name)) {
          SendFound(*item, files[f], nullptr, FreqSource::AliasFile);
        }
      }
      if (f < files.size() && fileLimit_ != 0 && filesSent_ == fileLimit_) {
        std::for_each(item, items_.end(), [](FreqItem& i) { i.NumberLimit = true; });
      }
    }
  }
}

bool FileRequest::SearchRequestIdx() {
  Result<File> file = File::Open(Path(config_.SystemDir() + std::string(kRequestIndexName)), OpenMode::Read);
  if (!file) {
    log_.WriteLog(0, LogSet::Main, '#', "Unable to open REQUEST.IDX file, scanning areas instead");
    return false;
  }
  TextReader reader(*std::move(file));
  IndexedDirectory at;
  for (std::size_t count = 1;; ++count) {
    if (count % kIndexCheckInterval == 0 && (!TimeLeft() || !HasOpenRequest())) break;
    if (!FileLimitOk()) break;
    const std::optional<std::string> line = reader.TextReadLine();
    if (!line) break;
    if (line->empty()) continue;
    const auto kind = static_cast<RequestIndexLine>((*line)[0]);
    const std::string_view rest = std::string_view(*line).substr(1);
    if (kind == RequestIndexLine::EchoDirectory || kind == RequestIndexLine::EchoDirectoryOnce ||
        kind == RequestIndexLine::PlainDirectory) {
      at = EnterIndexedDirectory(kind, rest);
    } else if (kind == RequestIndexLine::File && at.Open) {
      SendIndexedFile(at, rest);
    }
  }
  return true;
}

FileRequest::IndexedDirectory FileRequest::EnterIndexedDirectory(RequestIndexLine kind, std::string_view fields) {
  IndexedDirectory at;
  if (kind == RequestIndexLine::PlainDirectory) {
    auto [path, level] = SplitLast(fields);
    at.Directory = config_.HostDirectory(path);
    at.Open = !at.Directory.empty() && ((level == "0") || (level == "1" && session_.Listed) ||
                                        (level == "2" && session_.Listed && session_.Protected));
  } else {
    auto [head, group] = SplitLast(fields);
    auto [path, echoTag] = SplitLast(head);
    at.Directory = config_.HostDirectory(path);
    at.Tag = echoTag;
    at.Open = !at.Directory.empty() && OpenToGroup(static_cast<std::uint8_t>(std::atoi(group.c_str()))) &&
              (kind == RequestIndexLine::EchoDirectory || !AlreadySearched(at.Directory));
  }
  at.Password = DirListPassword(at.Directory);
  return at;
}

void FileRequest::SendIndexedFile(IndexedDirectory& at, std::string_view fields) {
  std::string words(fields);
  const std::string name = SplitFirstWord(words);
  std::optional<FoundFile> onDisk;
  bool looked = false;
  for (FreqItem& item : items_) {
    if (!IsSearchable(item) || !MatchSearchMask(item.Name, name)) continue;
    // The index may be older than the directory: what counts is the file as it is now.
    if (!looked) {
      looked = true;
      for (const DirEntry& entry : Listing(at.Directory)) {
        if (EqualsNoCase(entry.Name, name)) {
          onDisk = FoundFile{at.Directory, entry.Name, entry.Size, entry.Time};
          if (entry.Name == name) break;
        }
      }
    }
    if (!onDisk) break;
    if (!PassesLimits(item, *onDisk, onDisk->Directory + onDisk->Name)) continue;
    if (!PassesPassword(item, at.Password, onDisk->Directory + onDisk->Name, '#')) continue;
    if (!at.Tag.empty() && !at.EchoLooked) {
      at.Echo = config_.FindFileArea(at.Tag);
      at.EchoLooked = true;
    }
    if (!at.Tag.empty() && !at.Echo) {
      log_.WriteLog(0, LogSet::Main, '!', "Unknown fileecho in REQUEST.IDX. Run GVNUTIL CompileRequestIdx to correct.");
      continue;
    }
    SendFound(item, *onDisk, at.Echo ? &*at.Echo : nullptr,
              at.Echo ? FreqSource::IndexEcho : FreqSource::IndexDirectory);
  }
}

void FileRequest::ScanRequestAreas() {
  auto walk = config_.WalkFileAreas();
  for (std::optional<StoredEcho> echo = config_.NextFileArea(walk); echo; echo = config_.NextFileArea(walk)) {
    const std::string directory = config_.HostDirectory(echo->DestDir);
    if (!directory.empty() && OpenToGroup(echo->Group) && !echo->Has(EchoOption::PassThru) &&
        !AlreadySearched(directory)) {
      const std::string password = DirListPassword(directory);
      for (FreqItem& item : items_) {
        if (!FileLimitOk()) break;
        if (!IsSearchable(item)) continue;
        for (const FoundFile& file : Matching(directory, item.Name)) {
          if (!FileLimitOk() || !TimeLeft()) break;
          const std::string shownAs = file.Directory + file.Name;
          if (PassesLimits(item, file, shownAs) && PassesPassword(item, password, shownAs, '#')) {
            SendFound(item, file, &*echo, FreqSource::AreaScan);
          }
        }
      }
    }
    if (!FileLimitOk() || !SizeLimitOk() || !TimeLeft() || !HasOpenRequest()) break;
  }
}

void FileRequest::ScanRequestDirs() {
  for (const DirListEntry& entry : dirTable_) {
    if (!TimeLeft() || !HasOpenRequest() || !SizeLimitOk() || !FileLimitOk()) break;
    if (AlreadySearched(entry.Path)) continue;
    for (FreqItem& item : items_) {
      if (!FileLimitOk() || !TimeLeft()) break;
      if (!IsSearchable(item)) continue;
      const std::vector<FoundFile> files = Matching(entry.Path, item.Name);
      if (files.empty()) continue;
      if (!PassesPassword(item, entry.Password, files.front().Directory + files.front().Name, '!')) continue;
      std::size_t f = 0;
      for (; f < files.size() && FileLimitOk() && TimeLeft(); ++f) {
        if (PassesLimits(item, files[f], files[f].Directory + files[f].Name)) {
          SendFound(item, files[f], nullptr, FreqSource::DirectoryList);
        }
      }
      if (f < files.size() && fileLimit_ != 0 && filesSent_ == fileLimit_) item.NumberLimit = true;
    }
  }
}

}  // namespace gorvan
