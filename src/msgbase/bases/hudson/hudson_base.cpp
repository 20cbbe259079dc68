/*
 * Runs the five files of a Hudson or GoldBase message base, with the format class supplying number
 * types, limits and names. Headers and text blocks hold the messages; the number index, the
 * addressee index and the counters follow from the headers, and record n of both indexes belongs
 * to header n. AppendMessage extends all five in one BaseChange. Reindex derives the three
 * dependent files anew from the headers, while Pack also writes headers and texts again without
 * the dropped messages, and both gather the dependent records in Indexes. All three need the base
 * open for writing.
 */
#include "msgbase/bases/hudson/hudson_base.h"

#include <algorithm>
#include <limits>

#include "msgbase/bases/common/base_change.h"
#include "msgbase/bases/common/base_rewrite.h"
#include "msgbase/bases/common/renumbering.h"
#include "msgbase/bases/common/text_dates.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr int kYearPivot = 50;
constexpr std::int64_t kBlockSize = kSizeOf<BoardTextBlock>;

std::vector<BoardTextBlock> CutIntoBlocks(std::string_view text) {
  std::vector<BoardTextBlock> blocks;
  // Each block takes what it can from the front of the text, and the loop then removes as much as
  // the last block holds. An empty text gives no blocks.
  for (; !text.empty(); text.remove_prefix(blocks.back().size())) blocks.emplace_back(text);
  return blocks;
}

// False when the header cannot name these blocks.
template <typename Format>
bool SetBlocks(BoardHdrRec<Format>& header, std::int64_t start, std::int64_t count) {
  header.StartBlock = static_cast<typename Format::Number>(start);
  header.BlockCount = static_cast<std::uint16_t>(count);
  // Comparing after the cast finds a count that does not fit 16 bits: 70000 is stored as 4464. The
  // second test lets the last block, start + count - 1, be no higher than kLastNumber.
  return header.BlockCount == count && start + count <= Format::kLastNumber + 1;
}

// Of a message that is not deleted.
template <typename Format>
void Count(BoardInfoRec<Format>& info, const BoardIdxRec<Format>& entry) {
  // A LowestMsg of 0 means that nothing has been counted yet. Numbers 5 and then 3 leave 3 as the
  // lowest and 5 as the highest.
  if (info.LowestMsg == 0 || info.LowestMsg > entry.MsgNum) info.LowestMsg = entry.MsgNum;
  if (info.HighestMsg < entry.MsgNum) info.HighestMsg = entry.MsgNum;
  ++info.ActiveMsgs;
  // Boards count from 1 and the array from 0. A message with a board outside the range still
  // counts as active, but for no board.
  if (entry.Board >= 1 && entry.Board <= Format::kBoards) ++info.BoardMsgs[entry.Board - 1];
}

template <typename Format>
void Renumber(BoardHdrRec<Format>& header, std::int64_t number, const Renumbering& renumbering) {
  header.MsgNum = static_cast<typename Format::Number>(number);
  renumbering.Follow(header.ReplyTo);
  renumbering.Follow(header.NextReply);
}

// The three files that follow from the headers.
template <typename Format>
struct Indexes {
  BoardInfoRec<Format> Info;
  std::vector<BoardIdxRec<Format>> Numbers;
  std::vector<BoardToIdxRec> Addressees;

  void Add(const BoardHdrRec<Format>& header) {
    // A deleted header gets an entry too, with the marker for its number, because leaving it out
    // would shift all later entries away from their headers.
    Numbers.push_back({header.IsDeleted() ? BoardIdxRec<Format>::kDeleted : header.MsgNum.Value(), header.Board});
    Addressees.push_back(header.ToName);
    if (!header.IsDeleted()) Count(Info, Numbers.back());
  }
};

}  // namespace

template <typename Format>
std::optional<GVDateTime> BoardBase<Format>::TextToDate(std::string_view text) {
  // Only the date is used, so a message counts as written at midnight: one from 23:00 seems 23
  // hours older than it is.
  return TextToDateTime(text, "00:00", kYearPivot);
}

template <typename Format>
Path BoardBase<Format>::ResolveFileName(std::string_view name) const {
  return Concat(basePath_, name);
}

template <typename Format>
bool BoardBase<Format>::Open(BaseAccess access) {
  const auto named = [this](std::string_view name) { return ResolveFileName(Concat(name, Format::kExtension)); };
  return BaseFiles::Open({{infoFile_, named("MSGINFO")},
                          {idxFile_, named("MSGIDX")},
                          {hdrFile_, named("MSGHDR")},
                          {txtFile_, named("MSGTXT")},
                          {toIdxFile_, named("MSGTOIDX")}},
                         access);
}

template <typename Format>
BaseResult BoardBase<Format>::WriteInfo(const InfoRec& info) {
  return IsWritable() ? ChangeRecordAt(infoFile_, 0, info) : BaseFault::NotWritable;
}

template <typename Format>
std::string BoardBase<Format>::ReadText(std::int64_t startBlock, std::uint16_t blockCount) const {
  const std::string blocks = txtFile_.ReadUpTo(startBlock * kBlockSize, blockCount * kBlockSize);
  std::string text;
  // Only whole blocks are taken, so a file that ends after two and a half of them gives the text
  // of two.
  for (std::int64_t offset = 0; offset + kBlockSize <= std::ssize(blocks); offset += kBlockSize) {
    text += RecordFrom<BoardTextBlock>(blocks, offset).View();
  }
  return text;
}

template <typename Format>
std::optional<BoardMessage<Format>> BoardBase<Format>::ReadMessage(std::int64_t n) const {
  const auto header = ReadHeader(n);
  if (!header) return std::nullopt;
  return Message{*header, ReadText(header->StartBlock, header->BlockCount)};
}

template <typename Format>
BaseResult BoardBase<Format>::WriteHeader(std::int64_t n, const HdrRec& header) {
  return IsWritable() ? OverwriteRecordAt(hdrFile_, n * kSizeOf<HdrRec>, header) : BaseFault::NotWritable;
}

// The record of the index goes after those of the headers and the addressees, and the counters come last. So a base
// that was cut off in the middle of an append has one header, or one header and one addressee, more than index records,
// which the next append writes over; or its counters are behind the index, and the next append counts what they miss.
template <typename Format>
BaseResult BoardBase<Format>::AppendMessage(Message& message) {
  if (!IsWritable()) return BaseFault::NotWritable;
  BaseChange change;
  const std::int64_t position = change.RecordCount<IdxRec>(idxFile_);
  const std::int64_t headers = change.RecordCount<HdrRec>(hdrFile_);
  const std::int64_t addressees = change.RecordCount<BoardToIdxRec>(toIdxFile_);
  // With 10 index records, 11 headers and 10 or 11 addressees pass as a broken-off append. 12
  // headers or 9 addressees do not, as the records could no longer be matched by position.
  if (headers < addressees || addressees < position || headers > position + 1) return BaseFault::Damaged;
  auto info = change.SizeOf(infoFile_) < kSizeOf<InfoRec> ? InfoRec{} : ReadInfo();
  if (!info) return BaseFault::FileError;
  for (std::int64_t n = position - 1; n >= 0; --n) {
    const auto entry = ReadIndex(n);
    if (!entry) return BaseFault::FileError;
    if (entry->MsgNum == IdxRec::kDeleted) continue;
    if (entry->MsgNum <= info->HighestMsg) break;
    Count(*info, *entry);
  }

  const std::vector<BoardTextBlock> blocks = CutIntoBlocks(message.Text);
  const std::int64_t startBlock = change.RecordCount<BoardTextBlock>(txtFile_);
  HdrRec header = message;
  // Numbers go on from the highest one and do not fill gaps. A negative value is taken as 0, so
  // that the first message gets number 1.
  const std::int64_t highest = std::max<std::int64_t>(info->HighestMsg, 0);
  if (highest >= Format::kLastNumber || !SetBlocks(header, startBlock, std::ssize(blocks))) return BaseFault::Full;
  header.MsgNum = static_cast<typename Format::Number>(highest + 1);
  // Built after the header has its number, since index and counters must carry the same one.
  const IdxRec entry{header.MsgNum, header.Board};
  Count(*info, entry);

  // The text comes before the header that names its blocks. If writing stops in between, there are
  // unused blocks at the end, and the next append starts behind them.
  change.WriteAt(txtFile_, startBlock * kBlockSize, BytesOfAll(blocks));
  // The position comes from the index and not from the header count, which is how surplus records
  // are written over.
  change.WriteRecord(hdrFile_, position, header);
  change.WriteRecord(toIdxFile_, position, header.ToName);
  change.WriteRecord(idxFile_, position, entry);
  change.WriteRecordAt(infoFile_, 0, *info);
  const BaseResult result = change.Commit();
  // Only the header part is assigned, and only after success, so the caller then finds the
  // message's number and blocks in it.
  if (result) static_cast<HdrRec&>(message) = header;
  return result;
}

// Nothing when the header file cannot be read.
template <typename Format>
std::optional<std::vector<LiveMessage>> BoardBase<Format>::LiveMessages(std::uint16_t maxAgeDays) const {
  const AgeLimit ageLimit(maxAgeDays, GetClock());
  std::vector<LiveMessage> messages;
  for (std::int64_t n = 0, count = hdrFile_.RecordCount<HdrRec>(); n < count; ++n) {
    const auto header = ReadHeader(n);
    if (!header) return std::nullopt;
    if (header->IsDeleted()) continue;
    // Position and number are separate here: the record is found by n, while reply links use
    // MsgNum. A PostDate that cannot be read gives no date, and the message is then never too old.
    messages.push_back({n, header->MsgNum, ageLimit.IsExceededSince(TextToDate(header->PostDate))});
  }
  return messages;
}

template <typename Format>
THudsonReIndexStats BoardBase<Format>::Reindex(Numbering numbering) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  // An age limit of 0 marks nothing as too old, so every header that is not deleted stays live.
  const auto live = LiveMessages(0);
  if (!live) return {BaseFault::FileError};
  const bool renumber = numbering == Numbering::Renumber;
  if (renumber && std::ssize(*live) > Format::kLastNumber) return {BaseFault::Full};

  const Renumbering renumbering(*live);
  const std::int64_t count = hdrFile_.RecordCount<HdrRec>();
  BaseChange change;
  Indexes<Format> indexes;
  // The number advances for live headers only. With the second of three deleted, the others become
  // 1 and 2, the same numbers that Renumbering gave them from the same order.
  for (std::int64_t n = 0, number = 1; n < count; ++n) {
    auto header = ReadHeader(n);
    if (!header) return {BaseFault::FileError};
    if (renumber && !header->IsDeleted()) {
      Renumber(*header, number++, renumbering);
      change.WriteRecord(hdrFile_, n, *header);
    }
    indexes.Add(*header);
  }
  change.WriteTail(toIdxFile_, 0, BytesOfAll(indexes.Addressees));
  change.WriteTail(idxFile_, 0, BytesOfAll(indexes.Numbers));
  change.WriteRecordAt(infoFile_, 0, indexes.Info);
  if (const BaseResult result = change.Commit(); !result) return {result};
  return {.HeaderCount = count,
          .ActiveCount = std::ssize(*live),
          .DeletedCount = count - std::ssize(*live),
          .Renumbered = renumber};
}

template <typename Format>
THudsonPackStats BoardBase<Format>::Pack(const PackOptions& options, Numbering numbering) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  auto messages = LiveMessages(options.MaxAgeDays);
  if (!messages) return {BaseFault::FileError};

  // The list is in header order, so MaxMsgs keeps the messages that stand last in the file,
  // whatever their numbers are.
  THudsonPackStats stats = PurgeHeaders(*messages, hdrFile_.RecordCount<HdrRec>(), options.MaxMsgs);
  stats.BytesBefore = TotalSize();
  if (const BaseResult result = Rewrite(*messages, numbering, options.KeepBackups); !result) return {result};
  stats.BytesAfter = TotalSize();
  return stats;
}

template <typename Format>
BaseResult BoardBase<Format>::Rewrite(const std::vector<LiveMessage>& kept, Numbering numbering, bool keepBackups) {
  const bool renumber = numbering == Numbering::Renumber;
  // Tested before any file is begun, as each kept message needs a number of its own up to
  // kLastNumber.
  if (renumber && std::ssize(kept) > Format::kLastNumber) return BaseFault::Full;
  const Renumbering renumbering(kept);
  const std::int64_t oldBlocks = TextBlockCount();

  BaseRewrite rewrite;
  TextWriter& headers = rewrite.Replace(hdrFile_, ResolveFileName(Format::kHeaderBackup));
  TextWriter& texts = rewrite.Replace(txtFile_, ResolveFileName(Format::kTextBackup));
  Indexes<Format> indexes;
  std::int64_t number = 1;
  for (const LiveMessage& message : kept) {
    auto header = ReadHeader(message.Position);
    if (!header) return BaseFault::FileError;
    // Only whole blocks are ever copied, so this division leaves no remainder.
    const std::int64_t newStart = texts.Written() / kBlockSize;
    // A header may claim more than the file has: 6 blocks from block 98 of 100 give 2. A start of
    // 105 gives a negative count, for which Copy moves nothing, and the message is kept without
    // text.
    const std::int64_t whole = std::min<std::int64_t>(header->BlockCount, oldBlocks - header->StartBlock);
    const std::int64_t copied = rewrite.Copy(txtFile_, header->StartBlock * kBlockSize, whole * kBlockSize, texts);
    // The header gets its new place only after Copy has used the old StartBlock.
    if (!SetBlocks(*header, newStart, copied / kBlockSize)) return BaseFault::Full;
    if (renumber) Renumber(*header, number++, renumbering);
    headers.WriteRecord(*header);
    indexes.Add(*header);
  }
  // These three have no backup name, so their old files are erased even when backups are kept;
  // Reindex can derive them from the headers.
  rewrite.Replace(toIdxFile_).Write(BytesOfAll(indexes.Addressees));
  rewrite.Replace(idxFile_).Write(BytesOfAll(indexes.Numbers));
  rewrite.Replace(infoFile_).WriteRecord(indexes.Info);
  return rewrite.Commit(keepBackups);
}

// The member templates are defined in this source file, so a further format needs a line here or
// its users will not link.
template class BoardBase<HudsonFormat>;
template class BoardBase<GoldBaseFormat>;

}  // namespace gorvan
