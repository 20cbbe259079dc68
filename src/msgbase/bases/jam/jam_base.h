#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "msgbase/bases/common/base_files.h"
#include "msgbase/bases/common/base_result.h"
#include "msgbase/bases/common/purge.h"
#include "msgbase/bases/jam/jam_message.h"

namespace gorvan {

struct TJamReIndexStats {
  BaseResult Outcome;
  std::int64_t Scanned = 0;
  std::int64_t Indexed = 0;
  std::int64_t Deleted = 0;
};

struct TJamPackStats {
  BaseResult Outcome;
  std::int64_t Scanned = 0;
  std::int64_t Kept = 0;
  std::int64_t Purged = 0;
  std::int64_t Deleted = 0;
  std::int64_t SizeBefore = 0;
  std::int64_t SizeAfter = 0;
};

// A JAM message base. Index record n, from 0, belongs to the message numbered BaseMsgNum + n, or is a gap.
// Last-read files are left alone.
// jam_base.cpp holds opening, reading, AppendMessage (the header, subfields, text and index record of a new message)
// and WriteHeader (an existing header changed); jam_pack.cpp holds Reindex and Pack.
class TJamBase : public BaseFiles {
 public:
  // The path has no extension. Nothing is opened yet.
  TJamBase(std::string basePath, Clock& clock) : BaseFiles(clock), basePath_(std::move(basePath)) {}

  Path ResolveFileName(std::string_view extension) const;
  // The three files must exist; they may be empty.
  [[nodiscard]] bool OpenReadOnly() { return Open(BaseAccess::Read); }
  [[nodiscard]] bool OpenReadWrite() { return Open(BaseAccess::ReadWrite); }
  // Missing files are named with lower-case extensions, as the tossers beside this system name them.
  [[nodiscard]] BaseMaking MakeIfMissing() const;

  std::optional<JamHdrInfo> ReadInfo() const { return hdrFile_.ReadRecordAt<JamHdrInfo>(0); }
  BaseResult WriteInfo(const JamHdrInfo& info);
  // Tells other programs that the base has changed. WriteHeader does not do this.
  BaseResult IncModCounter();

  // Gaps count too.
  std::int64_t MsgCount() const { return idxFile_.RecordCount<JamIdxRec>(); }
  std::optional<JamIdxRec> ReadIndex(std::int64_t n) const { return idxFile_.ReadRecord<JamIdxRec>(n); }
  // Nothing where no message header begins.
  std::optional<JamHdr> ReadHeader(std::int64_t offset) const;
  // These two give as much as the files hold.
  TJamSubFields ReadSubFields(std::int64_t headerOffset, const JamHdr& header) const;
  std::string ReadText(std::int64_t offset, std::int64_t length) const { return txtFile_.ReadUpTo(offset, length); }
  std::optional<TJamMessage> ReadMessageAt(std::int64_t headerOffset) const;
  std::optional<TJamMessage> ReadMessage(std::int64_t n) const;

  // Only over a message header.
  BaseResult WriteHeader(std::int64_t offset, const JamHdr& header);
  // Fills in the message's number, offsets and lengths.
  BaseResult AppendMessage(TJamMessage& message);

  // Both keep reply links on their messages, and without renumbering never let a number be given out twice.
  TJamReIndexStats Reindex(Numbering numbering);
  // The backups are .BHR, .BDT and .BDX.
  TJamPackStats Pack(const PackOptions& options, Numbering numbering, std::uint16_t maxRcvdAgeDays = 0);

 private:
  struct Survey;

  bool Open(BaseAccess access);
  std::optional<Survey> WalkHeaders(std::uint16_t maxAgeDays, std::uint16_t maxRcvdAgeDays) const;
  JamIdxRec IndexEntry(std::int64_t offset, const JamHdr& header, std::int64_t newOffset) const;
  BaseResult Rewrite(const Survey& survey, Numbering numbering, bool keepBackups);

  std::string basePath_;
  BaseFile hdrFile_;
  BaseFile txtFile_;
  BaseFile idxFile_;
};

}  // namespace gorvan
