/*
 * Reads and writes the records of a mailbox and its index, each of which keeps a count and an end
 * position in a header at offset 0. Once a mail's text is in the mailbox, OeWriteMessageHeader
 * pads and numbers it, and the head it returns goes to OeAppendIndex for the matching index
 * record. In both files the header is rewritten last, so a record is counted only after it has
 * been written.
 */
#include "msgbase/internet/client/outlook.h"

namespace gorvan::internet {
namespace {

using TextLength = Le<std::uint32_t>;

constexpr std::size_t kAlignment = 4;
constexpr std::size_t kLongestWrittenText = 254;
constexpr std::size_t kLongestStoredText = 256;  // with its NUL
// The longest record that the reader accepts takes 194 + 184 + 18 + 9 * (4 + 256) = 2736 bytes, so
// one read of this size holds it whole.
constexpr std::int64_t kLongestRecord = 4096;
// By which the two further sizes in a record differ from what they measure.
constexpr std::size_t kTextSizeExcess = 22;
constexpr std::size_t kSize2Shortfall = 31;

// A size of 117 gives 3. The outer remainder turns the 4 that a size of 120 would give into 0.
std::size_t PaddingAfter(std::size_t size) { return (kAlignment - size % kAlignment) % kAlignment; }

template <StoredRecord T>
bool TakeRecord(std::string_view& rest, T& record) {
  if (rest.size() < sizeof record) return false;
  record = RecordFrom<T>(rest);
  rest.remove_prefix(sizeof record);
  return true;
}

// The stored length counts the NUL, so 5 stands for four characters; 0 leaves the text as it was.
// The length is checked against what is left before anything is cut off.
bool TakeText(std::string_view& rest, std::string& text) {
  TextLength length;
  if (!TakeRecord(rest, length) || length > kLongestStoredText || length > rest.size()) return false;
  if (length > 0) text = rest.substr(0, length - 1);
  rest.remove_prefix(length);
  return true;
}

// An empty text still takes five bytes: the length 1 and a NUL.
std::string EncodeTexts(const ol_indexrecord& record) {
  std::string bytes;
  for (const std::string_view whole : record.Texts) {
    const std::string_view text = whole.substr(0, kLongestWrittenText);
    bytes.append(BytesOf(TextLength(text.size() + 1))).append(text) += '\0';
  }
  return bytes;
}

}  // namespace

Path OeIndexOf(const Path& mailbox) { return WithExtension(mailbox.Text(), ".IDX"); }

IoResult OeWriteMboxHeader(File& mailbox) { return mailbox.WriteRecordAt(0, ol_msgfileheader{}); }

Result<ol_msgrecheader> OeWriteMessageHeader(File& mailbox, const MailPlace& place) {
  const std::size_t used = sizeof(ol_msgrecheader) + place.MsgLength;
  // The zeros go to the end of the file, so this mail must be the last thing in it. A text of 101
  // bytes makes 117 with its head, gets 3 zeros, and has a RecHeadLen of 120.
  if (IoResult padded = mailbox.Append(std::string(PaddingAfter(used), '\0')); !padded) return padded;

  ol_msgfileheader header;
  if (IoResult read = mailbox.ReadAt(0, WritableBytesOf(header)); !read) return read;
  ++header.MbxCount;
  ++header.MbxLastNo;
  // Taken after the zeros were appended, so that the end includes them.
  header.MbxEnd = mailbox.Size();

  ol_msgrecheader head;
  head.RecHeadNo = header.MbxLastNo;
  head.RecHeadLen = used + PaddingAfter(used);
  head.RecHeadTextLen = place.MsgLength;
  if (IoResult written = mailbox.WriteRecordAt(place.MsgStart, head); !written) return written;
  if (IoResult written = mailbox.WriteRecordAt(0, header); !written) return written;
  return head;
}

std::optional<ol_indexheader> OeReadIndexHeader(const File& index) { return index.ReadRecordAt<ol_indexheader>(0); }

IoResult OeWriteIndexHeader(File& index, const ol_indexheader& header) {
  ol_indexheader fresh;
  fresh.IdxCount = header.IdxCount;
  // The size is the file's at this moment, so a new record must be appended before the header is
  // written.
  fresh.IdxEnd = index.Size();
  fresh.Kept = header.Kept;
  return index.WriteRecordAt(0, fresh);
}

std::optional<ol_indexrecord> OeReadIndexRecord(const File& index, std::int64_t offset) {
  // A failed read leaves no bytes, which then fails like the end of the file.
  const std::string bytes = index.ReadUpTo(offset, kLongestRecord).ValueOr({});
  std::string_view rest = bytes;
  ol_indexrecord record;
  if (!TakeRecord(rest, record.Fields)) return std::nullopt;
  if (record.Fields.HasOptionalBlock() && !TakeRecord(rest, record.OptionalBlock)) return std::nullopt;
  if (!TakeRecord(rest, record.SecondBlock)) return std::nullopt;
  for (std::string& text : record.Texts) {
    if (!TakeText(rest, text)) return std::nullopt;
  }
  const std::size_t used = bytes.size() - rest.size();
  // RecSize may exceed the parsed bytes by the padding only: after 257 bytes, 257 to 260 are
  // accepted.
  if (record.Fields.RecSize < used || record.Fields.RecSize >= used + kAlignment) return std::nullopt;
  return record;
}

IoResult OeWriteIndexRecord(File& index, ol_indexrecord record) {
  std::optional<ol_indexheader> header = OeReadIndexHeader(index);
  if (!header) return IoResult(IoResult::kReadError);

  OeIndexFields& fields = record.Fields;
  const std::string texts = EncodeTexts(record);
  std::string tail(fields.HasOptionalBlock() ? BytesOf(record.OptionalBlock) : "");
  tail.append(BytesOf(record.SecondBlock)).append(texts);
  // The sizes differ in what they count. Without the optional block, nine empty texts take 45
  // bytes, so 194 + 18 + 45 = 257 are used and RecSize is 260 with the padding, RecTextSize 67 and
  // RecSize2 226.
  const std::size_t used = sizeof fields + tail.size();
  tail.append(PaddingAfter(used), '\0');

  fields.RecPos = index.Size();
  fields.RecSize = sizeof fields + tail.size();
  fields.RecTextSize = kTextSizeExcess + texts.size();
  // A value that the caller has set is kept.
  if (fields.RecSize2 == 0) fields.RecSize2 = used - kSize2Shortfall;
  if (IoResult written = index.Append(std::string(BytesOf(fields)) + tail); !written) return written;
  ++header->IdxCount;
  return OeWriteIndexHeader(index, *header);
}

IoResult OeAppendIndex(File& index, const SMTPobj& mail, const MailPlace& place, const ol_msgrecheader& head,
                       std::string_view clientText) {
  if (index.Size() == 0) {
    if (IoResult begun = OeWriteIndexHeader(index, {}); !begun) return begun;
  }
  ol_indexrecord record;
  OeIndexFields& fields = record.Fields;
  fields.RecMsgNo = head.RecHeadNo;
  fields.RecMsgStart = place.MsgStart;
  fields.RecMsgLen = head.RecHeadLen;
  fields.HeaderLength = place.HeaderLength;
  fields.MsgLength = fields.MsgLength2 = fields.MsgLength3 = place.MsgLength;
  // The last two of the nine texts stay empty but are written too, since the reader expects nine.
  record.Texts = {OnOneLine(mail.HdrSubject), OnOneLine(mail.HdrTo), OnOneLine(mail.HdrFromName), "", "", "",
                  std::string(clientText)};
  return OeWriteIndexRecord(index, std::move(record));
}

}  // namespace gorvan::internet
