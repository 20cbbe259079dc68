/*
 * Answers one file request in stages that share the list of items and the running totals of what
 * was sent. Process opens the output files, sets the groups and limits for the kind of session,
 * and runs services before the searches. The later searches run only while a name is still open
 * and the time budget lasts. Then the outcome of each name is settled, the reports are written,
 * and the collected response lines go out last, behind the report packet's line.
 */
#include "robots/freq/file_request.h"

#include <algorithm>

#include "config/config.h"
#include "msgbase/poster.h"
#include "reports/today_md.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// How long the search may take while the mailer holds the line.
constexpr std::chrono::seconds kSearchBudget{36};

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

}  // namespace

bool ProcessFileRequest(const FreqServices& services, const FreqRequester& requester, std::vector<FreqItem>& items) {
  return FileRequest(services, requester, items).Process();
}

FileRequest::FileRequest(const FreqServices& services, const FreqRequester& requester, std::vector<FreqItem>& items)
    : config_(services.Configuration),
      log_(services.Logs),
      services_(services),
      requester_(requester),
      session_(requester.Session),
      items_(items),
      started_(services.Logs.GetClock().Steady()),
      ticNames_(services.Logs.GetClock()) {}

bool FileRequest::Process() {
  // A failure here does not fail the request: the searches are skipped, and the response list is
  // still created, without lines. A failure to create the response list does end it.
  Result<TempFile> sentList = config_.Temps().MakeTempFile(config_.SystemDir());
  if (sentList) {
    sentList_.emplace(*std::move(sentList));
  } else {
    log_.WriteLog(0, LogSet::Main, '?',
                  Concat("Unable to create temporary file list in ", config_.SystemDir(), ", IO error ",
                         sentList.Error().CodeText()));
  }
  Result<File> response = RewriteFileEx(Path(session_.ResponseList));
  if (response) {
    response_.emplace(*std::move(response));
  } else {
    log_.WriteLog(
        0, LogSet::Main, '?',
        Concat("Unable to create response file: ", session_.ResponseList, ", IO error ", response.Error().CodeText()));
    return false;
  }

  if (sentList_ && response_) {
    const FileRequestRec& freq = config_.Setup().FileRequest;
    LoadDirList(freq.PublicDirList);
    if (session_.Listed) LoadDirList(freq.ListedDirList);
    if (session_.Listed && session_.Protected) LoadDirList(freq.ProtectedDirList);
    if (!session_.Internet) ReserveReportPacket();
    SetGroups();
    SetRequestLimits();

    // Has to come before the next line, so that services get names and parameters in their own
    // case and at full length.
    RunServiceRequests();
    for (FreqItem& item : items_) item.Name = UpperStr(item.Name.substr(0, FreqItem::kNameLength));
    if (requester_.Node.NodeFound()) AnswerServiceWords();

    SearchAliasFile(config_.Setup().AliasFile);
    if (session_.Listed && HasOpenRequest() && TimeLeft()) SearchAliasFile(freq.ListedAliasFile);
    if (session_.Listed && session_.Protected && HasOpenRequest() && TimeLeft()) {
      SearchAliasFile(freq.ProtectedAliasFile);
    }
    if (HasOpenRequest() && TimeLeft()) {
      // The index replaces both scans. They run when there is no index file or when
      // SearchRequestIdx returns false.
      const bool indexed = FileExistsShort(Path(config_.SystemDir() + "REQUEST.IDX")) && SearchRequestIdx();
      if (!indexed) {
        ScanRequestAreas();
        if (TimeLeft()) ScanRequestDirs();
      }
    }
    SendMagicExtraFiles();
    MarkNumberLimits();
    // Sets somethingToReport_ and failedNames_, which WriteReports reads to decide on the report
    // and its copy.
    SettleOutcomes();
    WriteReports();
  }

  // The size is still 0 when no report was written to the reserved packet; the file is then
  // removed and not named to the mailer.
  if (!reportPacket_.empty() && FileSizeOf(reportPacket_) == 0) {
    DiscardFile(Path::Exact(reportPacket_));
  } else if (!reportPacket_.empty()) {
    response_->WriteLine(Concat(ResponsePrefix(true), reportPacket_));
  }
  for (const std::string& line : responseLines_) response_->WriteLine(line);
  response_->Close().OrThrow();
  return true;
}

void FileRequest::SetGroups() {
  const FileRequestRec& freq = config_.Setup().FileRequest;
  // A known node gets its own groups and the common ones, whatever the session. For others the
  // sets add up: a listed and protected session has the public, listed and protected groups.
  if (requester_.Node.NodeFound()) {
    groups_[0] = requester_.Node.AuthorizedGroups;
    groups_[1] = config_.Setup().CommonGroups;
    return;
  }
  groups_[0] = freq.PublicGroups;
  if (session_.Listed) groups_[1] = freq.ListedGroups;
  if (session_.Listed && session_.Protected) groups_[2] = freq.ProtectedGroups;
}

bool FileRequest::OpenToGroup(std::uint8_t group) const {
  return std::any_of(groups_.begin(), groups_.end(), [group](const GroupArray& set) { return set.Has(group); });
}

void FileRequest::SetRequestLimits() {
  const FileRequestRec& freq = config_.Setup().FileRequest;
  // Unlike the groups, limits do not add up; one set applies. Internet is tested first, so a
  // listed Internet session still gets the Internet limits, and its timeLimit_ stays 0, which
  // LimitOk takes as no limit. A protected session that is not listed gets the public ones.
  if (session_.Internet) {
    fileLimit_ = freq.InternetFileLimit;
    sizeLimit_ = freq.InternetSizeLimit;
  } else if (!session_.Listed) {
    fileLimit_ = freq.PublicFileLimit;
    sizeLimit_ = freq.PublicSizeLimit;
    timeLimit_ = freq.PublicTimeLimit;
  } else if (session_.Protected) {
    fileLimit_ = freq.ProtectedFileLimit;
    sizeLimit_ = freq.ProtectedSizeLimit;
    timeLimit_ = freq.ProtectedTimeLimit;
  } else {
    fileLimit_ = freq.ListedFileLimit;
    sizeLimit_ = freq.ListedSizeLimit;
    timeLimit_ = freq.ListedTimeLimit;
  }
}

// Internet sessions have no search budget.
bool FileRequest::TimeLeft() const { return session_.Internet || log_.GetClock().Steady() - started_ < kSearchBudget; }

bool FileRequest::HasOpenRequest() const {
  return std::any_of(items_.begin(), items_.end(), [](const FreqItem& item) {
    // A plain name is closed by its first find. One with wildcards stays open until it is
    // satisfied, since further files may match: after a hit TOOL.ZIP is done, TOOL*.ZIP is not.
    return !item.Name.empty() && !item.PasswordError && !item.Satisfied && (!item.Found || HasWildcards(item.Name));
  });
}

double FileRequest::DownloadMinutes(std::int64_t size) const {
  // Avoids a division by zero; without a known speed a file counts as taking no time.
  if (session_.Speed <= 0) return 0;
  // Reckons nine bits to the byte: at a speed of 9600, 640000 bytes take 600 seconds, which is 10
  // minutes.
  return static_cast<double>(size) / (static_cast<double>(session_.Speed) / 9) / 60;
}

std::string_view FileRequest::ResponsePrefix(bool deleteAfterSending) const {
  switch (config_.Setup().FileRequest.ResponseStyle) {
    case ResponseStyleType::PlainCaret:
      return deleteAfterSending ? "^" : "";
    case ResponseStyleType::PlainMinus:
      return deleteAfterSending ? "-" : "";
    default:
      return deleteAfterSending ? "-" : "+";
  }
}

void FileRequest::WriteResponseLine(bool deleteAfterSending, std::string_view path) {
  // This platform's paths have no "\" for the slash style to turn.
  responseLines_.push_back(Concat(ResponsePrefix(deleteAfterSending), path));
}

// The name is claimed before the report is written: mailers answer requests in parallel sessions.
void FileRequest::ReserveReportPacket() {
  const std::string& outbound =
      config_.Setup().OutboundPath.empty() ? config_.Setup().InboundPath.Str() : config_.Setup().OutboundPath.Str();
  // Without a name the report cannot be written, which it says when it is due.
  const Result<std::string> packet = services_.Mail.ReservePktName(config_.HostDirectory(outbound));
  if (!packet) return;
  reportPacket_ = *packet;
}

void FileRequest::MarkNumberLimits() {
  // LimitOk refuses a file once the count equals the limit, so equality means the limit was
  // reached. With a limit of 5 and five files sent, names without a find are put down to the
  // limit, unless a password or the size already explains them.
  const bool reached = fileLimit_ != 0 && filesSent_ == fileLimit_;
  for (FreqItem& item : items_) {
    item.NumberLimit = reached && !item.Found && !item.PasswordError && !item.SizeLimit;
    if (item.NumberLimit) log_.WriteLog(0, LogSet::Main, '#', "  Number limit: " + item.Name);
  }
}

void FileRequest::SettleOutcomes() {
  // A name is counted as failed when it was neither found nor refused, or when it was refused and
  // is no service word. A service word that was found does not call for a report by itself.
  for (const FreqItem& item : items_) {
    if (!item.Found && !item.Refused()) {
      log_.WriteLog(0, LogSet::Main, '?', "  Not found: " + item.Name);
      somethingToReport_ = true;
      ++failedNames_;
    } else if (!item.ServiceWord) {
      somethingToReport_ = true;
      if (item.Refused()) ++failedNames_;
    }
  }
}

void FileRequest::WriteReports() {
  // Leaves the reserved packet empty, so that Process discards it.
  if (!somethingToReport_ && SentCount() == 0) return;
  WriteRequestReport(requester_.ReportTemplate, true, false);
  const ReportCopyType copy = config_.Setup().FileRequest.ReportCopy;
  if (copy == ReportCopyType::Always || (copy == ReportCopyType::OnFailure && failedNames_ > 0)) {
    WriteRequestReport(requester_.ReportTemplate, false, false);
  }
  if (config_.Setup().MailerMode == MailerModeType::MainDoorMode) AddToTodayMd(bytesSent_);
}

}  // namespace gorvan
