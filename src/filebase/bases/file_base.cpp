/*
 * Opens, reads and changes a file base on behalf of the package classes, and holds their shared
 * date and text helpers. A derived class declares its files through Uses while it is constructed,
 * and Open then opens them together. Next and Write call the class's ReadNext and Update, and turn
 * a BbsFileError into a log report and an empty or failed result.
 */
#include "filebase/bases/file_base.h"

#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/time/date.h"

namespace gorvan {

bool FileBase::Open() {
  const bool writing = context_.Missing == IfMissing::Create;
  try {
    for (BbsFile& file : files_) writing ? file.OpenForWriting(IfMissing::Create) : file.OpenForReading();
    return true;
  } catch (const BbsFileError& error) {
    if (writing) error.Report(context_.Logger);
    return false;
  }
}

std::optional<filerecord> FileBase::Next(const NameMask& mask) {
  try {
    return ReadNext(mask);
  } catch (const BbsFileError& error) {
    error.Report(context_.Logger);
    return std::nullopt;
  }
}

void FileBase::Rewind() {
  for (BbsFile& file : files_) file.Release();
}

ListWrite FileBase::Write(const ListChange& change) {
  try {
    // The base may have been opened for reading only, so the files are opened for writing before
    // Update runs.
    for (BbsFile& file : files_) file.OpenForWriting();
    BbsUpdate update;
    Update(change, update);
    // An error thrown by Update skips this commit and ends as Failed.
    update.Commit();
    return ListWrite::Written;
  } catch (const BbsFileError& error) {
    error.Report(context_.Logger);
    return ListWrite::Failed;
  }
}

BbsFile& FileBase::Uses(std::string_view configured, std::size_t recordSize) {
  // A deque keeps references to its elements valid as more are added at the end, so derived
  // classes can hold the returned reference as a member.
  return files_.emplace_back(context_.HostFile(configured), recordSize);
}

std::string FileBase::AreaFile(std::string_view extension) const { return Concat(Area().ListPath, extension); }

std::string FileBase::SystemFile(std::string_view name) const { return JoinPath(context_.Header.BbsPath, name); }

std::string FileBase::UploaderName(const ListChange& change) const {
  const GORVANcfg& setup = context_.Station.Setup();
  if (setup.UploaderName == UploaderNameType::Program) return std::string(ProgramName);
  return setup.UploaderName == UploaderNameType::SysOp ? setup.SysOpName.Str() : change.EchoTag;
}

std::uint32_t ToDosStamp(FileTime date) { return DateToDos(UnpackFileTime(date)); }

FileTime FromDosStamp(std::uint32_t stamp) {
  const auto date = DosToDate(stamp);
  return date ? PackFileTime(*date) : 0;
}

std::uint32_t UnixDate(FileTime date, int hourOffset) {
  return Saturated<std::uint32_t>(PackedToUnixTime(date, hourOffset));
}

// Zero stays "no date" instead of becoming 1 January 1970.
FileTime FileTimeFromUnix(std::uint32_t seconds) { return seconds == 0 ? 0 : UnixToPacked(seconds, 0); }

// The lines are views, so the text behind `rest` must outlive them. What does not fit in `count`
// lines stays in `rest`.
std::vector<std::string_view> CutLines(std::string_view& rest, std::size_t width, std::size_t count) {
  std::vector<std::string_view> lines;
  while (!rest.empty() && lines.size() < count) lines.push_back(CutWrappedLine(rest, width));
  return lines;
}

}  // namespace gorvan
