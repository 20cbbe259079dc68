// The ReRequest and ReLink commands, which ask uplinks for areas a second time.
#include <algorithm>

#include "config/config.h"
#include "config/databases/dbase.h"
#include "robots/areamgr/robot_log.h"
#include "robots/areamgr/uplink_queue.h"
#include "shared/files/file_operations.h"
#include "shared/run_counters.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace areamgr {
namespace {

// A queue that sends itself when it is full, and logs each netmail.
class Reminders {
 public:
  // The destructor sends nothing, so whoever fills the queue must end with Send(). The log text is
  // kept as a view and has to outlive the object.
  Reminders(const AreaMgrServices& services, std::string_view logText)
      : services_(services), logText_(logText), queue_(services.Configuration.Setup(), services.Mail) {}

  // Sees only what is still waiting. Entries that went out because the queue was full are no
  // longer found.
  bool Holds(std::string_view tag) const {
    const std::span entries = queue_.Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.Tag == tag; });
  }

  // The queue keeps a pointer to the uplink, not a copy, so the record must stay in place until
  // the next Send(). Making room comes first, because the new entry needs a free slot.
  void Add(const UplinkRec& uplink, std::string_view tag) {
    if (queue_.IsFull()) Send();
    queue_.Add({&uplink, std::string(tag)});
  }

  void Send() {
    // The callback counts and logs for the uplink that it is handed, so the figures follow the
    // netmails and not the number of tags.
    queue_.Send([this](const UplinkRec& uplink) {
      ++services_.Counters.MgrRequests;
      LogStep(services_.Logs, Concat(logText_, AddressToStr(uplink.Address)));
    });
  }

 private:
  const AreaMgrServices& services_;
  std::string_view logText_;
  UplinkQueue queue_;
};

// False when the uplink is no longer configured, or is being asked for the area on behalf of another system.
// The uplink to ask again, unless the request is being sent already.
const UplinkRec* ReRequestUplink(const Reminders& reminders, const GORVANcfg& setup, const UplinkDbaseRec& request) {
  const RobotKind kind = request.IsMsgArea ? RobotKind::MsgAreas : RobotKind::FileEchoes;
  const UplinkRec* uplink = FindUplink(setup, request.Uplink, kind);
  // Null covers two cases that the caller treats alike: no matching uplink, and a tag already in
  // the queue. Either way the stored request keeps its time and count.
  return uplink == nullptr || reminders.Holds(request.Tag) ? nullptr : uplink;
}

void UnableToChange(Log& log, const Dbase& dbase, const IoResult& failure) {
  LogFailure(log, UnableText("change", Path::Exact(dbase.FileName()), failure));
}

void PurgeRemovedEchoes(Log& log, const Dbase& dbase, const GVDateTime& today, int keepDays) {
  for (auto removal = dbase.DbaseFindFirst<RemovedEchoDbaseRec>(); removal; removal.DbaseFindNext()) {
    // With keepDays at 30, an entry removed 29 days ago stays and one removed 30 days ago is
    // deleted.
    if (DaysBetween(today, removal->Removed) < keepDays) continue;
    // A failed deletion is only logged, and the loop goes on with the next entry.
    if (const IoResult deleted = removal.DbaseDeleteCurrent(); !deleted) UnableToChange(log, dbase, deleted);
  }
}

void QueueReLink(Reminders& reminders, const GORVANcfg& setup, const Area& area, RobotKind kind) {
  for (const ExportEntry& link : area.Links.Used()) {
    // Only links that files are received from matter here. Of those, a link whose address belongs
    // to no uplink of this kind is passed over.
    if (!link.Has(LinkFlag::ReceiveFiles)) continue;
    if (const UplinkRec* uplink = FindUplink(setup, link.Address, kind)) reminders.Add(*uplink, area.Tag);
  }
}

}  // namespace
}  // namespace areamgr

void AreaMgr::ReRequest(DueRequests due) {
  const GORVANcfg& setup = services_.Configuration.Setup();
  const UplinkRulesRec& rules = setup.UplinkRules;
  const FileTime now = services_.Logs.GetClock().NowPacked();
  const GVDateTime today = UnpackFileTime(now);
  const Dbase dbase(services_.Configuration.SystemDir());
  areamgr::Reminders reminders(services_, "Re-sending uplink request to ");

  for (auto request = dbase.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext()) {
    // DueRequests::All skips the waiting time but not the limit on resends below.
    if (due != DueRequests::All && DaysBetween(today, UnpackFileTime(request->Time)) < rules.RequestWaitDays) continue;
    // Zero means no limit. With a limit of 3, a request whose count is 3 is still sent and stored
    // with 4, and the next time it is due it is deleted instead.
    if (rules.MaxRequestSends != 0 && request->ResendCount > rules.MaxRequestSends) {
      if (const IoResult deleted = request.DbaseDeleteCurrent(); !deleted) {
        areamgr::UnableToChange(services_.Logs, dbase, deleted);
      }
      continue;
    }
    const UplinkRec* uplink = areamgr::ReRequestUplink(reminders, setup, *request);
    if (uplink == nullptr) continue;
    // The record is stored before the request is queued. If the update fails, nothing is sent, so
    // each repeat that goes out has been counted.
    UplinkDbaseRec renewed = *request;
    renewed.Time = static_cast<std::int32_t>(now);
    ++renewed.ResendCount;
    // A request whose count could not rise would be sent at every run for ever.
    if (const IoResult renewedStored = request.DbaseUpdateCurrent(renewed); !renewedStored) {
      areamgr::UnableToChange(services_.Logs, dbase, renewedStored);
      continue;
    }
    reminders.Add(*uplink, request->Tag);
  }
  areamgr::PurgeRemovedEchoes(services_.Logs, dbase, today, rules.RemovedKeepDays);
  // Sends what is left over from the last filling of the queue. Without it, a run that never fills
  // the queue would send nothing.
  reminders.Send();
}

void AreaMgr::ReLink() {
  areamgr::Reminders reminders(services_, "Re-linking fileechos with ");
  for (const RobotKind kind : {RobotKind::FileEchoes, RobotKind::MsgAreas}) {
    const auto areas = areamgr::AreasOf(kind, services_.Configuration);
    // No group is given, so the areas of every group are gone through.
    for (const std::string& tag : areas->Tags(std::nullopt)) {
      if (const auto area = areas->Find(tag)) QueueReLink(reminders, services_.Configuration.Setup(), *area, kind);
    }
  }
  // One queue serves both kinds of area, so it is emptied only after the second pass.
  reminders.Send();
}

}  // namespace gorvan
