/*
 * Tests whether a message may become a request, and builds the request from it. Accepts changes
 * nothing, and Queue does not repeat its tests, so a scanner calls Accepts first.
 */
#include "robots/filefind/intake.h"

#include <utility>

#include "shared/text/numbers.h"

namespace gorvan {

bool RequestIntake::Accepts(const FoundMessage& message) const {
  if (!areas_.Has(message.Area)) return false;
  if (!message.ToRobotKnown && !areas_.IsFileFindRobotName(message.ToName, message.Area, setup_)) return false;
  if (message.Answered || (message.Local && !setup_.FileFindLocal)) return false;
  return !message.FromRobot && !message.TooOld;
}

void RequestIntake::Queue(const FoundMessage& message, std::string_view msgId, std::function<bool()> markAnswered) {
  ++counters_.FileFindFound;
  FileFindReqObj& request = requests_.emplace_back(message.FromName, message.Subject, message.Area);
  request.MarkAnswered = std::move(markAnswered);
  request.Origin = message.Origin;
  request.SetMsgId(msgId);
  // Comes last, because an address in the MSGID replaces the origin that the base gave; without
  // one that origin stays.
  OriginFromMsgId(request.Origin, request.MsgId, setup_.MainAddress());
}

bool TwoDigitYearDateTooOld(std::string_view text, const GVDateTime& today, int days) {
  if (days <= 0 || text.size() < 8) return false;
  const auto month = ParseNumber<std::uint16_t>(text.substr(0, 2));
  const auto day = ParseNumber<std::uint16_t>(text.substr(3, 2));
  const auto year = ParseNumber<std::uint16_t>(text.substr(6, 2));
  if (!month || !day || !year) return false;
  // "03-15-81" is read as 1981 and "03-15-80" as 2080. With 30 days, a message of exactly 30 days
  // ago is still taken.
  const GVDateTime date{static_cast<std::uint16_t>(*year > 80 ? 1900 + *year : 2000 + *year), *month, *day};
  return IsValidDateTime(date) && DaysBetween(today, date) > days;
}

}  // namespace gorvan
