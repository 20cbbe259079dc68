#include "outbound/mailers/flow_file.h"

#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

struct Mark {
  char Character;
  AfterSending Then;
  bool Done = false;
};

constexpr Mark kTruncateMark{'#', AfterSending::Truncate};
constexpr Mark kDeleteMark{'^', AfterSending::Delete};
constexpr Mark kMarks[] = {kTruncateMark,
                           kDeleteMark,
                           {'-', AfterSending::Delete},
                           {'@', AfterSending::Keep},
                           {'~', AfterSending::Keep, true},
                           {'!', AfterSending::Keep, true}};

FlowLine ParseFlowLine(std::string_view text) {
  for (const Mark& mark : kMarks) {
    if (text.starts_with(mark.Character)) return {std::string(text), std::string(text.substr(1)), mark.Then, mark.Done};
  }
  return {std::string(text), std::string(text)};
}

// Nothing when a name cannot stand in a line.
std::optional<std::string> FlowLines(std::span<const Attachment> files) {
  std::string lines;
  for (const Attachment& file : files) {
    const std::string& path = file.File.Text();
    if (path.empty() || Contains(path, '\r') || Contains(path, '\n')) return std::nullopt;
    if (file.Then == AfterSending::Truncate) lines += kTruncateMark.Character;
    if (file.Then == AfterSending::Delete) lines += kDeleteMark.Character;
    (lines += AbsolutePath(path)) += '\n';
  }
  return lines;
}

// Another program may have left its last line without an end, and ours would then spoil both.
bool EndsInsideLine(const File& file) {
  const std::int64_t size = file.Size();
  return size > 0 && file.ReadRecordAt<char>(size - 1) != '\n';
}

enum class LastLine { Unknown, IsWhole };

void CutBack(const Path& flowFile, std::int64_t size) {
  Result<File> file = File::Open(flowFile, OpenMode::ReadWrite);
  if (file && file->Truncate(size)) (void)file->Close();
}

// The file keeps its time, by which mailers tell how long mail has been waiting. Lines whose close failed are cut off
// again, as the caller then sends their files another way.
IoResult AppendLines(const Path& flowFile, std::string_view lines, LastLine last = LastLine::Unknown) {
  Result<File> file = File::OpenForAppending(flowFile);
  if (!file) return file.Error();
  const FileTime time = file->GetFileTime();
  const std::int64_t size = file->Size();
  const bool needsEnd = last == LastLine::Unknown && EndsInsideLine(*file);
  IoResult written = needsEnd ? file->Append(Concat('\n', lines)) : file->Append(lines);
  if (!written) return written;
  (void)file->SetFileTime(time);  // refused for a file that the mailer owns
  IoResult closed = file->Close();
  if (!closed) CutBack(flowFile, size);
  return closed;
}

// The pending file goes only when its lines are in the flow file. Should it refuse to, emptying it does as well; should
// it refuse that too, its lines are cut off the flow file again, for the next attach would move them once more.
IoResult AppendAfterPending(const Path& flowFile, const Path& pending, std::string_view pendingLines,
                            std::string_view lines) {
  const std::int64_t size = FindEntry(flowFile).value_or(DirEntry{}).Size;
  if (IoResult written = AppendLines(flowFile, AddTrailingChar(pendingLines, '\n').append(lines)); !written) {
    return written;
  }
  IoResult erased = EraseFileEx(pending);
  if (erased || TruncateFile(pending)) return {};
  CutBack(flowFile, size);
  return erased;
}

std::size_t LineCount(std::string_view text) { return SplitWords(text, {'\r', '\n', '\0'}).size(); }

}  // namespace

Result<std::vector<FlowLine>> ReadFlowFile(const Path& flowFile) {
  const Result<std::string> text = ReadWholeFile(flowFile, OpenMode::ReadDenyWrite);
  if (!text) return text.Error();
  std::vector<FlowLine> lines;
  for (const std::string_view line : SplitWords(*text, {'\r', '\n', '\0'})) lines.push_back(ParseFlowLine(line));
  return lines;
}

IoResult RewriteFlowFile(const Path& flowFile, std::span<const FlowLine> lines) {
  if (lines.empty()) return EraseFileEx(flowFile);
  Result<Replacement> replacement = Replacement::Begin(flowFile, Durability::Cached);
  if (!replacement) return replacement.Error();
  for (const FlowLine& line : lines) replacement->Out().WriteLine(line.Text);
  const IoResult dated = replacement->Out().Flushed().SetFileTime(FileTimeOf(flowFile));
  return dated ? replacement->Commit() : dated;
}

Result<std::size_t> MergePendingFlowFile(const Path& pending, const Path& flowFile) {
  const Result<std::string> waiting = ReadWholeFile(pending);
  if (!waiting) return waiting.Error();
  // Even an empty flow file makes the mailer call.
  const IoResult merged =
      LineCount(*waiting) == 0 ? EraseFileEx(pending) : AppendAfterPending(flowFile, pending, *waiting, "");
  if (!merged) return merged;
  return LineCount(*waiting);
}

std::string MovedPendingText(const Path& pending, const Path& flowFile, std::size_t lines) {
  return Concat("Msg  Moved ", lines, lines == 1 ? " line" : " lines", " of pending flo file ", pending.Text(),
                " into ", flowFile.Name());
}

// The directories are nearly always there, so they are looked at only when the flag cannot be made.
std::optional<FlowClaim> FlowClaim::Take(const FlowNames& names, const netaddress& address, SettledFlowFiles& settled,
                                         RunFlags& runFlags, Log& log) {
  SystemFiles files = names.FilesOf(address);
  if (BusyFlag flag(files.BusyFlag(), runFlags); flag.IsHeld() || flag.IsBusy()) {
    return FlowClaim(std::move(files), std::move(flag), settled, log);
  }
  for (const std::string& directory : {names.ZoneDirectory(address.Zone), files.Directory()}) {
    if (const IoResult made = EnsureDirectory(Path::Exact(directory)); !made) {
      log.WriteLog(0, LogSet::Main, '?',
                   Concat("Unable to create holding directory for ", AddressToStr(address), ": ", directory, " (",
                          made.Reason(), ')'));
      return std::nullopt;
    }
  }
  BusyFlag flag(files.BusyFlag(), runFlags);
  return FlowClaim(std::move(files), std::move(flag), settled, log);
}

// A pending file that cannot be read waits for a later attach.
IoResult FlowClaim::AppendToFlowFile(const Path& flowFile, const Path& pending, std::string_view lines) const {
  if (settled_.contains(flowFile.Text())) {
    IoResult written = AppendLines(flowFile, lines, LastLine::IsWhole);
    if (!written) settled_.erase(flowFile.Text());
    return written;
  }
  if (const Result<std::string> waiting = ReadWholeFile(pending)) {
    IoResult written = AppendAfterPending(flowFile, pending, *waiting, lines);
    if (const std::size_t moved = LineCount(*waiting); written && moved > 0) {
      log_.WriteLog(0, LogSet::Main, '$', MovedPendingText(pending, flowFile, moved));
    }
    return written;
  }
  IoResult written = AppendLines(flowFile, lines);
  if (written && !NameExists(pending)) settled_.insert(flowFile.Text());
  return written;
}

std::optional<std::string> FlowClaim::Attach(std::span<const Attachment> files, FlavourTypeSet flavours) const {
  const std::optional<std::string> lines = FlowLines(files);
  if (!lines || lines->empty()) return std::nullopt;

  const char letter = FlavourLetter(flavours);
  const Path flowFile = files_.FlowFile(letter);
  const Path pending = files_.PendingFlowFile(letter);
  if (IsBusy()) settled_.erase(flowFile.Text());
  const Path& written = IsBusy() ? pending : flowFile;
  const IoResult result = IsBusy() ? AppendLines(pending, *lines) : AppendToFlowFile(flowFile, pending, *lines);
  if (result) return written.Name();
  log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText("update", written, result));
  return std::nullopt;
}

}  // namespace gorvan
