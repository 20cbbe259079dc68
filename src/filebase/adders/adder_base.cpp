#include "filebase/adders/adder_base.h"

#include <algorithm>

#include "filebase/text/text_list.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr CharSet kSeparators{'/', '\\'};

// Ends in one separator, of the kind that the directory uses.
std::string WithFinalSeparator(std::string_view directory) {
  const std::size_t first = directory.find_first_of("/\\");
  return Concat(TrimmedRightView(directory, kSeparators), first == std::string_view::npos ? '/' : directory[first]);
}

}  // namespace

std::string ComparableDirectory(std::string_view directory) {
  return directory.empty() ? "" : WithFinalSeparator(WithForwardSlashes(directory));
}

TBBSAutoAdderBase::TBBSAutoAdderBase(Config& config, Log& log, std::string_view areaFileName, std::size_t recordSize)
    : config_(config), log_(log), areaFileName_(areaFileName), areaFile_(ConfigFile(areaFileName), recordSize) {}

void TBBSAutoAdderBase::AddArea(const FileMGRrec& area) {
  area_ = area;
  area_.Tag = ReplaceCharsInSet(area.Tag, kControlChars, '_');
  area_.Description = ReplaceCharsInSet(area.Description, kControlChars, ' ');
  directory_ = WithFinalSeparator(area.DestDir);
  log_.WriteLog(1, LogSet::Main, '?', Add());
  areaFile_.Release();
}

std::string TBBSAutoAdderBase::Add() {
  constexpr const char* kFailed = "Msg  Unable to add new area to BBS";
  if (!TryToOpenFiles()) return "Msg  Unable to open " + ConfigFileName();

  FileAreaRecord record;
  const bool printable =
      std::none_of(directory_.begin(), directory_.end(), [](char c) { return kControlChars.Has(c); });
  if (area_.DestDir.empty() || !printable || !PutPath(record.Path, directory_)) return kFailed;
  try {
    if (PathExists()) return "Msg  Not adding new area to BBS, area with same path already exists";
    BbsUpdate update;
    if (!NameFileList(record) || !WriteArea(update)) return kFailed;
    update.Commit();
  } catch (const BbsFileError& error) {
    error.Report(log_);
    return kFailed;
  }
  try {
    AfterWrite();
  } catch (const BbsFileError& error) {
    error.Report(log_);
  }
  AddFileAreaRecord(record);
  return "Msg  New area added to BBS";
}

bool TBBSAutoAdderBase::TryToOpenFiles() {
  try {
    OpenFiles();
    return true;
  } catch (const BbsFileError& error) {
    if (!error.Result().IsMissing()) error.Report(log_);
    return false;
  }
}

bool TBBSAutoAdderBase::NameFileList(FileAreaRecord& record) const {
  const std::string name = FileListName();
  if (PutPath(record.ListPath, name)) return true;
  // The directory's own list is found without being named.
  record.ListPath = "";
  return name == Concat(directory_, kFilesBbs);
}

void TBBSAutoAdderBase::AddFileAreaRecord(FileAreaRecord record) {
  record.Name = area_.Description.View();
  record.Number = AreaNumber();
  record.BbsNumber = NumberInFileBase();
  record.PathCrc = StrCrc32(record.Path);
  record.BbsPos1 = RecordIndex();
  record.BbsPos2 = ExtraRecordIndex();

  // A list that did not open is out of date, and must go on looking so.
  FileAreaList& list = config_.FileAreas();
  if (list.IsOpen() && list.AppendFileArea(record)) {
    FileAreaHeader& header = list.Header();
    header.HighestArea = std::max<std::uint16_t>(header.HighestArea, record.Number);
    // Our own change to the BBS is no reason to compile the list anew.
    if (!header.WatchedFile.empty()) header.WatchedSize = Saturated<std::int32_t>(list.WatchedFileSize());
    if (list.WriteFileAreaHeader()) return;
  }
  log_.WriteLog(1, LogSet::Main, '?', Concat("Warn ", kFileAreaListName, " not updated."));
}

std::string TBBSAutoAdderBase::FileListName() const { return Concat(TBBSAutoAdderBase::AreaNumber()); }

std::uint16_t TBBSAutoAdderBase::AreaNumber() const {
  return Saturated<std::uint16_t>(config_.FileAreas().AreaCount() + 1);
}

std::string TBBSAutoAdderBase::FileNameFromTag(std::size_t length) const {
  return ReplaceCharsInSet(area_.Tag.View().substr(0, length), CharSet("&*+,./:;<=>?[\\]| "), '_');
}

}  // namespace gorvan
