#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "msgbase/bases/common/base_files.h"
#include "msgbase/bases/common/base_result.h"
#include "msgbase/bases/common/purge.h"
#include "msgbase/bases/pcboard/pcboard_message.h"

namespace gorvan {

struct TPCBoardPackStats {
  BaseResult Outcome;
  std::int64_t IndexCount = 0;
  std::int64_t KeptCount = 0;
  // Killed, too old or too many.
  std::int64_t DeletedCount = 0;
  std::int64_t RenumberedCount = 0;
};

// A PCBoard message base. Index entry n, from 0, belongs to the message numbered LowMsgNum + n, or is empty.
// pcboard_base.cpp holds opening, reading and appending; pcboard_pack.cpp holds Reindex and Pack.
class TPCBoardBase : public BaseFiles {
 public:
  // The index has the name of the message file with .IDX or, failing that, .NDX. Nothing is opened yet.
  TPCBoardBase(std::string msgFileName, Clock& clock) : BaseFiles(clock), msgFileName_(std::move(msgFileName)) {}

  // The message file's name with that extension.
  Path ResolveFileName(std::string_view extension) const;
  // Both files must exist; they may be empty.
  [[nodiscard]] bool OpenReadOnly() { return Open(BaseAccess::Read); }
  [[nodiscard]] bool OpenReadWrite() { return Open(BaseAccess::ReadWrite); }
  TPCBIndexFormat IndexFormat() const;

  std::optional<PCBBaseRec> ReadInfo() const { return msgFile_.ReadRecordAt<PCBBaseRec>(0); }
  std::int64_t LowMsgNumber() const { return ReadInfo().value_or(PCBBaseRec{}).LowMsgNum.Value(); }

  // Killed messages and empty entries count too.
  std::int64_t MsgCount() const;
  // The offset of a message's header, killed or not.
  std::optional<std::int64_t> ReadIndex(std::int64_t n) const;
  std::optional<PCBMsgRec> ReadHeader(std::int64_t offset) const { return msgFile_.ReadRecordAt<PCBMsgRec>(offset); }
  // With its extended headers.
  std::string ReadText(const PCBMsgRec& header, std::int64_t offset) const;
  std::optional<TPCBoardMessage> ReadMessage(std::int64_t n) const;

  // Changes neither the index nor the counters.
  BaseResult WriteHeader(std::int64_t offset, const PCBMsgRec& header);
  // Gives the message its number, and the present time when it has none. A text above its TextCapacity is refused.
  BaseResult AppendMessage(TPCBoardMessage& message);

  // Both leave an index in the new format. Reindex passes over blocks that are not headers and lets an old index lie.
  BaseResult Reindex();
  // Renumbers, and drops the reply links, when the first number is above 0. The backups are .BMG and .BIX.
  TPCBoardPackStats Pack(const PackOptions& options, std::int32_t renumberFrom = 0);

 private:
  bool Open(BaseAccess access);
  Path NewIndexName() const;
  BaseResult Rewrite(PCBBaseRec info, const std::vector<LiveMessage>& kept, bool renumbered, bool keepBackups);

  std::string msgFileName_;
  BaseFile msgFile_;
  BaseFile idxFile_;
};

}  // namespace gorvan
