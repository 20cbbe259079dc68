// Reindexing and packing a Squish base.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "msgbase/bases/common/base_change.h"
#include "msgbase/bases/common/base_rewrite.h"
#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/fts_date.h"

namespace gorvan {
namespace {

// The offset is passed apart from the message because Rewrite indexes a frame at its new place,
// while message.Position still names the old one.
SqIdxRec IndexEntry(std::int64_t offset, const LiveMessage& message, const SqMsgHdr& header) {
  return {static_cast<std::int32_t>(offset), static_cast<std::uint32_t>(message.Number),
          TSquishBase::NameHash(header.To)};
}

// Identify makes the numbers rise, so the last is the highest. The header's own value holds when
// it is higher: 100 with a last id of 60 stays 100, while 50 gives 61.
std::uint32_t NextId(const SqBaseHdr& info, const std::vector<LiveMessage>& messages) {
  return messages.empty() ? info.Uid.Value() : std::max<std::uint32_t>(info.Uid, messages.back().Number + 1);
}

}  // namespace

// Readers search the index by halving, so ids must rise. A frame for which the old index has no id that does gets the
// one after its predecessor's.
std::vector<LiveMessage> TSquishBase::Identify(const SquishChain& chain) const {
  // The first entry for an offset holds, as emplace leaves an existing one alone. An id above the
  // largest int32 is passed over: ids must rise, so it would push every later one above that limit
  // too.
  std::unordered_map<std::int64_t, std::int64_t> oldIds;
  for (std::int64_t n = 0; const auto entry = ReadIndex(n); ++n) {
    if (entry->UMsgId <= std::numeric_limits<std::int32_t>::max()) oldIds.emplace(entry->Offset, entry->UMsgId);
  }
  std::vector<LiveMessage> messages;
  std::int64_t id = 0;
  for (const std::int64_t frame : chain.Frames) {
    // A frame without an old id reads 0 here, so the running number wins. Old ids 5, none, 3, 9
    // become 5, 6, 7, 9.
    id = std::max(id + 1, oldIds[frame]);
    messages.push_back({.Position = frame, .Number = id});
  }
  return messages;
}

TSquishReIndexStats TSquishBase::Reindex() {
  if (!IsWritable()) return {BaseFault::NotWritable};
  const SquishChain chain = ReadChain();
  if (!chain.IsSound) return {.Outcome = BaseFault::Damaged, .FramesRead = std::ssize(chain.Frames)};

  // Takes the old ids from the index, so it has to come before the index is written anew.
  const std::vector<LiveMessage> messages = Identify(chain);
  std::vector<SqIdxRec> index;
  for (const LiveMessage& message : messages) {
    const auto head = ReadHeaderAt(message.Position);
    if (!head) return {BaseFault::FileError};
    // Other frames use up a number and count in FramesRead, but get no entry.
    if (head->Frame.FrameType == kSqMessageFrame) index.push_back(IndexEntry(message.Position, message, head->Message));
  }

  BaseChange change;
  change.WriteTail(sqiFile_, 0, BytesOfAll(index));
  if (auto info = ReadInfo()) {
    info->Uid = NextId(*info, messages);
    change.WriteRecordAt(sqdFile_, 0, *info);
  }
  return {.Outcome = change.Commit(), .FramesRead = std::ssize(messages), .Indexed = std::ssize(index)};
}

TSquishPackStats TSquishBase::Pack(const PackOptions& options) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  if (TotalSize() == 0) return {};
  auto info = ReadInfo();
  const SquishChain chain = ReadChain();
  if (!info || !chain.IsSound) return {BaseFault::Damaged};

  std::vector<LiveMessage> messages = Identify(chain);
  // Taken before Purge: if the last message is dropped, its id must still not be handed out again.
  info->Uid = NextId(*info, messages);
  const AgeLimit ageLimit(options.MaxAgeDays, GetClock());
  for (LiveMessage& message : messages) {
    const auto head = ReadHeaderAt(message.Position);
    // An unreadable header does not make a message too old; if the message is kept, Rewrite meets
    // it and gives up with FileError.
    message.TooOld = head && ageLimit.IsExceededSince(FtsDateToDateTime(head->Message.FtsDate));
  }

  TSquishPackStats stats{.MsgsBefore = info->NumMsg, .BytesBefore = TotalSize()};
  stats.DeletedCount = Purge(messages, options.MaxMsgs);
  if (const BaseResult result = Rewrite(*info, messages, options.KeepBackups); !result) return {result};
  stats.KeptCount = std::ssize(messages);
  stats.BytesAfter = TotalSize();
  return stats;
}

BaseResult TSquishBase::Rewrite(SqBaseHdr info, const std::vector<LiveMessage>& kept, bool keepBackups) {
  BaseRewrite rewrite;
  TextWriter& data = rewrite.Replace(sqdFile_, ResolveFileName(".BQD"));
  TextWriter& index = rewrite.Replace(sqiFile_, ResolveFileName(".BQI"));
  // This first copy of the header holds its 256 bytes, so that the frame offsets come out right;
  // the final one goes over it below.
  data.WriteRecord(info);

  std::int32_t previous = 0;
  for (const LiveMessage& message : kept) {
    auto head = ReadHeaderAt(message.Position);
    if (!head) return BaseFault::FileError;
    const std::int64_t offset = data.Written();
    const std::int64_t rest = head->Frame.MsgLength - kSizeOf<SqMsgHdr>;
    // With MsgLength 300 at offset 256, rest is 62 and the next frame begins at 256 + 266 + 62 =
    // 584. The last frame has no successor, which is 0.
    const std::int64_t next = &message == &kept.back() ? 0 : offset + kSizeOf<SqFrameHead> + rest;
    head->Frame.NextFrame = static_cast<std::int32_t>(next);
    // Gives this frame its back link, 0 for the first, and keeps its new offset for the one after
    // it.
    head->Frame.PrevFrame = std::exchange(previous, static_cast<std::int32_t>(offset));
    head->Frame.FrameLength = head->Frame.MsgLength;
    data.WriteRecord(*head);
    rewrite.Copy(sqdFile_, message.Position + kSizeOf<SqFrameHead>, rest, data);
    index.WriteRecord(IndexEntry(offset, message, head->Message));
  }

  info.HighMsg = info.NumMsg = static_cast<std::int32_t>(kept.size());
  info.BeginFrame = kept.empty() ? 0 : sizeof(SqBaseHdr);
  info.LastFrame = previous;
  info.FreeFrame = info.LastFreeFrame = 0;
  info.EndFrame = static_cast<std::int32_t>(data.Written());
  if (!data.Flushed().WriteRecordAt(0, info)) return BaseFault::FileError;
  return rewrite.Commit(keepBackups);
}

}  // namespace gorvan
