// The file-request processor: answers one request from one system, with the files of the places open to it, the
// services it asks for, and a report.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/stored.h"
#include "fileecho/import/request_index.h"
#include "msgbase/message_text.h"
#include "msgbase/packet_record.h"
#include "reports/templates/template_engine.h"
#include "reports/tic_names.h"
#include "reports/to_be_rep_rec.h"
#include "robots/freq/freq_session.h"
#include "shared/byte_set.h"
#include "shared/files/directory.h"
#include "shared/files/temp_names.h"
#include "shared/files/text_file.h"
#include "shared/kilobytes.h"
#include "shared/records/magic.h"

namespace gorvan {

// Answers the request and writes the response list that the session names: one line for each file to send, the report
// packet of a mailer session first. False when that list could not be written, so that nothing may be sent.
//
// Requested names are only ever compared with the names of directory entries, so that no request reaches a file
// outside the places offered to it.
bool ProcessFileRequest(const FreqServices& services, const FreqRequester& requester, std::vector<FreqItem>& items);

// A limit of 0 is none; otherwise the value must stay below it.
constexpr bool LimitOk(double value, double limit) { return limit == 0 || value < limit; }

// Where a file that is about to be sent was found. It decides the flags, the record and the request TIC.
enum class FreqSource { IndexEcho, IndexDirectory, AreaScan, DirectoryList, AliasFile };

// Its members lie in four files: file_request.cpp answers a request and keeps its limits, file_search.cpp looks for
// the requested names and sends what it finds, request_services.cpp answers services and magic names, and
// request_report.cpp writes the report.
class FileRequest {
 public:
  FileRequest(const FreqServices& services, const FreqRequester& requester, std::vector<FreqItem>& items);
  FileRequest(const FileRequest&) = delete;
  FileRequest& operator=(const FileRequest&) = delete;

  bool Process();

 private:
  struct DirListEntry {
    std::string Path;  // a host directory
    std::string Password;
  };
  // A file on disk that matches a requested name.
  struct FoundFile {
    std::string Directory;
    std::string Name;
    std::int64_t Size = 0;
    FileTime Date = 0;
  };
  // The directory of REQUEST.IDX that the file lines below it belong to.
  struct IndexedDirectory {
    std::string Directory;
    std::string Tag;  // empty for a plain directory
    std::string Password;
    bool Open = false;
    std::optional<StoredEcho> Echo;  // looked up for the first file sent from it
    bool EchoLooked = false;
  };

  // Limits, budget and response list.
  void SetRequestLimits();
  void SetGroups();
  bool OpenToGroup(std::uint8_t group) const;
  bool TimeLeft() const;
  bool HasOpenRequest() const;
  bool FileLimitOk() const { return LimitOk(static_cast<double>(filesSent_), fileLimit_); }
  bool SizeLimitOk() const { return LimitOk(static_cast<double>(WholeKilobytes(bytesSent_)), sizeLimit_); }
  double DownloadMinutes(std::int64_t size) const;
  std::string_view ResponsePrefix(bool deleteAfterSending) const;
  void WriteResponseLine(bool deleteAfterSending, std::string_view path);
  void ReserveReportPacket();
  void MarkNumberLimits();
  void SettleOutcomes();
  void WriteReports();

  // The searches.
  void LoadDirList(std::string_view configured);
  std::string DirListPassword(std::string_view directory) const;
  bool AlreadySent(std::string_view name);
  bool AlreadySearched(std::string_view directory);
  const std::vector<DirEntry>& Listing(const std::string& directory);
  std::vector<FoundFile> Matching(const std::string& directory, std::string_view mask);
  void SearchAliasFile(std::string_view configured);
  bool SearchRequestIdx();
  IndexedDirectory EnterIndexedDirectory(RequestIndexLine kind, std::string_view fields);
  void SendIndexedFile(IndexedDirectory& at, std::string_view fields);
  void ScanRequestAreas();
  void ScanRequestDirs();
  // The size and time limits, and the password when one is due; false, after a log line, for a refused file.
  bool PassesLimits(FreqItem& item, const FoundFile& file, std::string_view shownAs);
  bool PassesPassword(FreqItem& item, std::string_view needed, std::string_view shownAs, char marker);
  void SendFound(FreqItem& item, const FoundFile& file, const FileMGRrec* echo, FreqSource source);
  void OfferFile(FreqItem& item, const FoundFile& file, const FileMGRrec* echo, FreqSource source);
  void AddSentRecord(const ToBeRepRec& record);

  // Services, extra files and request TICs.
  void RunServiceRequests();
  // The number of names after the first that it took as its parameters.
  std::size_t RunService(const MagicFileMgrRec& magic, std::size_t first);
  void SendServiceResults(std::string_view configured);
  void AnswerServiceWords();
  void SendMagicExtraFiles();
  void WriteRequestTic(const ToBeRepRec& record, const FileMGRrec& echo, const std::string& path);

  // The report.
  void WriteRequestReport(std::string_view templateName, bool toRequester, bool extra);
  PacketRecord InitReportHeader(bool toRequester);
  bool WriteReportText(TemplateEngine& engine, std::string_view templateName, const PacketRecord& header,
                       MessageText& text);
  std::size_t SentCount() const { return sentCount_; }
  ToBeRepRec LoadSentRecord(std::size_t index);

  Config& config_;
  Log& log_;
  const FreqServices& services_;
  const FreqRequester& requester_;
  const FreqSessionRec& session_;
  std::vector<FreqItem>& items_;

  std::array<GroupArray, 3> groups_{};
  std::uint16_t fileLimit_ = 0;
  std::uint16_t sizeLimit_ = 0;  // kilobytes
  double timeLimit_ = 0;         // minutes
  std::int64_t filesSent_ = 0;
  std::int64_t bytesSent_ = 0;
  double minutesSent_ = 0;
  std::chrono::milliseconds started_;

  std::unordered_set<std::string> searchedDirectories_;
  std::unordered_set<std::string> sentNames_;
  std::vector<DirListEntry> dirTable_;
  std::unordered_map<std::string, std::vector<DirEntry>> listings_;

  std::optional<TempFile> sentList_;
  std::size_t sentCount_ = 0;
  std::optional<TextWriter> response_;
  // Written when the request has been answered, so that the report packet is named only when it holds a report.
  std::vector<std::string> responseLines_;
  std::string reportPacket_;
  bool somethingToReport_ = false;
  int failedNames_ = 0;
  TicNames ticNames_;
};

}  // namespace gorvan
