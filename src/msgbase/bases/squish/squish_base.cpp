#include "msgbase/bases/squish/squish_base.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "msgbase/bases/common/base_change.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

SqBaseHdr NewBaseHeader() { return {.HdrLen = sizeof(SqBaseHdr), .FrameHdrSize = sizeof(SqFrameHdr)}; }

std::string FrameBytes(const TSquishMessage& message, std::int32_t previous) {
  const auto length = static_cast<std::int32_t>(sizeof(SqMsgHdr) + message.Ctrl.size() + message.Text.size() + 1);
  const SqFrameHead head{.Frame = {.Id = kSqFrameId,
                                   .PrevFrame = previous,
                                   .FrameLength = length,
                                   .MsgLength = length,
                                   .CtrlLength = static_cast<std::int32_t>(message.Ctrl.size()),
                                   .FrameType = kSqMessageFrame},
                         .Message = message};
  return Concat(BytesOf(head), message.Ctrl, message.Text, '\0');
}

// Other programs may lay their base header out otherwise, and what this system writes into it would damage theirs.
bool HasOwnHeaderLength(const SqBaseHdr& info) { return info.HdrLen == kSizeOf<SqBaseHdr>; }

bool LengthsAgree(const SqFrameHdr& frame) {
  return frame.CtrlLength >= 0 && frame.MsgLength >= kSizeOf<SqMsgHdr> + frame.CtrlLength;
}

}  // namespace

// The top bits are folded in but, unlike in the well-known form of this hash, not cleared.
std::uint32_t TSquishBase::NameHash(std::string_view name) {
  constexpr std::uint32_t kTopBits = 0xF0000000;
  std::uint32_t hash = 0;
  for (const char c : name.substr(0, name.find('\0'))) {
    hash = (hash << 4) + static_cast<std::uint8_t>(LoCase(c));
    hash |= (hash & kTopBits) >> 24;
  }
  return hash & std::numeric_limits<std::int32_t>::max();
}

Path TSquishBase::ResolveFileName(std::string_view extension) const { return Concat(basePath_, extension); }

BaseMaking TSquishBase::MakeIfMissing() const {
  return MakeMissing({ResolveFileName(".sqd"), ResolveFileName(".sqi")});
}

bool TSquishBase::Open(BaseAccess access) {
  return BaseFiles::Open({{sqdFile_, ResolveFileName(".SQD")}, {sqiFile_, ResolveFileName(".SQI")}}, access);
}

std::optional<TSquishMessage> TSquishBase::ReadMessage(std::int64_t n) const {
  const auto entry = ReadIndex(n);
  if (!entry) return std::nullopt;
  auto message = ReadMessageAt(entry->Offset);
  if (message) message->UMsgId = entry->UMsgId;
  return message;
}

SquishChain TSquishBase::ReadChain() const {
  SquishChain chain;
  const std::optional<SqBaseHdr> header = ReadInfo();
  if (header && !HasOwnHeaderLength(*header)) {
    chain.IsSound = false;
    return chain;
  }
  const SqBaseHdr info = header.value_or(SqBaseHdr{});
  if (info.NumMsg == 0 && info.LastFrame == 0) return chain;

  const std::int64_t size = sqdFile_.Size();
  // Frames that take more room than there is must overlap.
  std::int64_t room = size - kSizeOf<SqBaseHdr>;
  std::unordered_set<std::int64_t> seen;
  std::int64_t last = 0;
  for (std::int64_t offset = info.BeginFrame; offset != 0;) {
    const auto head = ReadHeaderAt(offset);
    const std::int64_t length = head ? kSizeOf<SqFrameHdr> + head->Frame.MsgLength : 0;
    room -= length;
    if (!head || !LengthsAgree(head->Frame) || offset + length > size || room < 0 || !seen.insert(offset).second) {
      chain.IsSound = false;
      return chain;
    }
    chain.Frames.push_back(offset);
    last = std::exchange(offset, head->Frame.NextFrame);
  }
  chain.IsSound = last == info.LastFrame || std::ssize(chain.Frames) >= info.NumMsg;
  return chain;
}

std::optional<SqFrameHead> TSquishBase::ReadHeaderAt(std::int64_t frame) const {
  if (frame < kSizeOf<SqBaseHdr>) return std::nullopt;
  auto head = sqdFile_.ReadRecordAt<SqFrameHead>(frame);
  if (head && head->Frame.Id != kSqFrameId) head.reset();
  return head;
}

std::optional<TSquishMessage> TSquishBase::ReadMessageAt(std::int64_t frame) const {
  const auto head = ReadHeaderAt(frame);
  if (!head) return std::nullopt;
  const std::int64_t ctrlStart = frame + kSizeOf<SqFrameHead>;
  const std::int64_t ctrlLength = std::max<std::int32_t>(head->Frame.CtrlLength, 0);

  TSquishMessage message{head->Message};
  message.Ctrl = sqdFile_.ReadUpTo(ctrlStart, ctrlLength);
  message.Text = sqdFile_.ReadUpTo(ctrlStart + ctrlLength, head->Frame.MsgLength - kSizeOf<SqMsgHdr> - ctrlLength);
  if (message.Text.ends_with('\0')) message.Text.pop_back();
  return message;
}

BaseResult TSquishBase::SetMsgAttrAt(std::int64_t frame, OptionBits<SqAttr> attr) {
  if (!IsWritable()) return BaseFault::NotWritable;
  if (!ReadHeaderAt(frame)) return BaseFault::NoSuchMessage;
  return ChangeRecordAt(sqdFile_, frame + kSizeOf<SqFrameHdr> + offsetof(SqMsgHdr, Attr), attr);
}

// Other programs leave unused records behind those of the messages.
std::int64_t TSquishBase::IndexedMessages(const SqBaseHdr& info) const {
  if (info.NumMsg == 0) return 0;
  const auto last = ReadIndex(std::int64_t{info.NumMsg} - 1);
  return last && last->Offset == info.LastFrame ? std::int64_t{info.NumMsg} : MsgCount();
}

BaseResult TSquishBase::AppendMessage(TSquishMessage& message) {
  if (!IsWritable()) return BaseFault::NotWritable;
  BaseChange change;
  const std::int64_t offset = std::max(change.SizeOf(sqdFile_), kSizeOf<SqBaseHdr>);
  const bool isNew = change.SizeOf(sqdFile_) < offset;
  auto info = isNew ? NewBaseHeader() : ReadInfo();
  if (!info) return BaseFault::FileError;
  if (!HasOwnHeaderLength(*info) || info->NumMsg < 0 || info->NumMsg > MsgCount()) return BaseFault::Damaged;

  const bool isFirst = info->NumMsg == 0;
  const std::int32_t previous = isFirst ? 0 : info->LastFrame.Value();
  if (!isFirst && !ReadHeaderAt(previous)) return BaseFault::Damaged;

  const std::int64_t position = IndexedMessages(*info);
  const std::int64_t lastId = ReadIndex(position - 1).value_or(SqIdxRec{}).UMsgId;
  const std::int64_t id = std::max<std::int64_t>(info->Uid, lastId + 1);
  if (id >= std::numeric_limits<std::uint32_t>::max()) return BaseFault::Full;

  const std::string frame = FrameBytes(message, previous);
  const SqIdxRec entry{static_cast<std::int32_t>(offset), static_cast<std::uint32_t>(id), NameHash(message.To)};
  info->HighMsg = ++info->NumMsg;
  info->Uid = entry.UMsgId + 1;
  if (isFirst) info->BeginFrame = entry.Offset;
  info->LastFrame = entry.Offset;
  info->EndFrame = static_cast<std::int32_t>(offset + std::ssize(frame));

  // A base header of its own first, so that a new base cut off anywhere is an empty one.
  if (isNew) change.WriteRecordAt(sqdFile_, 0, NewBaseHeader());
  change.WriteAt(sqdFile_, offset, frame);
  change.WriteTail(sqiFile_, position * kSizeOf<SqIdxRec>, BytesOf(entry));
  if (!isFirst) change.WriteRecordAt(sqdFile_, previous + offsetof(SqFrameHdr, NextFrame), entry.Offset);
  change.WriteRecordAt(sqdFile_, 0, *info);
  const BaseResult result = change.Commit();
  if (result) message.UMsgId = entry.UMsgId;
  return result;
}

}  // namespace gorvan
