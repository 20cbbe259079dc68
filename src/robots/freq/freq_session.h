// One file request as the mailer or the internet layer hands it over: who asks, how, and for what.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/stored.h"
#include "shared/address.h"
#include "shared/files/path.h"

namespace gorvan {

class Config;
class FileLists;
class Log;
class Notifier;
class Poster;
struct RunCounters;

// What is known of the requesting session.
struct FreqSessionRec {
  netaddress Requester;
  std::string EMail;       // only for an internet request
  std::int64_t Speed = 0;  // bits per second; 0 when unknown
  std::string SysOp;       // for an internet request the e-mail address
  std::string Location;
  std::string Site;
  bool Internet = false;
  bool Listed = false;
  bool Protected = false;
  std::string ResponseList;
  std::string RequestList;
  std::string RemoteMailer;
  std::string RemoteSerial;
  std::string RemoteVersion;
  std::string SessionType;  // "SECURE", "UNSECURE" or "UNLISTED"
  std::string SpeedText;
};

// One requested name and what became of it. A name that an alias or a service has used up is emptied.
struct FreqItem {
  static constexpr std::size_t kNameLength = 40;
  static constexpr std::size_t kPasswordLength = 20;

  std::string Name;
  std::string Password;  // upper case; empty when none was given
  bool SizeLimit = false;
  bool PasswordError = false;
  bool NumberLimit = false;
  bool TimeLimit = false;
  bool Satisfied = false;  // a file was sent for a name without wildcards
  bool Found = false;      // a file was sent, or had been, or a service used the name
  bool ServiceWord = false;

  bool Refused() const { return SizeLimit || PasswordError || NumberLimit || TimeLimit; }
};

inline constexpr std::size_t kMostRequestedNames = 100;

// The names of one request line: each one optionally followed by a word that begins with "!", its password. Names
// past the hundredth of the request are dropped.
void ParseRequestLine(std::string_view line, std::vector<FreqItem>& items);

// The request list, which is erased once it has been read; the reason when it cannot be opened.
Result<std::vector<FreqItem>> ReadRequestList(const Path& list);

// The parts of a run that a file request works with.
struct FreqServices {
  Config& Configuration;
  Log& Logs;
  RunCounters& Counters;
  Poster& Mail;
  Notifier& Templates;
  FileLists& Lists;
};

// The requester, and which own address answers it.
struct FreqRequester {
  FreqSessionRec Session;
  // The configured system that asks, or the default record for anybody else.
  StoredNode Node;
  std::uint8_t AkaIndex = 0;
  // The report template: the internet one or the one for mailer sessions.
  std::string ReportTemplate;
};

}  // namespace gorvan
