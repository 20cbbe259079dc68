/*
 * Joins the parts of the robot around one queue: the message bases fill it first, then the
 * packets, and answering empties it. ScanMessageBases has to run before ScanPacket, which refuses
 * every file until the flag is set there.
 */
#include "robots/filefind/filefind.h"

#include <tuple>

#include "config/config.h"
#include "filebase/directory_list.h"
#include "robots/filefind/base_scan.h"
#include "robots/filefind/packet_scan.h"
#include "robots/filefind/replies.h"

namespace gorvan {

FileFind::FileFind(const FileFindServices& services)
    : services_(services),
      areas_(services.Station.SystemDir()),
      intake_(services.Station.Setup(), areas_, services.Counters, NowDateTime(services.Logger.GetClock())),
      waiting_(services.Station.SystemDir(), services.Logger),
      archives_(services.Station, services.Logger) {
  RegisterFileListHandler(registry_, services.Lists);
}

void FileFind::ScanMessageBases() {
  ScanMessageBasesForFileFind(intake_, services_.Station, services_.Logger);
  const MailerModeType mode = services_.Station.Setup().MailerMode;
  const bool flowFiles = mode == MailerModeType::BinkleyMode || mode == MailerModeType::PortalOfPower ||
                         mode == MailerModeType::McMailMode;
  // When the bases have already filled the queue, packets are not touched in this run. The flag is
  // not worked out again later, so packets that fill the queue themselves do not stop the scan.
  scansPackets_ = (areas_.AnyOfType(MsgBaseType::Pkt) || flowFiles) && !intake_.IsFull();
  if (!scansPackets_) return;
  for (const Path& packet : waiting_.Left()) std::ignore = ScanPacket(packet);
}

bool FileFind::ScanPacket(const Path& file) {
  return scansPackets_ && ScanPacketForFileFind(file, intake_, waiting_, archives_, services_.Logger);
}

void FileFind::ProcessRequests() {
  ProcessFileFindRequests(
      intake_.Requests(), areas_,
      {services_.Station, services_.Logger, services_.Counters, services_.Posting, services_.Lists, registry_});
  // Comes after the replies, because only then is it settled which requests of a packet were
  // marked as answered.
  waiting_.Settle();
}

}  // namespace gorvan
