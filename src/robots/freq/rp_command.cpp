/*
 * Turns the words after the command word into one file request session, checks it and has the
 * request answered. RpWords cuts those words out of a program's arguments, and RpCommand fills a
 * single FreqSessionRec from them, through ReadSrifFile or ParseRpOptions, so that the steps after
 * that are the same for both forms. An incomplete session or an unreadable request list is logged
 * and ends the command before anything is processed. The protection found while parsing decides
 * later whether the requester's node is looked up at all.
 */
#include "robots/freq/rp_command.h"

#include <algorithm>
#include <optional>

#include "config/config.h"
#include "robots/freq/file_request.h"
#include "shared/files/file_operations.h"
#include "shared/files/text_file.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kUnavailable = "<unavailable>";

enum class SrifKey {
  SysOp,
  Aka,
  RequestList,
  ResponseList,
  Site,
  Location,
  Password,
  SystemStatus,
  RemoteStatus,
  Baud,
  Mailer,
  SerialNumber,
  Version
};

struct SrifKeyword {
  std::string_view Word;
  SrifKey Key;
};

// In the order in which they are tried: a line is taken by the first keyword that it begins with.
constexpr SrifKeyword kSrifKeywords[] = {
    {"SYSOP", SrifKey::SysOp},
    {"AKA", SrifKey::Aka},
    {"REQUESTLIST", SrifKey::RequestList},
    {"RESPONSELIST", SrifKey::ResponseList},
    {"SITE", SrifKey::Site},
    {"LOCATION", SrifKey::Location},
    {"PASSWORD", SrifKey::Password},
    {"SYSTEMSTATUS", SrifKey::SystemStatus},
    {"REMOTESTATUS", SrifKey::RemoteStatus},
    {"BAUD", SrifKey::Baud},
    {"MAILER ", SrifKey::Mailer},
    {"SERIALNUMBER", SrifKey::SerialNumber},
    {"VERSION", SrifKey::Version},
};

// Text that is no number counts as speed 0 and does not make the session invalid.
std::int64_t SpeedOf(std::string_view text) { return ParseInteger(text).value_or(0); }

// The value begins after the first blank, so "SysOp John Doe" gives "John Doe". A keyword that
// stands alone gives an empty value.
std::string SrifValue(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string() : Trimmed(line.substr(blank + 1));
}

// What the session lacks, in the words of the form that described it; nothing when it is complete.
std::optional<std::string_view> MissingFromSession(const FreqSessionRec& session, bool srif) {
  // Zone 0 stands for "no address". The checks run in this order and only the first gap is
  // reported. Positional words never reach the third message, because ParseRpOptions fills an
  // absent request list from the response list.
  if (session.Requester.Zone == 0) return srif ? "no AKA line gives an address" : "the first word is no address";
  if (session.ResponseList.empty()) return srif ? "it has no ResponseList line" : "the response list is missing";
  if (session.RequestList.empty()) return "it has no RequestList line";
  return std::nullopt;
}

}  // namespace

FreqSessionRec ParseRpOptions(std::span<const std::string> words, const netaddress& mainAddress) {
  FreqSessionRec session;
  // Words past the end read as empty, so a short command line gives empty fields and no access out
  // of range.
  const auto word = [&](std::size_t i) { return i < words.size() ? std::string_view(words[i]) : ""; };
  if (!word(0).empty()) session.Requester = ParseAddress(word(0), mainAddress);
  session.SysOp = ReplaceChar(word(1), '_', ' ');
  session.Speed = SpeedOf(word(2));
  session.Protected = EqualsNoCase(word(3), "SECURE");
  session.ResponseList = word(4);
  // With five words one file serves as both lists: "1:2/3 John_Doe 9600 SECURE files.lst" sets
  // RequestList and ResponseList to "files.lst".
  session.RequestList = word(5).empty() ? session.ResponseList : std::string(word(5));
  session.Listed = true;
  session.SpeedText = IntStr(session.Speed);
  return session;
}

IoResult ReadSrifFile(const Path& file, const netaddress& mainAddress, FreqSessionRec& session) {
  Result<File> opened = File::Open(file, OpenMode::Read);
  if (!opened) return opened.Error();
  TextReader reader(*std::move(opened));
  // Protection that the session already has stays, unless a password or status line says
  // otherwise.
  bool passwordGiven = session.Protected;
  // The mailer's verdict on the session holds over a password line.
  std::optional<bool> remoteStatus;
  while (const std::optional<std::string> text = reader.TextReadLine(TextReader::kWholeLine)) {
    const std::string line = Trimmed(*text);
    // Only the beginning of the line is compared. As the line has been trimmed, "MAILER " with its
    // blank matches only where a value follows.
    const auto keyword = std::find_if(std::begin(kSrifKeywords), std::end(kSrifKeywords),
                                      [&](const SrifKeyword& k) { return StartsWithNoCase(line, k.Word); });
    if (keyword == std::end(kSrifKeywords)) continue;
    const std::string value = SrifValue(line);
    switch (keyword->Key) {
      case SrifKey::SysOp:
        session.SysOp = value;
        break;
      case SrifKey::Aka:
        // The first AKA line that yields a zone wins and later ones are passed over. While the
        // zone is still 0, the next AKA line gets its turn.
        if (session.Requester.Zone == 0) {
          // "1:2/3@somenet" is cut at the '@' and parsed as "1:2/3". An empty address is not
          // parsed, so it cannot overwrite Requester.
          if (const std::string address = CutAtChar(value, '@'); !address.empty()) {
            session.Requester = ParseAddress(address, mainAddress);
          }
        }
        break;
      case SrifKey::RequestList:
        session.RequestList = value;
        break;
      case SrifKey::ResponseList:
        session.ResponseList = value;
        break;
      case SrifKey::Site:
        session.Site = value;
        break;
      case SrifKey::Location:
        session.Location = value;
        break;
      case SrifKey::Password:
        // The last password line counts, and an empty one takes the protection away again.
        passwordGiven = !value.empty();
        break;
      case SrifKey::SystemStatus:
        session.Listed = value == "LISTED";
        break;
      case SrifKey::RemoteStatus:
        remoteStatus = value == "PROTECTED";
        break;
      case SrifKey::Baud:
        session.Speed = SpeedOf(value);
        session.SpeedText = IntStr(session.Speed);
        break;
      case SrifKey::Mailer:
        session.RemoteMailer = value;
        break;
      case SrifKey::SerialNumber:
        session.RemoteSerial = value;
        break;
      case SrifKey::Version:
        session.RemoteVersion = value;
        break;
    }
  }
  // Decided after the loop, so the order of the lines does not matter: a password together with a
  // RemoteStatus other than "PROTECTED" gives false, and without a RemoteStatus line the password
  // decides.
  session.Protected = remoteStatus.value_or(passwordGiven);
  return {};
}

// The first "Rp" in any case counts: "prog rp -SRIF a.srf" gives "-SRIF" and "a.srf". The result
// is a view into the arguments, which must outlive it, and it is empty when Rp comes last.
std::span<const std::string> RpWords(std::span<const std::string> arguments) {
  const auto rp = std::find_if(arguments.begin(), arguments.end(),
                               [](const std::string& word) { return EqualsNoCase(word, "Rp"); });
  if (rp == arguments.end()) return {};
  return arguments.subspan(static_cast<std::size_t>(rp - arguments.begin()) + 1);
}

void RpCommand(const FreqServices& services, std::span<const std::string> words) {
  Config& config = services.Configuration;
  Log& log = services.Logs;
  const netaddress& main = config.Setup().MainAddress();
  const bool srif = !words.empty() && EqualsNoCase(words[0], "-SRIF");

  FreqRequester requester;
  FreqSessionRec& session = requester.Session;
  std::string unread;
  if (srif) {
    // The remaining words are joined again, so that a file name with blanks, split by the shell,
    // becomes whole.
    const std::string name = Trimmed(Join(words.subspan(1), " "));
    const Path file(name);
    if (name.empty()) {
      unread = "no file is named after -SRIF";
    } else if (const IoResult read = ReadSrifFile(file, main, session); !read) {
      unread = Concat("unable to open ", file.Text(), ": ", MoveErrorText(read));
    }
  } else {
    session = ParseRpOptions(words, main);
  }
  // Filled in after both forms, since ParseRpOptions sets none of these three and an SRIF file may
  // lack them.
  session.RemoteMailer = session.RemoteMailer.empty() ? std::string(kUnavailable) : session.RemoteMailer;
  session.RemoteSerial = session.RemoteSerial.empty() ? std::string(kUnavailable) : session.RemoteSerial;
  session.RemoteVersion = session.RemoteVersion.empty() ? std::string(kUnavailable) : session.RemoteVersion;

  // A file that could not be read also leaves the session incomplete, so its own reason takes
  // precedence in the message. `missing` is used only when `unread` is empty, and then this
  // condition ensures that it has a value.
  if (const std::optional<std::string_view> missing = MissingFromSession(session, srif); missing || !unread.empty()) {
    log.WriteLog(0, LogSet::Main, '!',
                 Concat(srif ? "Invalid SRIF file: " : "Invalid command line options: ", Join(words, " "), ": ",
                        unread.empty() ? *missing : unread));
    return;
  }
  log.WriteLog(0, LogSet::Main, '#', "Processing file request from " + AddressToStr(session.Requester));
  log.WriteLog(0, LogSet::Main, '#', "  Sysop: " + session.SysOp);
  log.WriteLog(0, LogSet::Main, '#', "  Response file: " + session.ResponseList);
  log.WriteLog(0, LogSet::Main, '#', "  Request file : " + session.RequestList);

  Result<std::vector<FreqItem>> items = ReadRequestList(Path(session.RequestList));
  if (!items) {
    log.WriteLog(0, LogSet::Main, '?',
                 Concat("Unable to read request file: ", session.RequestList, ": ", MoveErrorText(items.Error())));
    return;
  }
  // Protection is tested first, so a protected session is "SECURE" even when the system is not
  // listed.
  session.SessionType = session.Protected ? "SECURE" : !session.Listed ? "UNLISTED" : "UNSECURE";
  for (const FreqItem& item : *items) log.WriteLog(0, LogSet::Main, '#', "  FREQ: " + item.Name);

  // Anybody can claim an address; only a password session proves it.
  if (session.Protected) requester.Node = config.FindNode(session.Requester);
  // Without a node found, as in every unprotected session, no AKA is preferred and the address
  // alone determines the choice.
  requester.AkaIndex =
      config.AkaForAddress(session.Requester, requester.Node.NodeFound() ? requester.Node.UseAka : kNoPreferredAka);
  requester.ReportTemplate = config.Setup().FileRequest.ReportTemplate.Str();
  std::ignore = ProcessFileRequest(services, requester, *items);
}

}  // namespace gorvan
