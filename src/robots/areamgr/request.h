// The language of AreaMgr requests. Reading a request only records what it asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robots/areamgr/areas.h"
#include "shared/records/node.h"

namespace gorvan::areamgr {

// What a request holds beyond these is ignored.
inline constexpr std::size_t kMaxAreaRequests = 2048;
inline constexpr std::size_t kMaxRequestErrors = 255;
inline constexpr std::size_t kMaxResendRequests = 100;

enum class LinkChange { Connect, Disconnect };

struct AreaRequest {
  FileEchoTagStr Tag;
  LinkChange Change = LinkChange::Connect;
};

enum class RequestError { UnknownCommand, IncorrectSyntax };

struct RequestErrorEntry {
  ShortString<40> Text;
  RequestError Error = RequestError::UnknownCommand;
};

struct ResendRequest {
  std::string Tag;
  std::string FileMask;
};

struct AreaMgrRequest {
  // %FROM: the system that the request is about, when that is not its sender.
  std::optional<netaddress> Maintained;

  std::vector<AreaRequest> AreaRequests;
  std::optional<LinkChange> AllAreas;
  std::vector<ResendRequest> Resends;
  std::vector<RequestErrorEntry> Errors;

  // Empty: no change.
  ShortString<20> MgrPassword;
  ShortString<20> EchoPassword;
  ShortString<20> PktPassword;
  std::optional<std::uint8_t> Compression;
  std::optional<TicModeType> TicMode;
  std::optional<PackModeType> PackMode;
  std::optional<bool> MessageOption;
  std::optional<bool> NotifyOption;
  bool Pause = false;
  bool Resume = false;

  bool Query = false;
  bool List = false;
  bool Unlinked = false;
  bool Status = false;
  bool Help = false;

  // After a %FROM without an address nobody knows which system is meant, so only a %HELP before it is answered.
  bool IgnoreRest = false;
  bool TearLineSeen = false;

  // There is something for the first receipt, and for the second.
  bool HasSettings() const;
  bool HasAreaChanges() const { return AllAreas || !AreaRequests.empty(); }
};

// The command line may name several areas. In a message, what follows a tag on its line is dropped.
enum class RequestSource { Message, CommandLine };

// What the meaning of a line depends on.
struct RequestDialect {
  RobotKind Kind;
  RequestSource Source;
  const GORVANcfg& Setup;
  Areas& Known;
};

// Does nothing once the request has ended.
void ParseRequestLine(AreaMgrRequest& request, std::string_view line, const RequestDialect& dialect);

// Every line of a message's text that is not a kludge.
void ParseRequestText(AreaMgrRequest& request, std::string_view text, const RequestDialect& dialect);

// "secret -Q -L"
struct RequestSubject {
  // In upper case.
  std::string Password;
  // What the switches ask for. The text adds to it.
  AreaMgrRequest Request;
};
RequestSubject ParseRequestSubject(std::string_view subject);

}  // namespace gorvan::areamgr
