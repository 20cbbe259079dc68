#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/bases/common/base_files.h"
#include "msgbase/bases/common/base_result.h"
#include "msgbase/bases/common/purge.h"
#include "msgbase/bases/ezycom/ezycom_format.h"

namespace gorvan {

using TEzyComPackStats = HeaderPackStats;

// One area of an EzyCom base. Messages are found by their position n, from 0.
class TEzyComBase : public BaseFiles {
 public:
  // Areas count from 1. The BBS type, from the header of the file-area list, decides on the file names.
  TEzyComBase(std::string_view directory, std::uint16_t area, std::uint8_t bbsType, Clock& clock)
      : BaseFiles(clock), basePath_(AsDirectory(directory)), area_(area), bbsType_(bbsType) {}

  static std::uint32_t NameCrc(std::string_view name);
  static std::string AreaDirName(std::uint16_t area);
  static std::string MakeHeaderName(std::uint8_t bbsType, std::uint16_t area);
  static std::string MakeTextName(std::uint8_t bbsType, std::uint16_t area);
  static Path ResolveFileName(std::string_view directory, std::string_view name);

  std::string AreaDirPath() const;
  std::string HeaderName() const { return MakeHeaderName(bbsType_, area_); }
  std::string TextName() const { return MakeTextName(bbsType_, area_); }

  [[nodiscard]] bool OpenReadOnly() { return Open(BaseAccess::Read); }
  // Makes the directory and the files of a new area, and throws IoError when it cannot.
  [[nodiscard]] bool OpenReadWrite() { return Open(BaseAccess::ReadWrite); }

  // Deleted messages count too.
  std::int64_t MsgCount() const { return hdrFile_.RecordCount<EzyMsgHdrRecord>(); }
  std::optional<EzyMsgHdrRecord> ReadHeader(std::int64_t n) const { return hdrFile_.ReadRecord<EzyMsgHdrRecord>(n); }
  // As much as the file holds, without a final NUL.
  std::string ReadText(std::int64_t offset, std::int64_t length) const;
  std::optional<TEzyComMessage> ReadMessage(std::int64_t n) const;

  BaseResult WriteHeader(std::int64_t n, const EzyMsgHdrRecord& header);
  // Fills in the message's number, board and place in the text file. The shared files are the caller's to update.
  BaseResult AppendMessage(TEzyComMessage& message);

  // The shared files, made when missing. A failure is returned as a line for the log that names the file and the
  // reason, and changes nothing.
  [[nodiscard]] std::optional<std::string> UpdateMsgCount(std::uint16_t count);
  [[nodiscard]] std::optional<std::string> UpdateMsgExport(bool hasMailToExport);
  [[nodiscard]] std::optional<std::string> UpdateMsgFast(std::string_view name, std::uint16_t msgNum);

  // Numbers follow positions, so a pack always renumbers; it keeps reply links and the shared count right. The backups,
  // MSGH.BAK and MSGT.BAK, are those of whichever area of the subdirectory was packed last.
  TEzyComPackStats Pack(const PackOptions& options);

 private:
  bool Open(BaseAccess access);
  BaseResult Rewrite(const std::vector<LiveMessage>& kept, bool keepBackups);

  std::string basePath_;
  std::uint16_t area_;
  std::uint8_t bbsType_;
  BaseFile hdrFile_;
  BaseFile txtFile_;
};

}  // namespace gorvan
