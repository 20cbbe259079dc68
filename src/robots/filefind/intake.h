// How a message becomes a FileFind request, whichever base or packet it was found in.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "robots/filefind/filefind_areas.h"
#include "robots/filefind/filefind_request.h"
#include "shared/records/setup_record.h"
#include "shared/run_counters.h"
#include "shared/time/date.h"

namespace gorvan {

// What a scanner has read of a message before it decides.
struct FoundMessage {
  std::size_t Area = 0;
  // Upper case.
  std::string ToName;
  std::string FromName;
  std::string Subject;
  // Zone 0 when the base does not say.
  netaddress Origin;
  // The base has only the robot's messages under this name, so it need not be read.
  bool ToRobotKnown = false;
  bool Answered = false;  // received, read or deleted
  bool Local = false;
  // The name of the robot, or of another one that answers in its name: two robots would answer each other for ever.
  bool FromRobot = false;
  bool TooOld = false;
};

// The run's request queue, and the rules for taking a message into it.
class RequestIntake {
 public:
  // A run answers no more; the rest wait in their bases.
  static constexpr std::size_t kMaxRequests = 100;

  RequestIntake(const GORVANcfg& setup, const FileFindAreas& areas, RunCounters& counters, const GVDateTime& today)
      : setup_(setup), areas_(areas), counters_(counters), today_(today) {}

  const GORVANcfg& Setup() const { return setup_; }
  const FileFindAreas& Areas() const { return areas_; }
  const GVDateTime& Today() const { return today_; }
  bool IsFull() const { return requests_.size() >= kMaxRequests; }

  // A message to the robot, in a known area, not yet answered, not from a robot and not too old; a local one only
  // when the setup says so.
  bool Accepts(const FoundMessage& message) const;
  // Takes it, also when the queue is full. The MSGID names the origin when it holds a FidoNet address.
  void Queue(const FoundMessage& message, std::string_view msgId, std::function<bool()> markAnswered = {});

  std::vector<FileFindReqObj>& Requests() { return requests_; }

 private:
  const GORVANcfg& setup_;
  const FileFindAreas& areas_;
  RunCounters& counters_;
  GVDateTime today_;
  std::vector<FileFindReqObj> requests_;
};

// Whether "MM-DD-YY" lies more than `days` days before today; years above 80 are 19YY. Never for 0 days, or for a
// text that is no date.
bool TwoDigitYearDateTooOld(std::string_view text, const GVDateTime& today, int days);

}  // namespace gorvan
