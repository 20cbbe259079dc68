// Reindexing and packing a PCBoard base.
#include <algorithm>

#include "msgbase/bases/common/base_change.h"
#include "msgbase/bases/common/base_rewrite.h"
#include "msgbase/bases/common/numbered_index.h"
#include "msgbase/bases/pcboard/pcboard_base.h"

namespace gorvan {
namespace {

using pcboard::kBlockSize;

bool CanBeHeader(const PCBMsgRec& block) {
  return (pcboard::IsActive(block.ActiveFlag) || pcboard::IsKilled(block.ActiveFlag)) && block.NumBlocks > 0;
}

// The stricter test, for a search among blocks that may be anything.
bool LooksLikeHeader(const PCBMsgRec& block) {
  const auto isPrintable = [](unsigned char c) { return c >= ' '; };
  return CanBeHeader(block) && isPrintable(block.ToField.front()) && isPrintable(block.FromField.front());
}

PCBBaseRec Recounted(PCBBaseRec info, const std::vector<LiveMessage>& messages) {
  const auto byNumber = [](const LiveMessage& a, const LiveMessage& b) { return a.Number < b.Number; };
  const auto [lowest, highest] = std::minmax_element(messages.begin(), messages.end(), byNumber);
  info.LowMsgNum = Mbf(messages.empty() ? 0 : lowest->Number);
  info.HighMsgNum = Mbf(messages.empty() ? 0 : highest->Number);
  info.NumActive = Mbf(std::ssize(messages));
  return info;
}

}  // namespace

// The successor of an old index takes its letter case.
Path TPCBoardBase::NewIndexName() const {
  const std::string& name = idxFile_.Name().Text();
  if (IndexFormat() == TPCBIndexFormat::pcbIdxNew) return idxFile_.Name();
  return Path::Exact(WithExtension(name, name.ends_with(".ndx") ? ".idx" : ".IDX"));
}

BaseResult TPCBoardBase::Reindex() {
  if (!IsWritable()) return BaseFault::NotWritable;
  const std::int64_t blocks = msgFile_.RecordCount<PCBMsgRec>();
  NumberedIndex index(LowMsgNumber(), PCBIdxRec{}, MsgCount() + blocks);
  for (std::int64_t block = 1; block < blocks;) {
    const auto header = msgFile_.ReadRecord<PCBMsgRec>(block);
    if (!header) return BaseFault::FileError;
    if (!LooksLikeHeader(*header)) {
      ++block;
      continue;
    }
    if (!index.Place(header->MsgNumber.Value(), IndexEntryOf(*header, block * kBlockSize))) return BaseFault::Damaged;
    block += header->NumBlocks;
  }

  if (IndexFormat() == TPCBIndexFormat::pcbIdxOld) {
    const Path name = NewIndexName();
    const bool replaced =
        ReplaceFile(name, index.Bytes(), Durability::Synced) && idxFile_.Open(name, BaseAccess::ReadWrite);
    return replaced ? BaseFault::None : BaseFault::FileError;
  }
  BaseChange change;
  change.WriteTail(idxFile_, 0, index.Bytes());
  return change.Commit();
}

TPCBoardPackStats TPCBoardBase::Pack(const PackOptions& options, std::int32_t renumberFrom) {
  if (!IsWritable()) return {BaseFault::NotWritable};
  if (TotalSize() == 0) return {};
  const auto info = ReadInfo();
  if (!info) return {BaseFault::Damaged};

  TPCBoardPackStats stats{.IndexCount = MsgCount()};
  const AgeLimit ageLimit(options.MaxAgeDays, GetClock());
  std::vector<LiveMessage> messages;
  for (std::int64_t block = 1, blocks = msgFile_.RecordCount<PCBMsgRec>(); block < blocks;) {
    const auto header = msgFile_.ReadRecord<PCBMsgRec>(block);
    if (!header || !CanBeHeader(*header) || block + header->NumBlocks > blocks) return {BaseFault::Damaged};
    if (pcboard::IsKilled(header->ActiveFlag)) {
      ++stats.DeletedCount;
    } else {
      const bool tooOld = ageLimit.IsExceededSince(pcboard::FieldsToDateTime(header->Date, header->Time));
      messages.push_back({block * kBlockSize, header->MsgNumber.Value(), tooOld});
    }
    block += header->NumBlocks;
  }

  stats.DeletedCount += Purge(messages, options.MaxMsgs);
  stats.KeptCount = std::ssize(messages);
  const bool renumber = renumberFrom > 0;
  if (renumber) {
    if (renumberFrom + stats.KeptCount - 1 > kLargestExactMbf) return {BaseFault::Full};
    for (LiveMessage& message : messages) message.Number = renumberFrom + stats.RenumberedCount++;
  }
  if (const BaseResult result = Rewrite(*info, messages, renumber, options.KeepBackups); !result) return {result};
  return stats;
}

BaseResult TPCBoardBase::Rewrite(PCBBaseRec info, const std::vector<LiveMessage>& kept, bool renumbered,
                                 bool keepBackups) {
  info = Recounted(info, kept);
  NumberedIndex index(std::max<std::int64_t>(info.LowMsgNum.Value(), 1), PCBIdxRec{}, MsgCount() + std::ssize(kept));
  const auto backupOf = [](const BaseFile& file, std::string_view extension) {
    return Path(WithExtension(file.Name().Text(), extension));
  };

  BaseRewrite rewrite;
  TextWriter& blocks = rewrite.Replace(msgFile_, backupOf(msgFile_, ".BMG"));
  blocks.WriteRecord(info);
  for (const LiveMessage& message : kept) {
    auto header = ReadHeader(message.Position);
    if (!header) return BaseFault::FileError;
    if (renumbered) {
      header->MsgNumber = Mbf(message.Number);
      header->RefNumber = Mbf();
    }
    if (!index.Place(message.Number, IndexEntryOf(*header, blocks.Written()))) return BaseFault::Damaged;
    blocks.WriteRecord(*header);
    rewrite.Copy(msgFile_, message.Position + kBlockSize, (header->NumBlocks - 1) * kBlockSize, blocks);
  }
  rewrite.ReplaceAs(idxFile_, NewIndexName(), backupOf(idxFile_, ".BIX")).Write(index.Bytes());
  return rewrite.Commit(keepBackups);
}

}  // namespace gorvan
