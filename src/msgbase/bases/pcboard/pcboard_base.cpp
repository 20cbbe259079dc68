#include "msgbase/bases/pcboard/pcboard_base.h"

#include <algorithm>
#include <cstdlib>

#include "msgbase/bases/common/base_change.h"
#include "msgbase/bases/common/numbered_index.h"
#include "shared/files/file_operations.h"
#include "shared/text/strings.h"

namespace gorvan {

using pcboard::kBlockSize;

Path TPCBoardBase::ResolveFileName(std::string_view extension) const { return WithExtension(msgFileName_, extension); }

bool TPCBoardBase::Open(BaseAccess access) {
  Path index = ResolveFileName(".IDX");
  if (!NameExists(index)) index = ResolveFileName(".NDX");
  return BaseFiles::Open({{msgFile_, msgFileName_}, {idxFile_, index}}, access);
}

TPCBIndexFormat TPCBoardBase::IndexFormat() const {
  return EndsWithNoCase(idxFile_.Name().Text(), ".NDX") ? TPCBIndexFormat::pcbIdxOld : TPCBIndexFormat::pcbIdxNew;
}

std::int64_t TPCBoardBase::MsgCount() const {
  const bool isOld = IndexFormat() == TPCBIndexFormat::pcbIdxOld;
  return isOld ? idxFile_.RecordCount<PCBOldIdxRec>() : idxFile_.RecordCount<PCBIdxRec>();
}

std::optional<std::int64_t> TPCBoardBase::ReadIndex(std::int64_t n) const {
  std::int64_t offset = 0;
  if (IndexFormat() == TPCBIndexFormat::pcbIdxOld) {
    if (const auto entry = idxFile_.ReadRecord<PCBOldIdxRec>(n))
      offset = (std::abs(entry->Block.Value()) - 1) * kBlockSize;
  } else if (const auto entry = idxFile_.ReadRecord<PCBIdxRec>(n)) {
    offset = std::abs(std::int64_t{entry->Offset});
  }
  return offset >= kBlockSize ? std::optional(offset) : std::nullopt;
}

std::string TPCBoardBase::ReadText(const PCBMsgRec& header, std::int64_t offset) const {
  return BlocksToText(msgFile_.ReadUpTo(offset + kBlockSize, (header.NumBlocks - 1) * kBlockSize));
}

std::optional<TPCBoardMessage> TPCBoardBase::ReadMessage(std::int64_t n) const {
  const auto offset = ReadIndex(n);
  const auto header = offset ? ReadHeader(*offset) : std::nullopt;
  if (!header) return std::nullopt;
  return ToMessage(*header, ReadText(*header, *offset));
}

BaseResult TPCBoardBase::WriteHeader(std::int64_t offset, const PCBMsgRec& header) {
  return IsWritable() ? OverwriteRecordAt(msgFile_, offset, header) : BaseFault::NotWritable;
}

BaseResult TPCBoardBase::AppendMessage(TPCBoardMessage& message) {
  if (!IsWritable()) return BaseFault::NotWritable;
  BaseChange change;
  const std::int64_t blocksBefore = change.RecordCount<PCBMsgRec>(msgFile_);
  auto info = blocksBefore == 0 ? PCBBaseRec{} : ReadInfo();
  if (!info) return BaseFault::FileError;

  std::int64_t number = info->HighMsgNum.Value() + 1;
  // The first message counts itself before it has an index entry; one that was cut off is taken back.
  if (const std::int64_t high = number - 1; high >= 1 && high == info->LowMsgNum.Value() && MsgCount() == 0) {
    number = high;
    info->NumActive = Mbf();
  }
  if (number == 1 || blocksBefore <= 1) {
    info->LowMsgNum = Mbf(number);
    info->NumActive = Mbf();
  }
  const std::int64_t low = info->LowMsgNum.Value();
  if (low < 1 || number < low || number - low > MsgCount() + kLargestIndexGap) return BaseFault::Damaged;
  // Once the base holds a message, the counters are written last, so after a crash they are behind the index, and miss
  // the messages above them.
  const std::int64_t offset = std::max<std::int64_t>(blocksBefore, 1) * kBlockSize;
  std::int64_t active = info->NumActive.Value() + 1;
  for (auto found = ReadIndex(number - low); found && *found < offset; found = ReadIndex(++number - low)) {
    if (const auto header = ReadHeader(*found); header && pcboard::IsActive(header->ActiveFlag)) ++active;
  }
  if (number > kLargestExactMbf || message.Text.size() > message.TextCapacity()) return BaseFault::Full;

  const GVDateTime moment = message.MsgDateTime ? *message.MsgDateTime : NowDateTime(GetClock());
  const std::string blocks = MessageToBlocks(message, number, moment);
  info->HighMsgNum = Mbf(number);
  info->NumActive = Mbf(active);

  // A base header of its own comes first, so that a new base is never without one; later ones follow the index.
  if (blocksBefore == 0) change.WriteRecordAt(msgFile_, 0, *info);
  change.WriteAt(msgFile_, offset, blocks);
  if (IndexFormat() == TPCBIndexFormat::pcbIdxOld) {
    change.WriteRecord(idxFile_, number - low, PCBOldIdxRec{Mbf(offset / kBlockSize + 1)});
  } else {
    change.WriteRecord(idxFile_, number - low, IndexEntryOf(RecordFrom<PCBMsgRec>(blocks), offset));
  }
  if (blocksBefore > 0) change.WriteRecordAt(msgFile_, 0, *info);
  const BaseResult result = change.Commit();
  if (result) {
    message.MsgNum = number;
    message.MsgDateTime = moment;
  }
  return result;
}

}  // namespace gorvan
