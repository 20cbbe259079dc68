#include "robots/freq/internet_request.h"

#include "config/config.h"
#include "robots/freq/file_request.h"
#include "shared/files/text_file.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kAddressLength = 60;
constexpr std::size_t kSysOpLength = 50;

}  // namespace

bool ProcessInternetFileRequest(const FreqServices& services, const Path& list, const StoredNode& requester) {
  Log& log = services.Logs;
  FreqRequester request{.Node = requester, .AkaIndex = 0};
  FreqSessionRec& session = request.Session;
  std::vector<FreqItem> items;
  Result<File> file = File::Open(list, OpenMode::Read);
  if (!file) return false;
  {
    TextReader reader(*std::move(file));
    if (const std::optional<std::string> address = reader.TextReadLine()) {
      session.EMail = Trimmed(std::string_view(*address).substr(0, kAddressLength));
    }
    while (const std::optional<std::string> line = reader.TextReadLine(TextReader::kWholeLine)) {
      ParseRequestLine(*line, items);
    }
  }
  // Without an address the report could reach nobody.
  if (session.EMail.empty()) return false;
  if (items.empty()) {
    log.WriteLog(0, LogSet::Main, '!', "GIRF file is invalid");
    return false;
  }
  log.WriteLog(0, LogSet::Main, '#', "Processing file request from " + session.EMail);
  session.SysOp = session.EMail.substr(0, kSysOpLength);
  session.SessionType = "UNLISTED";
  session.ResponseList = list.Text();
  session.Internet = true;
  for (const FreqItem& item : items) log.WriteLog(0, LogSet::Main, '#', "  FREQ: " + item.Name);
  request.ReportTemplate = services.Configuration.Setup().FileRequest.InternetReportTemplate.Str();
  return ProcessFileRequest(services, request, items);
}

}  // namespace gorvan
