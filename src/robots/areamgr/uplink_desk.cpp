#include "robots/areamgr/uplink_desk.h"

#include <algorithm>

#include "robots/areamgr/robot_log.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan::areamgr {
namespace {

// The uplink's robot reads the tag under this system's password, and must not find a command or a pattern in it.
bool IsPlainTag(std::string_view tag) {
  constexpr CharSet kCommandMarks("%+-~=");
  constexpr char kDelete = '\x7F';
  constexpr char kSoftCr = '\x8D';
  constexpr CharSet kForbidden = kControlChars | CharSet{'*', '?', kDelete, kSoftCr};
  return !tag.empty() && !kCommandMarks.Has(tag.front()) &&
         std::none_of(tag.begin(), tag.end(), [&](char c) { return kForbidden.Has(c); });
}

}  // namespace

UplinkDesk::UplinkDesk(const Session& session)
    : session_(session),
      dbase_(session.Services().Configuration.SystemDir()),
      queue_(session.Setup(), session.Services().Mail) {}

std::optional<UplinkRequestEntry> UplinkDesk::FindOffer(std::string_view tag) {
  if (!session_.Node().ForwardRequests || !IsPlainTag(tag)) return std::nullopt;
  for (const UplinkRec& uplink : session_.Setup().Uplinks) {
    if (!UplinkServesNode(uplink)) continue;
    if (const std::optional<std::string> description = UplinkHasArea(uplink, tag)) {
      return UplinkRequestEntry{.Uplink = &uplink, .Tag = std::string(tag), .Description = *description};
    }
  }
  return std::nullopt;
}

bool UplinkDesk::UplinkServesNode(const UplinkRec& uplink) const {
  return UplinkCarries(uplink, session_.Kind()) && !(uplink.Groups & session_.Node().AuthorizedGroups).Empty();
}

std::optional<std::string> UplinkDesk::UplinkHasArea(const UplinkRec& uplink, std::string_view tag) {
  if (!uplink.AreaListFile.empty()) {
    const UplinkAreaList& list = lists_.try_emplace(&uplink, session_.Services().Configuration, uplink).first->second;
    if (std::optional<std::string> description = list.Find(tag)) return description;
  }
  if (uplink.Has(UplinkOption::AcceptUnlisted)) return "";
  return std::nullopt;
}

bool UplinkDesk::QueueUplinkRequest(const UplinkRequestEntry& request) {
  const auto earlier = Pending().find(request.Tag);
  if (earlier == Pending().end()) return queue_.Add(request);
  Remember(request, earlier->second);
  return true;
}

bool UplinkDesk::QueueUplinkRemoval(const netaddress& system, std::string_view tag) {
  const UplinkRec* uplink = FindUplink(session_.Setup(), system, session_.Kind());
  return uplink != nullptr && queue_.Add({uplink, std::string(tag), LinkChange::Disconnect});
}

void UplinkDesk::FlushUplinkRequests() {
  for (const UplinkRequestEntry& request : queue_.Entries()) {
    if (request.Change == LinkChange::Connect) Remember(request, {.Uplink = request.Uplink->Address});
  }
  queue_.Send();
}

// A file echo and a message area may have one tag, and a request for the one does not bring the other.
const UplinkDesk::PendingRequests& UplinkDesk::Pending() {
  if (pending_) return *pending_;
  pending_.emplace();
  for (auto record = dbase_.DbaseFindFirst<UplinkDbaseRec>(); record; record.DbaseFindNext()) {
    if (record->IsMsgArea == (session_.Kind() == RobotKind::MsgAreas)) pending_->emplace(record->Tag.Str(), *record);
  }
  return *pending_;
}

void UplinkDesk::Remember(const UplinkRequestEntry& request, UplinkDbaseRec record) const {
  Log& log = session_.Services().Logs;
  record.Tag = request.Tag;
  record.Description = request.Description;
  record.Requester = session_.Node().Address;
  record.Time = static_cast<std::int32_t>(log.GetClock().NowPacked());
  record.IsMsgArea = request.Uplink->Has(UplinkOption::MessageAreas);
  if (const IoResult stored = dbase_.DbaseAppend(record); !stored) {
    LogFailure(log, UnableText("record the uplink request for " + request.Tag, stored));
  }
}

}  // namespace gorvan::areamgr
