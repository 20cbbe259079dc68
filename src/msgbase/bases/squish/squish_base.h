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
#include "msgbase/bases/squish/squish_format.h"

namespace gorvan {

struct SquishChain {
  // The offsets of the frames, each once, up to the first damaged one.
  std::vector<std::int64_t> Frames;
  bool IsSound = true;
};

struct TSquishReIndexStats {
  BaseResult Outcome;
  std::int64_t FramesRead = 0;
  std::int64_t Indexed = 0;
};

struct TSquishPackStats {
  BaseResult Outcome;
  std::int64_t MsgsBefore = 0;
  std::int64_t KeptCount = 0;
  std::int64_t DeletedCount = 0;
  std::int64_t BytesBefore = 0;
  std::int64_t BytesAfter = 0;
};

// A Squish message base. Messages are found by their position n in the index, from 0, or by their frame's offset.
// squish_base.cpp holds opening, reading and appending; squish_pack.cpp holds Reindex and Pack.
class TSquishBase : public BaseFiles {
 public:
  // The path has no extension. Nothing is opened yet.
  TSquishBase(std::string basePath, Clock& clock) : BaseFiles(clock), basePath_(std::move(basePath)) {}

  static std::uint32_t NameHash(std::string_view name);

  Path ResolveFileName(std::string_view extension) const;
  // Both files must exist; they may be empty.
  [[nodiscard]] bool OpenReadOnly() { return Open(BaseAccess::Read); }
  [[nodiscard]] bool OpenReadWrite() { return Open(BaseAccess::ReadWrite); }
  // Missing files are named with lower-case extensions, as the tossers beside this system name them.
  [[nodiscard]] BaseMaking MakeIfMissing() const;

  std::optional<SqBaseHdr> ReadInfo() const { return sqdFile_.ReadRecordAt<SqBaseHdr>(0); }

  std::int64_t MsgCount() const { return sqiFile_.RecordCount<SqIdxRec>(); }
  std::optional<SqIdxRec> ReadIndex(std::int64_t n) const { return sqiFile_.ReadRecord<SqIdxRec>(n); }
  std::optional<TSquishMessage> ReadMessage(std::int64_t n) const;

  // These four do without the index, so a message read here has no UMsgId.
  SquishChain ReadChain() const;
  std::optional<SqFrameHead> ReadHeaderAt(std::int64_t frame) const;
  std::optional<TSquishMessage> ReadMessageAt(std::int64_t frame) const;
  BaseResult SetMsgAttrAt(std::int64_t frame, OptionBits<SqAttr> attr);

  // Gives the message its UMsgId. Free frames are not reused.
  BaseResult AppendMessage(TSquishMessage& message);

  // Both keep the ids of the messages as far as the old index has them.
  TSquishReIndexStats Reindex();
  // The backups are .BQD and .BQI.
  TSquishPackStats Pack(const PackOptions& options);

 private:
  bool Open(BaseAccess access);
  std::int64_t IndexedMessages(const SqBaseHdr& info) const;
  std::vector<LiveMessage> Identify(const SquishChain& chain) const;
  BaseResult Rewrite(SqBaseHdr info, const std::vector<LiveMessage>& kept, bool keepBackups);

  std::string basePath_;
  BaseFile sqdFile_;
  BaseFile sqiFile_;
};

}  // namespace gorvan
