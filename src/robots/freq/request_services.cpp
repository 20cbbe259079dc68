// What a request asks for besides files: services by magic name, the robot's service words, the extra files of magic
// names, and a TIC for each file of a file echo.
#include <algorithm>

#include "config/config.h"
#include "config/gvn_setup.h"
#include "fileecho/tic/tic_writer.h"
#include "reports/notify/notifier.h"
#include "robots/freq/file_request.h"
#include "shared/files/file_crc.h"
#include "shared/identity.h"
#include "shared/programs/command.h"
#include "shared/run_counters.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

struct ServiceWord {
  std::string_view Word;
  NotifyKind Kind;
};

constexpr ServiceWord kServiceWords[] = {
    {"%QUERY", NotifyKind::Query},   {"%UNLINKED", NotifyKind::Unlinked}, {"%LIST", NotifyKind::List},
    {"%STATUS", NotifyKind::Status}, {"%HELP", NotifyKind::FileMgr},
};

// A value from the requester that a program could take for an option, a list file or a way out of its directory.
bool IsUnsafeArgument(std::string_view value) {
  return value.starts_with('-') || value.starts_with('/') || value.starts_with('\\') || Contains(value, "..") ||
         std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

void AddLine(std::string& text, std::string_view keyword, std::string_view value) {
  text.append(keyword).append(1, ' ').append(value).append(1, '\n');
}

}  // namespace

void FileRequest::RunServiceRequests() {
  MagicWalk walk;
  while (const MagicFileMgrRec* magic = config_.NextMagicForKinds({MagicKind::RequestService}, walk)) {
    for (std::size_t j = 0; j < items_.size() && TimeLeft(); ++j) {
      if (EqualsNoCase(items_[j].Name, magic->Area.View()) && !items_[j].Name.empty() &&
          items_[j].Password == magic->FileMask.View()) {
        j += RunService(*magic, j);
      }
    }
  }
}

std::size_t FileRequest::RunService(const MagicFileMgrRec& magic, std::size_t first) {
  ++services_.Counters.ServiceRequests;
  items_[first].Name.clear();
  items_[first].Found = true;

  std::string parameters(magic.Command.View());
  const std::string program = SplitFirstWord(parameters);
  parameters = Trimmed(parameters);
  const auto placeholders = static_cast<std::size_t>(std::count(parameters.begin(), parameters.end(), '@'));
  std::vector<std::string> values;
  bool safe = true;
  for (std::size_t j = first + 1; j < items_.size() && values.size() < placeholders; ++j) {
    safe = safe && !IsUnsafeArgument(items_[j].Name);
    values.push_back(std::exchange(items_[j].Name, {}));
    items_[j].Found = true;
  }
  const std::size_t consumed = values.size();
  // Placeholders without a name stay as they are.
  values.resize(placeholders, "@");
  const std::string sysOp = ReplaceChar(session_.SysOp, ' ', '_');
  safe = safe && !IsUnsafeArgument(sysOp);

  if (!safe) {
    log_.WriteLog(0, LogSet::Main, '!', Concat("  Warn: Unsafe parameter, service not run: ", magic.Area.View()));
  } else if (const std::optional<std::string> found = config_.Programs().SearchPath(config_.TranslatedPath(program))) {
    // One that is not found is named in the log by the search.
    const Command command = CommandBuilder(*found, parameters)
                                .FillInTurn("@", std::move(values))
                                .Fill("%S", sysOp)
                                .Fill("%A", AddressToStr(session_.Requester))
                                .Build();
    std::ignore = config_.Programs().RunExternalProgram(command, {.Quiet = config_.Setup().RunRedirect});
  }
  if (!magic.Directory.empty()) SendServiceResults(magic.Directory);
  return consumed;
}

void FileRequest::SendServiceResults(std::string_view configured) {
  const std::string directory = config_.HostDirectory(configured);
  Result<std::vector<DirEntry>> entries = ListDirectory(Path::Exact(directory));
  if (!entries) return;
  for (const DirEntry& entry : *entries) {
    if (AlreadySent(entry.Name)) {
      log_.WriteLog(0, LogSet::Main, '!', Concat("  Warn: ", directory, entry.Name, " already sent"));
      continue;
    }
    ToBeRepRec record;
    record.FileName = entry.Name;
    record.FileSize = static_cast<std::int32_t>(std::min<std::int64_t>(entry.Size, INT32_MAX));
    record.FileDate = static_cast<std::int32_t>(entry.Time);
    record.FileFrom = record.FileOrigin = config_.Setup().MainAddress();
    record.DownTime = DownloadMinutes(entry.Size);
    record.FileDesc = "Service request";
    AddSentRecord(record);
    ++services_.Counters.FilesRequested;
    WriteResponseLine(true, directory + entry.Name);
    log_.WriteLog(0, LogSet::Main, '#', Concat("  Send: ", directory, entry.Name));
  }
}

void FileRequest::AnswerServiceWords() {
  for (FreqItem& item : items_) {
    if (!TimeLeft()) break;
    const auto word = std::find_if(std::begin(kServiceWords), std::end(kServiceWords),
                                   [&](const ServiceWord& w) { return w.Word == item.Name; });
    if (word == std::end(kServiceWords)) continue;
    ++services_.Counters.ServiceRequests;
    NotifyRequest request{.Kind = word->Kind, .Target = requester_.Node.Address};
    // The answer travels with the report; an internet requester is mailed as its node is.
    if (!session_.Internet && !reportPacket_.empty()) {
      request.Base = MsgBaseType::Pkt;
      request.PacketName = reportPacket_;
      request.PacketPassword = requester_.Node.PktPassword.View();
    }
    std::ignore = services_.Templates.SendNotifyMessages(request);
    item.Name.clear();
    item.Found = item.ServiceWord = true;
  }
}

void FileRequest::SendMagicExtraFiles() {
  MagicWalk walk;
  while (const MagicFileMgrRec* magic = config_.NextMagicForKinds({MagicKind::RequestMagic}, walk)) {
    bool matched = false;
    for (std::size_t i = 0; i < SentCount() && !matched; ++i) {
      matched = MatchSearchMask(magic->FileMask.View(), LoadSentRecord(i).FileName.View());
    }
    if (!matched) continue;
    if (!magic->Area.empty()) WriteRequestReport(magic->Area.View(), true, true);
    if (magic->Command.empty()) continue;
    const FileNameParts parts = SplitFileName(config_.TranslatedPath(magic->Command));
    const std::string directory = config_.HostDirectory(parts.Directory);
    Result<std::vector<DirEntry>> entries = ListDirectory(Path::Exact(directory), parts.Name + parts.Extension);
    if (!entries) continue;
    for (const DirEntry& entry : *entries) {
      log_.WriteLog(0, LogSet::Main, '$', Concat("  [Magic] Sending extra file: ", directory, entry.Name));
      WriteResponseLine(false, directory + entry.Name);
    }
  }
}

void FileRequest::WriteRequestTic(const ToBeRepRec& record, const FileMGRrec& echo, const std::string& path) {
  const bool advanced = requester_.Node.TicMode == TicModeType::Advanced;
  const std::string own = AddressToStr(config_.Setup().Aka(requester_.AkaIndex));
  const std::string_view description = record.FileDesc.View();
  std::string text;
  AddLine(text, "Area", echo.Tag);
  if (advanced && !echo.Description.empty()) AddLine(text, "Areadesc", echo.Description);
  AddLine(text, "Origin", own);
  AddLine(text, "From", own);
  AddLine(text, "File", record.FileName);
  AddLine(text, "Size", IntStr(record.FileSize));
  if (advanced) AddLine(text, "Desc", CutAtChar(description, '\r'));
  WriteTicDescLines(text, description, advanced ? DescKeyword::Ldesc : DescKeyword::Desc,
                    DescriptionWidth(config_.Setup()));
  AddLine(text, "Crc", HexLong(FileCrc32(Path::Exact(path), log_.GetClock())));
  AddLine(text, "Created", Concat("by ", ProgramName, ProgramNameSuffix, ", ", VersionText(), kProgramNotice));
  AddLine(text, "Path", Concat(own, ' ', PathTimeStamp(log_.GetClock(), config_.Setup().UtcOffset)));
  AddLine(text, "Seenby", own);
  AddLine(text, "Pw", requester_.Node.EchoPassword);

  const NewTicFile tic = ticNames_.CreateTicFile(config_.HostDirectory(config_.Setup().TicPath), text);
  if (!tic.Status) {
    log_.WriteLog(0, LogSet::Main, '?',
                  Concat("  Terr: Unable to create : '", tic.Location.Text(), "', IO error : ", tic.Status.CodeText()));
    return;
  }
  WriteResponseLine(true, tic.Location.Text());
  log_.WriteLog(0, LogSet::Main, '#', "  Send: " + tic.Location.Text());
}

}  // namespace gorvan
