#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/bases/common/base_files.h"
#include "msgbase/bases/common/base_result.h"
#include "msgbase/bases/common/purge.h"
#include "msgbase/bases/hudson/hudson_format.h"

namespace gorvan {

struct THudsonReIndexStats {
  BaseResult Outcome;
  std::int64_t HeaderCount = 0;
  std::int64_t ActiveCount = 0;
  std::int64_t DeletedCount = 0;
  bool Renumbered = false;
};

using THudsonPackStats = HeaderPackStats;
using TGoldBaseReIndexStats = THudsonReIndexStats;
using TGoldBasePackStats = HeaderPackStats;

// A Hudson base or GoldBase. Messages are found by their position n, from 0, among those of all boards.
template <typename Format>
class BoardBase : public BaseFiles {
 public:
  using InfoRec = BoardInfoRec<Format>;
  using IdxRec = BoardIdxRec<Format>;
  using HdrRec = BoardHdrRec<Format>;
  using Message = BoardMessage<Format>;

  // An empty directory is the current one. Nothing is opened yet.
  BoardBase(std::string_view directory, Clock& clock) : BaseFiles(clock), basePath_(AsDirectory(directory)) {}

  // Reads a PostDate. Its years run from 1950 to 2049.
  static std::optional<GVDateTime> TextToDate(std::string_view text);

  Path ResolveFileName(std::string_view name) const;
  // The five files must exist; they may be empty.
  [[nodiscard]] bool OpenReadOnly() { return Open(BaseAccess::Read); }
  [[nodiscard]] bool OpenReadWrite() { return Open(BaseAccess::ReadWrite); }

  std::optional<InfoRec> ReadInfo() const { return infoFile_.ReadRecordAt<InfoRec>(0); }
  BaseResult WriteInfo(const InfoRec& info);

  // Deleted messages count too.
  std::int64_t MsgCount() const { return idxFile_.RecordCount<IdxRec>(); }
  std::int64_t TextBlockCount() const { return txtFile_.RecordCount<BoardTextBlock>(); }
  std::optional<IdxRec> ReadIndex(std::int64_t n) const { return idxFile_.ReadRecord<IdxRec>(n); }
  std::optional<HdrRec> ReadHeader(std::int64_t n) const { return hdrFile_.ReadRecord<HdrRec>(n); }
  // Up to the first block that is not there.
  std::string ReadText(std::int64_t startBlock, std::uint16_t blockCount) const;
  std::optional<Message> ReadMessage(std::int64_t n) const;

  // Changes neither the indexes nor the counters.
  BaseResult WriteHeader(std::int64_t n, const HdrRec& header);
  // Fills in the message's number and blocks. A board outside the format's is stored but counted nowhere.
  BaseResult AppendMessage(Message& message);

  // Both rebuild the indexes and the counters from the headers, and keep reply links on their messages.
  THudsonReIndexStats Reindex(Numbering numbering);
  // The count limit is for the whole base, not for each board.
  THudsonPackStats Pack(const PackOptions& options, Numbering numbering);

 private:
  bool Open(BaseAccess access);
  std::optional<std::vector<LiveMessage>> LiveMessages(std::uint16_t maxAgeDays) const;
  BaseResult Rewrite(const std::vector<LiveMessage>& kept, Numbering numbering, bool keepBackups);

  std::string basePath_;
  BaseFile infoFile_;
  BaseFile idxFile_;
  BaseFile hdrFile_;
  BaseFile txtFile_;
  BaseFile toIdxFile_;
};

using THudsonBase = BoardBase<HudsonFormat>;
using TGoldBase = BoardBase<GoldBaseFormat>;

extern template class BoardBase<HudsonFormat>;
extern template class BoardBase<GoldBaseFormat>;

}  // namespace gorvan
