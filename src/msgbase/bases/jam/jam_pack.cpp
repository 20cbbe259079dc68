// Reindexing and packing a JAM base.
#include <algorithm>
#include <vector>

#include "msgbase/bases/common/base_change.h"
#include "msgbase/bases/common/base_rewrite.h"
#include "msgbase/bases/common/numbered_index.h"
#include "msgbase/bases/common/renumbering.h"
#include "msgbase/bases/jam/jam_base.h"

namespace gorvan {

// What the header file holds.
struct TJamBase::Survey {
  JamHdrInfo Info;
  // In the order of the header file, which is also the order in which new numbers are given.
  std::vector<LiveMessage> Live;
  std::int64_t Deleted = 0;
  // The highest number given out so far, whether or not its message is still there.
  std::int64_t LastNumber = 0;
};

namespace {

// The callers number the messages in the order of the list from which renumbering was built.
// Another order would turn the reply links to the wrong messages.
void Renumber(JamHdr& header, std::int64_t number, const Renumbering& renumbering) {
  header.MessageNumber = static_cast<std::uint32_t>(number);
  renumbering.Follow(header.ReplyTo);
  renumbering.Follow(header.Reply1st);
  renumbering.Follow(header.ReplyNext);
}

// The creation date, the password and the reserved bytes stay as they were.
JamHdrInfo RebuiltInfo(JamHdrInfo info, std::int64_t firstNumber, const std::vector<LiveMessage>& messages) {
  info.BaseMsgNum = static_cast<std::uint32_t>(firstNumber);
  info.ActiveMsgs = static_cast<std::uint32_t>(messages.size());
  ++info.ModCounter;
  return info;
}

// An edited message gets a new header at the end of the file, so the first header need not have the lowest number.
std::int64_t LowestNumber(const std::vector<LiveMessage>& messages) {
  // The list must not be empty, as the result of min_element is dereferenced; Rewrite checks that
  // first.
  const auto byNumber = [](const LiveMessage& a, const LiveMessage& b) { return a.Number < b.Number; };
  return std::min_element(messages.begin(), messages.end(), byNumber)->Number;
}

}  // namespace

// Nothing for a damaged file. Less than a header at its end is no message, and no damage.
std::optional<TJamBase::Survey> TJamBase::WalkHeaders(std::uint16_t maxAgeDays, std::uint16_t maxRcvdAgeDays) const {
  const auto info = ReadInfo();
  if (!info || info->Signature != kJamSignature) return std::nullopt;
  const AgeLimit sinceWritten(maxAgeDays, GetClock());
  const AgeLimit sinceReceived(maxRcvdAgeDays, GetClock());

  // The index length tells how far the numbers went: BaseMsgNum 1 with 10 records gives 10. With
  // an empty index it is BaseMsgNum - 1.
  Survey survey{.Info = *info, .LastNumber = info->BaseMsgNum + MsgCount() - 1};
  const std::int64_t size = hdrFile_.Size();
  for (std::int64_t offset = kSizeOf<JamHdrInfo>; offset + kSizeOf<JamHdr> <= size;) {
    const auto header = ReadHeader(offset);
    if (!header) return std::nullopt;
    if (header->Attribute.Has(JamAttr::Deleted)) {
      ++survey.Deleted;
    } else {
      // Either limit is enough. A DateReceived of 0 means not received, so the second limit does
      // not apply then.
      const bool tooOld = sinceWritten.IsExceededSince(header->DateWritten) ||
                          (header->DateReceived > 0 && sinceReceived.IsExceededSince(header->DateReceived));
      survey.Live.push_back({offset, header->MessageNumber, tooOld});
    }
    offset += kSizeOf<JamHdr> + header->SubfieldLen;
    // Subfields that run past the end are damage. A header at 1024 with a SubfieldLen of 100 ends
    // at 1200, which is damage in a file of 1190 bytes but not in one of 1200.
    if (offset > size) return std::nullopt;
  }
  return survey;
}

// The subfields are read at the old offset, while the record points to the new one; Reindex passes
// the same for both. A message without a receiver name gets kJamNoCrc, as a gap does, and differs
// from it by its offset.
JamIdxRec TJamBase::IndexEntry(std::int64_t offset, const JamHdr& header, std::int64_t newOffset) const {
  TJamMessage message;
  message.SubFields = ReadSubFields(offset, header);
  SubFieldsToMessage(message);
  return {JamNameCrc(message.ReceiverName), static_cast<std::int32_t>(newOffset)};
}

TJamReIndexStats TJamBase::Reindex(Numbering numbering) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  BaseChange change;
  // Without a base header there are no messages, so the index is emptied too.
  if (hdrFile_.Size() == 0) {
    change.WriteTail(idxFile_, 0, {});
    return {change.Commit()};
  }
  const auto survey = WalkHeaders(0, 0);
  if (!survey) return {BaseFault::Damaged};

  const bool renumber = numbering == Numbering::Renumber;
  // Without renumbering the base number stays, so that index record n keeps belonging to the same
  // number.
  const std::int64_t first = renumber ? 1 : survey->Info.BaseMsgNum.Value();
  const std::int64_t live = std::ssize(survey->Live);
  const Renumbering renumbering(survey->Live);
  NumberedIndex index(first, kJamIndexGap, MsgCount() + live + survey->Deleted);
  std::int64_t next = first;
  for (const LiveMessage& message : survey->Live) {
    auto header = ReadHeader(message.Position);
    if (!header) return {BaseFault::FileError};
    // Message headers are changed only when renumbering; otherwise just the index and the base
    // header are written.
    if (renumber) {
      Renumber(*header, next++, renumbering);
      change.WriteRecordAt(hdrFile_, message.Position, *header);
    }
    const JamIdxRec entry = IndexEntry(message.Position, *header, message.Position);
    // Returns before the commit, as do the other failures in this loop, so the changes gathered so
    // far are not committed.
    if (!index.Place(header->MessageNumber, entry)) return {BaseFault::Damaged};
  }
  // Keeps gaps for lost messages at the end. If 10 numbers were given out from 1 and the last live
  // message is 8, the index still reaches 10 and the next append gets 11.
  if (!renumber) index.Reserve(survey->LastNumber);

  change.WriteTail(idxFile_, 0, index.Bytes());
  change.WriteRecordAt(hdrFile_, 0, RebuiltInfo(survey->Info, first, survey->Live));
  return {.Outcome = change.Commit(), .Scanned = live + survey->Deleted, .Indexed = live, .Deleted = survey->Deleted};
}

TJamPackStats TJamBase::Pack(const PackOptions& options, Numbering numbering, std::uint16_t maxRcvdAgeDays) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  if (TotalSize() == 0) return {};
  auto survey = WalkHeaders(options.MaxAgeDays, maxRcvdAgeDays);
  if (!survey) return {BaseFault::Damaged};

  TJamPackStats stats{
      .Scanned = std::ssize(survey->Live) + survey->Deleted, .Deleted = survey->Deleted, .SizeBefore = TotalSize()};
  // Shortens Live to the messages that stay, so Scanned is counted before this and Kept after it.
  // Of 100 live and 5 deleted messages with 20 purged, Scanned is 105 and Kept is 80.
  stats.Purged = Purge(survey->Live, options.MaxMsgs);
  if (const BaseResult result = Rewrite(*survey, numbering, options.KeepBackups); !result) return {result};
  stats.Kept = std::ssize(survey->Live);
  stats.SizeAfter = TotalSize();
  return stats;
}

BaseResult TJamBase::Rewrite(const Survey& survey, Numbering numbering, bool keepBackups) {
  const std::vector<LiveMessage>& kept = survey.Live;
  const bool renumber = numbering == Numbering::Renumber;
  std::int64_t first = 1;
  // An empty base goes on after the last number: after 10 it starts at 11. If 5 and 8 are kept, it
  // starts at 5 and the index runs to 10, so the next number is again 11.
  if (!renumber) first = kept.empty() ? survey.LastNumber + 1 : LowestNumber(kept);
  const Renumbering renumbering(kept);
  NumberedIndex index(first, kJamIndexGap, MsgCount() + std::ssize(kept));

  BaseRewrite rewrite;
  TextWriter& headers = rewrite.Replace(hdrFile_, ResolveFileName(".BHR"));
  TextWriter& texts = rewrite.Replace(txtFile_, ResolveFileName(".BDT"));
  // Must come first, so that the first message header lands at 1024.
  headers.WriteRecord(RebuiltInfo(survey.Info, first, kept));
  std::int64_t next = first;
  for (const LiveMessage& message : kept) {
    auto header = ReadHeader(message.Position);
    if (!header) return BaseFault::FileError;
    if (renumber) Renumber(*header, next++, renumbering);
    // Written() is taken before the header is written and so is the offset at which it will begin.
    const JamIdxRec entry = IndexEntry(message.Position, *header, headers.Written());
    if (!index.Place(header->MessageNumber, entry)) return BaseFault::Damaged;

    const std::int64_t textOffset = texts.Written();
    // Copies from the old offset, so header->Offset may be replaced only afterwards. TxtLen
    // becomes the length that was really copied.
    header->TxtLen = static_cast<std::int32_t>(rewrite.Copy(txtFile_, header->Offset, header->TxtLen, texts));
    header->Offset = static_cast<std::int32_t>(textOffset);
    headers.WriteRecord(*header);
    // The subfields must follow their header directly. They are copied as raw bytes, so nothing in
    // them changes.
    rewrite.Copy(hdrFile_, message.Position + kSizeOf<JamHdr>, header->SubfieldLen, headers);
  }
  if (!renumber) index.Reserve(survey.LastNumber);
  // The index is written after the loop, when the new offsets of all kept messages are known.
  rewrite.Replace(idxFile_, ResolveFileName(".BDX")).Write(index.Bytes());
  return rewrite.Commit(keepBackups);
}

}  // namespace gorvan
