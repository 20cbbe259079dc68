/*
 * Keeps one EzyCom area in a header file and a text file, and updates the files that all areas
 * share. The area number gives directory and file names, and a message's position gives its
 * number, so dropping messages shifts the numbers of those behind them. Appending puts text and
 * header into one BaseChange; packing notes the live messages, lets the purge rules thin them out
 * and writes the rest through BaseRewrite with their reply links adjusted. Each shared file is
 * opened, changed and closed again within one call.
 */
#include "msgbase/bases/ezycom/ezycom_base.h"

#include <limits>

#include "msgbase/bases/common/base_change.h"
#include "msgbase/bases/common/base_rewrite.h"
#include "msgbase/bases/common/renumbering.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

constexpr int kAreasPerDirectory = 100;
// The BBS type of the releases before 1.10.
constexpr std::uint8_t kShortNamesBbsType = 4;

std::string AreaFileName(char kind, std::uint8_t bbsType, std::uint16_t area) {
  // Numbers start over in each directory: area 100 gives 100, and area 101 gives 1. For kind H,
  // area 101 is thus MSGH001.BBS with the short names and MH00001.BBS otherwise.
  const int number = (area - 1) % kAreasPerDirectory + 1;
  if (bbsType == kShortNamesBbsType) return Concat("MSG", kind, ZeroPadded(number, 3), ".BBS");
  return Concat('M', kind, ZeroPadded(number, 5), ".BBS");
}

// Never opens a file that is there: closing it again would drop a lock that this process holds.
IoResult CreateWhenMissing(const Path& name) {
  if (NameExists(name)) return {};
  auto file = ResetFileEx(name, OpenMode::ReadWrite, IfMissing::Create);
  return file ? file->Close() : file.Error();
}

// One of the files that all areas share, locked for the moment of one update.
class SharedFile : public BaseFiles {
 public:
  // A failure here is kept as text, and Put then skips its work and reports it, so callers have
  // one place to look.
  SharedFile(const Path& name, Clock& clock) : BaseFiles(clock), name_(name) {
    const IoResult made = CreateWhenMissing(name);
    if (!made) {
      failure_ = MoveErrorText(made);
    } else if (!Open({{file_, name}}, BaseAccess::ReadWrite)) {
      failure_ = "it could not be opened";
    }
  }

  // What went wrong, as a line for the log.
  template <StoredRecord T>
  std::optional<std::string> Put(std::int64_t n, const T& record) {
    // A negative n, which area 0 would give, writes nothing.
    if (failure_.empty() && n >= 0) {
      if (const BaseResult put = ChangeRecordAt(file_, n * kSizeOf<T>, record); !put) failure_ = put.Reason();
    }
    if (failure_.empty()) {
      // Closing is done here and not left to the destructor, so that an error in it still reaches
      // the log line.
      if (const IoResult closed = Close(); !closed) failure_ = MoveErrorText(closed);
    }
    if (failure_.empty()) return std::nullopt;
    return Concat("Unable to update ", name_.Text(), ": ", failure_);
  }
  template <StoredRecord T>
  std::optional<std::string> Append(const T& record) {
    return Put(file_.RecordCount<T>(), record);
  }

 private:
  Path name_;
  BaseFile file_;
  std::string failure_;
};

}  // namespace

// Upper case comes first, so that "Sysop" and "SYSOP" give the same value.
std::uint32_t TEzyComBase::NameCrc(std::string_view name) { return StrCrc32(UpperStr(name)); }

// Areas 1 to 100 lie in AREA1, and 101 begins AREA2.
std::string TEzyComBase::AreaDirName(std::uint16_t area) { return Concat("AREA", (area - 1) / kAreasPerDirectory + 1); }

std::string TEzyComBase::MakeHeaderName(std::uint8_t bbsType, std::uint16_t area) {
  return AreaFileName('H', bbsType, area);
}

std::string TEzyComBase::MakeTextName(std::uint8_t bbsType, std::uint16_t area) {
  return AreaFileName('T', bbsType, area);
}

Path TEzyComBase::ResolveFileName(std::string_view directory, std::string_view name) { return Concat(directory, name); }

std::string TEzyComBase::AreaDirPath() const { return Concat(basePath_, AreaDirName(area_), '/'); }

bool TEzyComBase::Open(BaseAccess access) {
  // Area 0 does not exist, yet the name arithmetic would accept it and give file number 0 in
  // AREA1.
  if (area_ == 0) return false;
  const Path headers = ResolveFileName(AreaDirPath(), HeaderName());
  const Path texts = ResolveFileName(AreaDirPath(), TextName());
  // An area that cannot be begun is a base that does not open, like one that is locked: the toss goes on without it.
  if (access == BaseAccess::ReadWrite && !(CreateWhenMissing(headers) && CreateWhenMissing(texts))) return false;
  return BaseFiles::Open({{hdrFile_, headers}, {txtFile_, texts}}, access);
}

std::string TEzyComBase::ReadText(std::int64_t offset, std::int64_t length) const {
  std::string text = txtFile_.ReadUpTo(offset, length);
  // Takes off one NUL at most, the one that AppendMessage adds. A text that the file cuts short
  // has none and stays as it is.
  if (text.ends_with('\0')) text.pop_back();
  return text;
}

std::optional<TEzyComMessage> TEzyComBase::ReadMessage(std::int64_t n) const {
  const auto header = ReadHeader(n);
  if (!header) return std::nullopt;
  return TEzyComMessage{*header, static_cast<std::uint16_t>(n + 1), area_,
                        ReadText(header->TextOffset, header->TextLength)};
}

BaseResult TEzyComBase::WriteHeader(std::int64_t n, const EzyMsgHdrRecord& header) {
  return IsWritable() ? OverwriteRecordAt(hdrFile_, n * kSizeOf<EzyMsgHdrRecord>, header) : BaseFault::NotWritable;
}

BaseResult TEzyComBase::AppendMessage(TEzyComMessage& message) {
  if (!IsWritable()) return BaseFault::NotWritable;
  BaseChange change;
  const std::int64_t position = change.RecordCount<EzyMsgHdrRecord>(hdrFile_);
  // Position 65534 is the last one allowed, as its number, 65535, is the largest that MsgNum
  // holds.
  if (position >= std::numeric_limits<std::uint16_t>::max()) return BaseFault::Full;

  const std::string text = message.Text + '\0';
  EzyMsgHdrRecord header = message;
  // The text goes to the end of the text file, so its offset is the size before the write.
  header.TextOffset = static_cast<std::int32_t>(change.SizeOf(txtFile_));
  header.TextLength = static_cast<std::int32_t>(text.size());
  change.WriteAt(txtFile_, change.SizeOf(txtFile_), text);
  change.WriteRecord(hdrFile_, position, header);
  const BaseResult result = change.Commit();
  // The caller's message changes only once the commit has succeeded; after a failure it is as it
  // was passed in.
  if (result) {
    static_cast<EzyMsgHdrRecord&>(message) = header;
    message.MsgNum = static_cast<std::uint16_t>(position + 1);
    message.Board = area_;
  }
  return result;
}

std::optional<std::string> TEzyComBase::UpdateMsgCount(std::uint16_t count) {
  // The files with one record per area are indexed from 0, so area 3 has record 2.
  return SharedFile(ResolveFileName(basePath_, "MSGCOUNT.BBS"), GetClock()).Put(area_ - 1, Le(count));
}

std::optional<std::string> TEzyComBase::UpdateMsgExport(bool hasMailToExport) {
  return SharedFile(ResolveFileName(basePath_, "MSGEXPRT.BBS"), GetClock()).Put(area_ - 1, Boolean(hasMailToExport));
}

std::optional<std::string> TEzyComBase::UpdateMsgFast(std::string_view name, std::uint16_t msgNum) {
  return SharedFile(ResolveFileName(basePath_, "MSGFAST.BBS"), GetClock())
      .Append(EzyMsgFastRecord{NameCrc(name), area_, msgNum});
}

TEzyComPackStats TEzyComBase::Pack(const PackOptions& options) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  const AgeLimit ageLimit(options.MaxAgeDays, GetClock());
  const std::int64_t count = MsgCount();
  std::vector<LiveMessage> messages;
  for (std::int64_t n = 0; n < count; ++n) {
    const auto header = ReadHeader(n);
    if (!header) return {BaseFault::FileError};
    // n + 1 is the number that reply links use for this message, and Renumbering later looks it
    // up.
    if (!header->IsDeleted()) messages.push_back({n, n + 1, ageLimit.IsExceededSince(DosToDate(header->PostDate))});
  }

  // Of 10 headers with 2 deleted and a limit of 5, DeletedCount is 2, PurgedCount 3 and KeptCount
  // 5, if none is too old.
  TEzyComPackStats stats = PurgeHeaders(messages, count, options.MaxMsgs);
  stats.BytesBefore = TotalSize();
  if (const BaseResult result = Rewrite(messages, options.KeepBackups); !result) return {result};
  // The commit has moved the new files into hdrFile_ and txtFile_, so the same call now measures
  // the packed base.
  stats.BytesAfter = TotalSize();
  // The BBS would count messages that are gone.
  if (UpdateMsgCount(static_cast<std::uint16_t>(messages.size()))) stats.Outcome = BaseFault::FileError;
  return stats;
}

BaseResult TEzyComBase::Rewrite(const std::vector<LiveMessage>& kept, bool keepBackups) {
  const Renumbering renumbering(kept);
  BaseRewrite rewrite;
  TextWriter& headers = rewrite.Replace(hdrFile_, ResolveFileName(AreaDirPath(), "MSGH.BAK"));
  TextWriter& texts = rewrite.Replace(txtFile_, ResolveFileName(AreaDirPath(), "MSGT.BAK"));
  for (const LiveMessage& message : kept) {
    auto header = ReadHeader(message.Position);
    if (!header) return BaseFault::FileError;
    // Noted before Copy, which moves the end of the new text file.
    const std::int64_t textOffset = texts.Written();
    // Copy still needs the old TextOffset, so that field is replaced only afterwards. The length
    // becomes what was really copied: 500 bytes asked for with 300 left in the file gives 300.
    header->TextLength =
        static_cast<std::int32_t>(rewrite.Copy(txtFile_, header->TextOffset, header->TextLength, texts));
    header->TextOffset = static_cast<std::int32_t>(textOffset);
    // If messages 2 and 5 are kept, they become 1 and 2: a link to 5 turns into 2, and a link to 3
    // into 0.
    renumbering.Follow(header->ReplyTo);
    renumbering.Follow(header->NextReply);
    headers.WriteRecord(*header);
  }
  return rewrite.Commit(keepBackups);
}

}  // namespace gorvan
