/*
 * Answers a file request in three steps: the mail becomes a list file, the processor replaces that
 * list by the paths to send, and each path is sent by mail. The list's name is fixed, so one
 * request has to be finished, and its list discarded, before the next begins. Sending reports no
 * result here; failures show in the sender's counter.
 */
#include "msgbase/internet/file_requests.h"

#include "msgbase/internet/log_lines.h"
#include "msgbase/kludge_lines.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

constexpr std::string_view kRequestWord = "FREQ";
constexpr std::size_t kLongestRequestLine = 255;
constexpr CharSet kAfterRequestWord{' ', ':', '='};

}  // namespace

std::string InternetRequestText(const SMTPobj& mail) {
  std::string list = mail.HdrFrom + '\n';
  for (std::string_view rest = mail.Body; !rest.empty();) {
    const std::string_view line = TrimmedView(CutWrappedLine(rest, kLongestRequestLine));
    if (!StartsWithNoCase(line, kRequestWord)) continue;
    const std::string_view after = line.substr(kRequestWord.size());
    const std::string_view names = TrimmedLeftView(after, kAfterRequestWord);
    // A separator must follow the word: "FREQ: A.ZIP" adds "A.ZIP", while "FREQUENT" loses nothing
    // to the trimming and is passed over, as is a bare "FREQ".
    if (!names.empty() && names.size() < after.size()) list.append(names) += '\n';
  }
  return list;
}

bool FileRequests::Takes(const SMTPobj& mail) const {
  return processor_ && EqualsNoCase(mail.HdrSubject, kRequestWord);
}

bool FileRequests::ProcessInternetRequest(const SMTPobj& mail) {
  // An address that does not fit the packet record's field would fail at every attempt, so the
  // request counts as done.
  if (!sender_.CanAddress(mail.HdrFrom) || mail.HdrFrom.size() > decltype(PacketRecord::EMail)::kCapacity) {
    LogUnusableAddress(log_, mail.HdrFrom);
    return true;
  }
  const StoredNode requester = config_.FindNodeByEmail(mail.HdrFrom);
  const Path list = config_.SystemDir() + "GIRF.$$$";
  if (!WriteInternetRequest(mail, list)) return false;

  // The counter runs on over requests, so only its change tells whether this one failed.
  const int failuresBefore = sender_.Failures();
  // Unless the processor has replaced it, the list still holds the requester's own lines.
  if (processor_(list, requester)) SendRequestedFiles(list, mail.HdrFrom, requester);
  DiscardFile(list);
  return sender_.Failures() == failuresBefore;
}

bool FileRequests::WriteInternetRequest(const SMTPobj& mail, const Path& list) {
  return Check(log_, ReplaceFile(list, InternetRequestText(mail), Durability::Cached), "create " + list.Text());
}

void FileRequests::SendRequestedFiles(const Path& list, std::string_view address, const StoredNode& requester) {
  const Result<std::string> lines = ReadWholeFile(list);
  if (!Check(log_, lines.Error(), "read " + list.Text())) return;
  // The node's settings count only if the node was found; any other requester gets the file
  // unencoded at his address.
  const bool encode = requester.NodeFound() && requester.EncodeFreqs;
  for (std::string_view rest = *lines; !rest.empty();) {
    std::string_view line = TakeLine(rest);
    const bool erase = line.starts_with('-') || line.starts_with('^');
    // One sign at most is removed: "-A.ZIP" sends A.ZIP and then erases it, and "+A.ZIP" keeps it.
    // A sign alone leaves an empty line, which is skipped.
    if (erase || line.starts_with('+')) line.remove_prefix(1);
    if (line.empty()) continue;

    log_.WriteLog(0, LogSet::Main, '#', Concat("  Encoding file: ", line));
    const Path file = line;
    const bool sent = encode ? writer_.SendFileToNode(file, true, requester) : writer_.SendFileToAddress(file, address);
    // A file that was not sent stays, whatever its sign says.
    if (sent && erase) Check(log_, EraseFileEx(file), "erase " + file.Text());
  }
}

}  // namespace gorvan::internet
