/*
 * Reads and changes record files, and can take back changes that span several of them. A BbsFile
 * opens itself when it is first read, and failures to read or write are thrown with its path.
 * BbsUpdate saves the old bytes before each write; Commit closes the files, puts a replacement in
 * place last and then forgets the saved bytes. Until then the destructor restores them, newest
 * first, since later writes may overlap earlier ones. The update keeps plain pointers, so its
 * BbsFile objects must outlive it.
 */
#include "filebase/bbs_file.h"

#include <utility>

#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {

void BbsFileError::Report(Log& log) const {
  log.WriteLog(0, LogSet::Main, '?', Concat("Error: unable to use ", file_.Text(), " IO=", Result().CodeText()));
}

void BbsFile::Check(const IoResult& result) const {
  if (!result) throw BbsFileError(result, path_);
}

void BbsFile::OpenForReading() {
  if (file_.IsOpen()) return;
  auto opened = File::Open(path_, OpenMode::Read);
  Check(opened.Error());
  file_ = std::move(*opened);
}

void BbsFile::OpenForWriting(IfMissing ifMissing) {
  if (writable_) return;
  auto opened = ResetFileEx(path_, OpenMode::ReadWrite, ifMissing);
  Check(opened.Error());
  // With 16-byte records a file of 40 bytes is refused: Count would give 2, and an append at
  // offset 32 would overwrite the 8 stray bytes.
  if (recordSize_ == 0 || opened->Size() % recordSize_ != 0) FailAsDamaged();
  file_ = std::move(*opened);
  writable_ = true;
}

void BbsFile::Release() {
  file_ = File();
  writable_ = false;
}

File& BbsFile::Opened() {
  OpenForReading();
  return file_;
}

std::string BbsFile::Read(std::int64_t offset, std::int64_t count) {
  if (offset < 0) return "";
  auto bytes = Opened().ReadUpTo(offset, count);
  Check(bytes.Error());
  return std::move(*bytes);
}

std::string BbsFile::ReadText(std::int64_t offset, std::int64_t count) { return CutAtChar(Read(offset, count), '\0'); }

BbsUpdate::~BbsUpdate() {
  // What cannot be taken back keeps the writes before it, on which it may build.
  while (!undo_.empty() && TakeBack(undo_.back())) undo_.pop_back();
}

IoResult BbsUpdate::TakeBack(const Undo& undo) {
  undo.Target->Release();
  auto file = File::Open(undo.Target->Location(), OpenMode::ReadWrite);
  if (!file) return file.Error();
  IoResult result = undo.OldSize ? file->Truncate(*undo.OldSize) : IoResult();
  if (result && !undo.OldBytes.empty()) result = file->WriteAt(undo.Offset, undo.OldBytes);
  return result ? file->Close() : result;
}

void BbsUpdate::WriteAt(BbsFile& file, std::int64_t offset, std::string_view bytes) {
  if (bytes.empty()) return;
  file.OpenForWriting();
  Undo undo{&file, offset, file.Read(offset, std::ssize(bytes))};
  // A short read means that the write goes past the end. Writing 10 bytes at 95 of a 100-byte file
  // saves 5 bytes and the size 100, so TakeBack truncates first and then restores those 5.
  if (undo.OldBytes.size() < bytes.size()) undo.OldSize = file.file_.Size();
  // Noted before the write, so that one that fails halfway is taken back too.
  undo_.push_back(std::move(undo));
  file.Check(file.file_.WriteAt(offset, bytes));
}

std::int64_t BbsUpdate::Append(BbsFile& file, std::string_view bytes) {
  file.OpenForWriting();
  const std::int64_t first = file.Count();
  WriteAt(file, first * static_cast<std::int64_t>(file.recordSize_), bytes);
  return first;
}

void BbsUpdate::Replace(BbsFile& file, std::string_view bytes, std::string_view extension, Durability durability) {
  auto begun = Replacement::Begin(file.Location(), durability, extension);
  file.Check(begun.Error());
  replacement_.emplace(std::move(*begun));
  replaced_ = &file;
  replacement_->Out().Write(bytes);
  file.Check(replacement_->Finish());
}

void BbsUpdate::Commit() {
  for (const Undo& written : undo_) {
    BbsFile& file = *written.Target;
    // A file may have several undo entries but is closed once. A failing close throws while undo_
    // is still full.
    if (std::exchange(file.writable_, false)) file.Check(file.file_.Close());
  }
  if (replacement_) {
    replaced_->Release();
    replaced_->Check(replacement_->Commit());
  }
  undo_.clear();
}

}  // namespace gorvan
