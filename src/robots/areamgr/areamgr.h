// The robots with which connected systems manage their subscriptions and settings by netmail.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shared/files/path.h"

namespace gorvan {

class Config;
class FileLists;
class Forwarder;
class Log;
class Notifier;
class Poster;
class TMsgFile;
struct GORVANcfg;
struct RunCounters;

// One robot answers as "GORVAN" and manages file echoes, the other as "AreaMgr" and manages message areas.
enum class RobotKind { FileEchoes, MsgAreas };

// Whether an upper-cased to-name is in the setup's list of further names for the file-echo robot, and for the
// mail-area robot.
bool IsOwnRobotName(const GORVANcfg& setup, std::string_view name);
bool IsAreaMgrRobotName(const GORVANcfg& setup, std::string_view name);

// The parts of a run that the robots work with.
struct AreaMgrServices {
  Config& Configuration;
  Log& Logs;
  RunCounters& Counters;
  Poster& Mail;
  Notifier& Templates;
  Forwarder& Files;
  FileLists& Lists;
};

// Which of the requests that uplinks have not answered are sent again.
enum class DueRequests { AfterWaitDays, All };

// The members lie in areamgr.cpp, but for ReRequest and ReLink in reminders.cpp. The commands of a request are
// carried out by the functions of commands.h, in subscriptions.cpp, node_settings.cpp and resend.cpp.
class AreaMgr {
 public:
  explicit AreaMgr(const AreaMgrServices& services) : services_(services) {}

  // Answers the request in a *.MSG file that the caller does not hold open, then erases it or marks it as received. A
  // message that cannot be opened, or that is for another system, stays as it is; one with an address that names no
  // system is only marked.
  void ProcessAreaMgrMessage(const Path& message, RobotKind kind);

  // FakeMgr and FakeZiv: a request in a system's name, without its password. The arguments are those of the program:
  // the command, the system's address, and the words of the request.
  void ProcessFakeRequest(std::span<const std::string> arguments, RobotKind kind);

  // Asks the uplinks again for the areas that have not arrived, and forgets the requests and removals that are too old.
  void ReRequest(DueRequests due = DueRequests::AfterWaitDays);

  // Asks every uplink for all the areas that it feeds, in case it has lost the subscriptions.
  void ReLink();

 private:
  // What becomes of a request once it has been read.
  enum class RequestFate { Stays, Marked, Erased };

  RequestFate AnswerRequest(const TMsgFile& file, const Path& message, RobotKind kind);
  // Marks the request as received, so that the netmail scan no longer hands it over, and closes it.
  void KeepAnswered(TMsgFile& file, const Path& message);
  void CloseRequest(TMsgFile& file, const Path& message);

  AreaMgrServices services_;
};

}  // namespace gorvan
