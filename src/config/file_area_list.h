// FILEAREA.GVN: the file areas of the BBS, as the compiler TALIK takes them from the BBS's own configuration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/fields.h"
#include "shared/programs/program_runner.h"
#include "shared/records/bbs_area_sets.h"

namespace gorvan {

inline constexpr std::string_view kFileAreaListName = "FILEAREA.GVN";

// Its paths, like those of the records, are as configured: translate them at use.
struct FileAreaHeader {
  std::uint8_t BbsType = 0;
  ShortString<60> BbsPath;         // empty: the list cannot be recompiled
  ShortString<60> BbsConfigDir;    // of the BBS's file-area configuration
  ShortString<60> BbsFileBaseDir;  // of its file database
  ShortString<60> WatchedFile;     // its size shows whether the list is out of date; empty: it never is
  Boolean UsesFileBase;            // descriptions are in the BBS's database, not in FILES.BBS
  Le<std::int32_t> WatchedSize;
  std::uint8_t CompilerType = 0;  // TALIK's number for the BBS type
  Le<std::uint16_t> HighestArea;
  Le<std::uint16_t> BbsRecordSize;
  Le<std::uint16_t> BbsBlockSize;
  Bytes<255> Reserved257{};
};
static_assert(sizeof(FileAreaHeader) == 512 && offsetof(FileAreaHeader, BbsConfigDir) == 62 &&
              offsetof(FileAreaHeader, WatchedFile) == 184 && offsetof(FileAreaHeader, WatchedSize) == 246 &&
              offsetof(FileAreaHeader, HighestArea) == 251 && offsetof(FileAreaHeader, BbsBlockSize) == 255);

enum class FileAreaFlag : std::uint8_t { NoFileList = 2 };  // the area's file list is not opened

struct FileAreaRecord {
  ShortString<60> Path;
  ShortString<80> Name;
  ShortString<60> ListPath;  // path or base name of the file list in the BBS's format
  ShortString<9> Reserved203;
  Le<std::uint16_t> Number;     // 1 to 64000
  Le<std::uint16_t> BbsNumber;  // in the BBS's own file base
  Le<std::uint32_t> PathCrc;    // of Path as it is stored
  Le<std::int32_t> BbsPos1;     // where the area lies in two files of the BBS
  Le<std::int32_t> BbsPos2;
  OptionBits<FileAreaFlag> Flags;
};
static_assert(sizeof(FileAreaRecord) == 230 && offsetof(FileAreaRecord, ListPath) == 142 &&
              offsetof(FileAreaRecord, Number) == 213 && offsetof(FileAreaRecord, PathCrc) == 217 &&
              offsetof(FileAreaRecord, Flags) == 229);

// Opening the list gives only Ok, Corrupt, NotFound and Recompiled.
enum class FileErrorType { Ok, Corrupt, NotFound, IsamErr, MakeWildErr, FileAreaErr, Recompiled };

// The list is read whole when it is opened and the file is not held, so TALIK may rewrite it at any time. A closed list
// has no areas.
class FileAreaList {
 public:
  // Turns the configured name of a file or directory into the one on this machine.
  using PathTranslator = std::function<std::string(std::string_view)>;

  FileAreaList(std::string_view systemDir, ProgramRunner& runner, std::string_view talikDir, PathTranslator translate,
               RunOptions talikOptions = {});

  // Ok and Recompiled leave the list open. One that is out of date is Corrupt unless TALIK may and can renew it.
  FileErrorType OpenFileAreas(bool recompile);
  void CloseFileAreas();
  bool IsOpen() const { return isOpen_; }

  // The header last read, also that of a list that is out of date or closed; all zero before.
  const FileAreaHeader& Header() const { return header_; }
  FileAreaHeader& Header() { return header_; }
  // The present size of the header's WatchedFile; 0 when there is none.
  std::int64_t WatchedFileSize() const;

  std::size_t AreaCount() const { return areas_.size(); }
  // In file order. Valid until the next open, close or append.
  std::span<const FileAreaRecord> Areas() const { return areas_; }
  // The index counts from 0.
  std::optional<FileAreaRecord> ReadFileArea(std::size_t index) const;
  // The first area with that value.
  std::optional<FileAreaRecord> FindFileAreaByCRC(std::uint32_t pathCrc) const;
  std::optional<FileAreaRecord> FindFileAreaByNumber(std::uint16_t number) const;

  // Both are false when the file cannot be opened, and throw IoError when a write fails.
  [[nodiscard]] bool AppendFileArea(const FileAreaRecord& area);
  [[nodiscard]] bool WriteFileAreaHeader();

 private:
  FileErrorType Load();
  bool IsUpToDate() const;
  bool RunCompiler();
  void Remember(const FileAreaRecord& area);

  std::string fileName_;
  ProgramRunner& runner_;
  std::string compiler_;
  RunOptions compilerOptions_;
  PathTranslator translate_;
  bool isOpen_ = false;
  FileAreaHeader header_;
  std::vector<FileAreaRecord> areas_;
  std::unordered_map<std::uint32_t, std::size_t> byPathCrc_;
  std::unordered_map<std::uint16_t, std::size_t> byNumber_;
};

}  // namespace gorvan
