// The inboxes that keep all mail in one file. A mail is known by its bytes' offsets, never by counting its lines.
#include <algorithm>
#include <utility>

#include "msgbase/internet/client/eudora_toc.h"
#include "msgbase/internet/client/inbox.h"
#include "msgbase/internet/client/outlook.h"
#include "msgbase/internet/client/soup.h"
#include "shared/files/replacement.h"
#include "shared/files/text_file.h"

namespace gorvan::internet {
namespace {

// Of one mail in its mailbox.
struct Extent {
  std::int64_t Start = 0;
  // Behind what the client puts in front of each mail.
  std::int64_t TextStart = 0;
  std::int64_t End = 0;
};

Result<std::string> ReadText(const File& mailbox, const Extent& extent) {
  return mailbox.ReadUpTo(extent.TextStart, std::min(extent.End - extent.TextStart, kMostMailBytes));
}

IoResult CopyBytes(const File& from, std::int64_t start, std::int64_t end, TextWriter& to) {
  constexpr std::int64_t kBlock = 256 * 1024;
  std::string block;
  for (; start < end; start += kBlock) {
    block.resize(std::min(end - start, kBlock));
    if (IoResult read = from.ReadAt(start, block); !read) return read;
    to.Write(block);
  }
  return {};
}

// A mailbox out of which mails are cut.
class CutMailbox : public Inbox {
 public:
  explicit CutMailbox(Path mailbox) : mailbox_(std::move(mailbox)) {}

  std::optional<SMTPobj> ReadNext() final {
    Result<File> file = File::Open(mailbox_, OpenMode::Read);
    if (!file || nextMsgStart_ >= file->Size()) return std::nullopt;
    const std::optional<Extent> extent = Locate(*file, nextMsgStart_);
    if (!extent) return std::nullopt;
    Result<std::string> text = ReadText(*file, *extent);
    if (!text) return std::nullopt;
    current_ = *extent;
    text_ = std::move(*text);
    nextMsgStart_ = extent->End;
    return ParseMail(text_);
  }

  std::string MailFile() const final { return mailbox_.Name(); }

  IoResult RemoveMessage() final {
    const Result<File> file = File::Open(mailbox_, OpenMode::ReadDenyWrite);
    if (!file) return file.Error();
    // When the client has rearranged its mailbox meanwhile, these bytes are another mail's.
    if (ReadText(*file, current_).ValueOr({}) != text_) return IoResult(IoResult::kInUse);

    Result<Replacement> fresh = Replacement::Begin(mailbox_, Durability::Synced);
    if (!fresh) return fresh.Error();
    IoResult result = CopyBytes(*file, 0, current_.Start, fresh->Out());
    const std::int64_t size = file->Size();
    if (result) result = CopyBytes(*file, current_.End, size, fresh->Out());
    if (result) result = fresh->Finish();
    // Mail that came in during the copy would be lost with the old file.
    if (result && file->Size() != size) result = IoResult(IoResult::kInUse);
    if (result) result = UpdateList(current_);
    if (result) result = fresh->Commit();
    if (result) nextMsgStart_ = current_.Start;
    return result;
  }

 protected:
  const Path& Mailbox() const { return mailbox_; }

 private:
  // The mail that begins before the end of the file at `start`. Its end lies behind its start.
  virtual std::optional<Extent> Locate(const File& file, std::int64_t start) const = 0;
  virtual IoResult UpdateList(const Extent& /*cut*/) const { return {}; }

  Path mailbox_;
  std::int64_t nextMsgStart_ = 0;
  Extent current_;
  std::string text_;
};

// Walks through lines, keeping where the last two began and enough of the last to tell a separator.
class LineWalk {
 public:
  LineWalk(const Path& path, std::int64_t start) : reader_(ResetTextEx(path)), lineStart_(start) {
    if (reader_) reader_->TextSeek(start);
  }

  // False at the end of the file, and when it cannot be read.
  bool Next() {
    if (!reader_) return false;
    try {
      if (reader_->TextAtEnd()) return false;
      previousStart_ = std::exchange(lineStart_, reader_->TextFilePos());
      line_ = reader_->TextReadLine(kEudoraSeparator.size()).value_or("");
      return true;
    } catch (const IoError& error) {
      reader_ = error.Result();
      return false;
    }
  }

  bool Failed() const { return !reader_; }
  const std::string& Line() const { return line_; }
  std::int64_t PreviousStart() const { return previousStart_; }
  std::int64_t LineStart() const { return lineStart_; }
  std::int64_t LineEnd() const { return reader_->TextFilePos(); }

 private:
  Result<TextReader> reader_;
  std::string line_;
  std::int64_t previousStart_ = 0;
  std::int64_t lineStart_;
};

// Each mail follows a line "." and a line "+OK ". The file may end with a line of the byte 127, which is no mail's.
class NetTamerInbox final : public CutMailbox {
 public:
  using CutMailbox::CutMailbox;

 private:
  std::optional<Extent> Locate(const File& file, std::int64_t start) const override {
    LineWalk walk(file.Location(), start);
    if (!walk.Next() || !walk.Next()) return std::nullopt;
    const std::int64_t textStart = walk.LineEnd();
    const auto endingAt = [&](std::int64_t end) { return Extent{start, std::min(textStart, end), end}; };
    while (walk.Next()) {
      if (walk.Line().starts_with("+OK ")) return endingAt(walk.PreviousStart());
    }
    if (walk.Failed()) return std::nullopt;
    return endingAt(walk.Line() == "\x7F" ? walk.LineStart() : walk.LineEnd());
  }
};

// Each mail begins with a separator line. The line after that is not read either.
class EudoraInbox final : public CutMailbox {
 public:
  using CutMailbox::CutMailbox;

 private:
  std::optional<Extent> Locate(const File& file, std::int64_t start) const override {
    LineWalk walk(file.Location(), start);
    if (!walk.Next()) return std::nullopt;
    Extent extent{start, walk.LineEnd(), walk.LineEnd()};
    while (walk.Next() && walk.Line() != kEudoraSeparator) {
      if (walk.PreviousStart() == start) extent.TextStart = walk.LineEnd();
      extent.End = walk.LineEnd();
    }
    return walk.Failed() ? std::nullopt : std::optional(extent);
  }

  IoResult UpdateList(const Extent& cut) const override {
    return EudoraRemoveTocEntry(Mailbox().Directory(), cut.Start, cut.End - cut.Start);
  }
};

class SoupInbox final : public CutMailbox {
 public:
  using CutMailbox::CutMailbox;

 private:
  // A length that reaches past the file is wrong, and would take the mails behind it along.
  std::optional<Extent> Locate(const File& file, std::int64_t start) const override {
    const Result<std::uint32_t> length = SoupReadLength(file, start);
    const std::int64_t textStart = start + kSoupLengthSize;
    if (!length || textStart + *length > file.Size()) return std::nullopt;
    return Extent{start, textStart, textStart + *length};
  }
};

// The index leads to the mails. One that is removed stays in the message file, marked as taken in the index.
class OutlookInbox final : public Inbox {
 public:
  explicit OutlookInbox(Path mailbox) : mailbox_(std::move(mailbox)), index_(OeIndexOf(mailbox_)) {}

  std::optional<SMTPobj> ReadNext() override {
    const Result<File> mailbox = File::Open(mailbox_, OpenMode::Read);
    const Result<File> index = File::Open(index_, OpenMode::Read);
    if (!mailbox || !index) return std::nullopt;
    while (const auto record = OeReadIndexRecord(*index, nextIndexPos_)) {
      current_ = record->Fields;
      indexPos_ = nextIndexPos_;
      nextIndexPos_ += current_.RecSize;
      if (current_.RecFlags.Has(OeRecordFlag::Taken)) continue;
      if (auto mail = ReadMailAt(*mailbox, current_.RecMsgStart)) return mail;
    }
    return std::nullopt;
  }

  std::string MailFile() const override { return mailbox_.Name(); }

  IoResult RemoveMessage() override {
    Result<File> index = File::Open(index_, OpenMode::Exclusive);
    if (!index) return index.Error();
    std::optional<OeIndexFields> fields = index->ReadRecordAt<OeIndexFields>(indexPos_);
    if (!fields || fields->RecMsgNo != current_.RecMsgNo) return IoResult(IoResult::kInUse);
    fields->RecFlags.Set(OeRecordFlag::Taken);
    const IoResult marked = index->WriteRecordAt(indexPos_, fields->RecFlags);
    return marked ? index->Close() : marked;
  }

 private:
  static std::optional<SMTPobj> ReadMailAt(const File& mailbox, std::int64_t start) {
    const auto head = mailbox.ReadRecordAt<ol_msgrecheader>(start);
    if (!head || head->RecHeadLen < sizeof *head) return std::nullopt;
    const std::int64_t textStart = start + sizeof *head;
    const std::int64_t end = std::min(textStart + head->RecHeadTextLen, start + head->RecHeadLen);
    const Result<std::string> text = ReadText(mailbox, {start, textStart, end});
    return text ? std::optional(ParseMail(*text)) : std::nullopt;
  }

  Path mailbox_;
  Path index_;
  std::int64_t indexPos_ = 0;
  std::int64_t nextIndexPos_ = sizeof(ol_indexheader);
  OeIndexFields current_;
};

}  // namespace

std::unique_ptr<Inbox> OpenNetTamerInbox(const std::string& folder) {
  return std::make_unique<NetTamerInbox>(folder + "MAIL.DLU");
}

std::unique_ptr<Inbox> OpenEudoraInbox(const std::string& folder) {
  return std::make_unique<EudoraInbox>(folder + "IN.MBX");
}

std::unique_ptr<Inbox> OpenSoupInbox(const std::string& folder) {
  const std::string name = SoupEmailAreaFile(folder);
  return std::make_unique<SoupInbox>(name.empty() ? Path() : Path(folder + name));
}

std::unique_ptr<Inbox> OpenOutlookInbox(const std::string& basePath) {
  return std::make_unique<OutlookInbox>(basePath + ".MBX");
}

}  // namespace gorvan::internet
