/*
 * Keeps the fields and hits of a request within their limits and takes the origin address out of a
 * MSGID.
 */
#include "robots/filefind/filefind_request.h"

#include <algorithm>

#include "msgbase/kludge_lines.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kMsgIdKludge = "\x01MSGID:";

}  // namespace

FileFindReqObj::FileFindReqObj(std::string_view fromName, std::string_view subject, std::size_t area)
    : FromName(fromName.substr(0, kMaxFromName)), Subject(subject.substr(0, kMaxSubject)), Area(area) {}

void FileFindReqObj::AddHit(FileFindHitRec hit) {
  if (Hits.size() >= kMaxHits) return;
  // Finds the place behind the hits of the same area: a new hit of area 3 among 3, 5 gives 3, 3, 5
  // with the new one second.
  const auto place =
      std::upper_bound(Hits.begin(), Hits.end(), hit.AreaNumber,
                       [](std::uint16_t area, const FileFindHitRec& kept) { return area < kept.AreaNumber; });
  Hits.insert(place, std::move(hit));
}

// Trimmed before it is cut, so that leading blanks use up none of the length.
void FileFindReqObj::SetMsgId(std::string_view msgId) { MsgId = Trimmed(msgId).substr(0, kMaxMsgId); }

std::string GetMsgIdText(std::string_view text) {
  const std::size_t start = text.find(kMsgIdKludge);
  if (start == std::string_view::npos) return {};
  const std::string_view value = text.substr(start + kMsgIdKludge.size());
  // Without a CR, find returns npos and the minimum becomes 255, so the value then runs to the end
  // of the text or to that limit.
  return std::string(value.substr(0, std::min<std::size_t>(value.find('\r'), 255)));
}

void OriginFromMsgId(netaddress& origin, std::string_view msgId, const netaddress& mainAddress) {
  const std::string value = Trimmed(msgId);
  const std::string_view address = MsgIdAddress(value);
  if (!address.empty()) origin = ParseAddress(address, mainAddress);
}

}  // namespace gorvan
