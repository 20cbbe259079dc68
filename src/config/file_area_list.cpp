#include "config/file_area_list.h"

#include <utility>

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {

FileAreaList::FileAreaList(std::string_view systemDir, ProgramRunner& runner, std::string_view talikDir,
                           PathTranslator translate, RunOptions talikOptions)
    : fileName_(JoinPath(systemDir, kFileAreaListName)),
      runner_(runner),
      compiler_(JoinPath(talikDir, "talik")),
      compilerOptions_(std::move(talikOptions)),
      translate_(std::move(translate)) {}

FileErrorType FileAreaList::OpenFileAreas(bool recompile) {
  if (const FileErrorType loaded = Load(); loaded != FileErrorType::Ok || IsUpToDate()) return loaded;

  CloseFileAreas();
  if (!recompile || !RunCompiler()) return FileErrorType::Corrupt;
  const FileErrorType renewed = OpenFileAreas(false);
  return renewed == FileErrorType::Ok ? FileErrorType::Recompiled : renewed;
}

void FileAreaList::CloseFileAreas() {
  isOpen_ = false;
  areas_.clear();
  byPathCrc_.clear();
  byNumber_.clear();
}

std::int64_t FileAreaList::WatchedFileSize() const {
  return header_.WatchedFile.empty() ? 0 : FileSizeOf(translate_(header_.WatchedFile));
}

std::optional<FileAreaRecord> FileAreaList::ReadFileArea(std::size_t index) const {
  if (index >= areas_.size()) return std::nullopt;
  return areas_[index];
}

std::optional<FileAreaRecord> FileAreaList::FindFileAreaByCRC(std::uint32_t pathCrc) const {
  const auto found = byPathCrc_.find(pathCrc);
  return found == byPathCrc_.end() ? std::nullopt : ReadFileArea(found->second);
}

std::optional<FileAreaRecord> FileAreaList::FindFileAreaByNumber(std::uint16_t number) const {
  const auto found = byNumber_.find(number);
  return found == byNumber_.end() ? std::nullopt : ReadFileArea(found->second);
}

bool FileAreaList::AppendFileArea(const FileAreaRecord& area) {
  Result<File> file = File::Open(fileName_, OpenMode::ReadWrite);
  if (!file) return false;
  file->Append(BytesOf(area)).OrThrow();
  file->Close().OrThrow();
  if (isOpen_) Remember(area);
  return true;
}

bool FileAreaList::WriteFileAreaHeader() {
  Result<File> file = File::Open(fileName_, OpenMode::ReadWrite);
  if (!file) return false;
  file->WriteRecordAt(0, header_).OrThrow();
  file->Close().OrThrow();
  return true;
}

FileErrorType FileAreaList::Load() {
  CloseFileAreas();
  const Result<File> file = File::Open(fileName_, OpenMode::Read);
  if (!file) return FileErrorType::NotFound;
  const std::string bytes = *file->ReadUpTo(0, file->Size());
  if (bytes.size() < sizeof header_ || (bytes.size() - sizeof header_) % sizeof(FileAreaRecord) != 0) {
    return FileErrorType::Corrupt;
  }

  header_ = RecordFrom<FileAreaHeader>(bytes);
  areas_.reserve(bytes.size() / sizeof(FileAreaRecord));
  for (std::size_t offset = sizeof header_; offset < bytes.size(); offset += sizeof(FileAreaRecord)) {
    Remember(RecordFrom<FileAreaRecord>(bytes, offset));
  }
  isOpen_ = true;
  return FileErrorType::Ok;
}

bool FileAreaList::IsUpToDate() const {
  return header_.WatchedFile.empty() || (header_.WatchedSize != 0 && header_.WatchedSize == WatchedFileSize());
}

bool FileAreaList::RunCompiler() {
  const Path program = compiler_;
  if (header_.BbsPath.empty() || !FileExistsShort(program)) return false;
  const Command command{AbsolutePath(program.Text()),
                        {Concat(header_.CompilerType), translate_(header_.BbsPath), "/SILENT"}};
  return runner_.RunExternalProgram(command, compilerOptions_) == 0;
}

void FileAreaList::Remember(const FileAreaRecord& area) {
  byPathCrc_.try_emplace(area.PathCrc, areas_.size());
  byNumber_.try_emplace(area.Number, areas_.size());
  areas_.push_back(area);
}

}  // namespace gorvan
