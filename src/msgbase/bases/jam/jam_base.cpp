/*
 * Reads, changes and appends the messages of a JAM base kept in three files. A read goes from the
 * index record to the header it points to, then to the subfields behind that header and to the
 * text at the header's own offset. An append takes its number from the length of the index and its
 * offsets from the ends of the files, gathers the writes in one BaseChange and commits them
 * together. Changes need a base opened for writing and otherwise give NotWritable.
 */
#include "msgbase/bases/jam/jam_base.h"

#include <algorithm>
#include <limits>

#include "msgbase/bases/common/base_change.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// Made with its first message, and dated as that was processed, in the same time as the messages.
JamHdrInfo NewBaseHeader(const TJamMessage& first, FileTime now) {
  // AppendMessage raises ActiveMsgs and ModCounter before this is written. BaseMsgNum 1 with an
  // empty index gives the first message number 1.
  return {
      .Signature = kJamSignature,
      .DateCreated = first.DateProcessed != 0 ? std::uint32_t{first.DateProcessed} : static_cast<std::uint32_t>(now),
      .PasswordCrc = kJamNoCrc,
      .BaseMsgNum = 1};
}

}  // namespace

Path TJamBase::ResolveFileName(std::string_view extension) const { return Concat(basePath_, extension); }

BaseMaking TJamBase::MakeIfMissing() const {
  return MakeMissing({ResolveFileName(".jhr"), ResolveFileName(".jdt"), ResolveFileName(".jdx")});
}

bool TJamBase::Open(BaseAccess access) {
  return BaseFiles::Open(
      {{hdrFile_, ResolveFileName(".JHR")}, {txtFile_, ResolveFileName(".JDT")}, {idxFile_, ResolveFileName(".JDX")}},
      access);
}

BaseResult TJamBase::WriteInfo(const JamHdrInfo& info) {
  return IsWritable() ? ChangeRecordAt(hdrFile_, 0, info) : BaseFault::NotWritable;
}

// Reads the whole base header first, so that its other fields are written back as they were.
// WriteInfo checks that the base is writable.
BaseResult TJamBase::IncModCounter() {
  auto info = ReadInfo();
  if (!info) return BaseFault::Damaged;
  ++info->ModCounter;
  return WriteInfo(*info);
}

// The offset may come straight from the index: that of a gap is -1, which the first test turns
// away, so ReadMessage gives nothing for a gap.
std::optional<JamHdr> TJamBase::ReadHeader(std::int64_t offset) const {
  // The base header has the same signature.
  if (offset < kSizeOf<JamHdrInfo>) return std::nullopt;
  auto header = hdrFile_.ReadRecordAt<JamHdr>(offset);
  if (header && header->Signature != kJamSignature) header.reset();
  return header;
}

TJamSubFields TJamBase::ReadSubFields(std::int64_t headerOffset, const JamHdr& header) const {
  return BytesToSubFields(hdrFile_.ReadUpTo(headerOffset + kSizeOf<JamHdr>, header.SubfieldLen));
}

std::optional<TJamMessage> TJamBase::ReadMessageAt(std::int64_t headerOffset) const {
  const auto header = ReadHeader(headerOffset);
  if (!header) return std::nullopt;
  TJamMessage message{*header};
  message.HeaderOffset = headerOffset;
  message.SubFields = ReadSubFields(headerOffset, *header);
  // Needs SubFields to be filled already, as the named members are set from them.
  SubFieldsToMessage(message);
  message.Text = ReadText(header->Offset, header->TxtLen);
  return message;
}

std::optional<TJamMessage> TJamBase::ReadMessage(std::int64_t n) const {
  const auto entry = ReadIndex(n);
  return entry ? ReadMessageAt(entry->HdrOffset) : std::nullopt;
}

// The record is written as given. SubfieldLen must still match the bytes behind it, because
// WalkHeaders finds the next header by it.
BaseResult TJamBase::WriteHeader(std::int64_t offset, const JamHdr& header) {
  if (!IsWritable()) return BaseFault::NotWritable;
  return ReadHeader(offset) ? ChangeRecordAt(hdrFile_, offset, header) : BaseFault::NoSuchMessage;
}

// The base header goes first and the index record last: a base cut off anywhere in between holds what it held, and at
// most a count that is one ahead of its index, which the next append takes back.
BaseResult TJamBase::AppendMessage(TJamMessage& message) {
  if (!IsWritable()) return BaseFault::NotWritable;
  BaseChange change;
  const std::int64_t position = change.RecordCount<JamIdxRec>(idxFile_);
  const bool isNew = change.SizeOf(hdrFile_) < kSizeOf<JamHdrInfo>;
  // Index records without a base header: BaseMsgNum is lost, so their numbers are unknown.
  if (isNew && position > 0) return BaseFault::Damaged;
  auto info = isNew ? NewBaseHeader(message, GetClock().NowPacked()) : change.ReadRecordAt<JamHdrInfo>(hdrFile_, 0);
  if (!info) return BaseFault::FileError;
  // Deleted messages keep their index records, so there are never more active messages than records.
  if (info->Signature != kJamSignature || info->ActiveMsgs > position + 1) return BaseFault::Damaged;
  const std::int64_t number = info->BaseMsgNum + position;
  // The largest number given out is 0xFFFFFFFE. With BaseMsgNum 1 and 10 index records the new
  // number is 11.
  if (number >= std::numeric_limits<std::uint32_t>::max()) return BaseFault::Full;

  const std::string subFields = SubFieldsToBytes(MessageToSubFields(message));
  // Takes the header part alone. The caller's message stays as it was until the commit has
  // succeeded.
  JamHdr header = message;
  header.Signature = kJamSignature;
  header.Revision = kJamRevision;
  header.SubfieldLen = static_cast<std::uint32_t>(subFields.size());
  header.MessageNumber = static_cast<std::uint32_t>(number);
  header.Offset = static_cast<std::int32_t>(change.SizeOf(txtFile_));
  header.TxtLen = static_cast<std::int32_t>(message.Text.size());
  // In a new base the first message header goes behind the base header, at 1024, although the file
  // is still shorter than that.
  const std::int64_t offset = std::max(change.SizeOf(hdrFile_), kSizeOf<JamHdrInfo>);
  // With 10 index records, a count of 7 becomes 8, and a count of 11, one ahead, is cut to 10 and
  // becomes 11.
  info->ActiveMsgs = static_cast<std::uint32_t>(std::min<std::int64_t>(info->ActiveMsgs, position) + 1);
  ++info->ModCounter;

  change.WriteAt(txtFile_, change.SizeOf(txtFile_), message.Text);
  change.WriteRecordAt(hdrFile_, 0, *info);
  change.WriteAt(hdrFile_, offset, Concat(BytesOf(header), subFields));
  change.WriteRecord(idxFile_, position,
                     JamIdxRec{JamNameCrc(message.ReceiverName), static_cast<std::int32_t>(offset)});
  const BaseResult result = change.Commit();
  if (result) {
    static_cast<JamHdr&>(message) = header;
    message.HeaderOffset = offset;
  }
  return result;
}

}  // namespace gorvan
