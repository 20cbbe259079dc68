// Puts files into the outbound format of the configured mailer, and whatever that does not take into a netmail.
#pragma once

#include <cstdint>
#include <optional>

#include "config/config.h"
#include "fileecho/forward/destination.h"
#include "outbound/attach_netmail.h"
#include "outbound/outbound.h"
#include "reports/templates/template_engine.h"

namespace gorvan::forward {

enum class Attaching {
  Logged,
  Unlogged,  // the caller logs
  Deferred,  // unlogged, and of an archive that is yet to be made
};

struct Dispatched {
  AttachResult Result = AttachResult::Attached;
  // The number of the hidden netmail that a deferred attach has written.
  std::optional<std::uint16_t> TempMessage;
};

class Dispatcher {
 public:
  Dispatcher(Config& config, Log& log, Poster& poster, Outbound& outbound);

  // FrontDoor's queue takes no file that is yet to be made, so there a deferred attach does nothing.
  [[nodiscard]] Dispatched AttachFileForNode(const Destination& to, const Parcel& parcel, Attaching how);

 private:
  struct Handed {
    // What the mailer has not taken: the whole parcel or nothing, for a system that got the file without its TIC would
    // only refuse it.
    Parcel Left;
    // The format tried to take it, and failed.
    bool Refused = false;
    // The flow file or the pending one that took it.
    std::string Into;
  };
  Handed HandToMailer(const Destination& to, const Parcel& parcel, Attaching how);
  Handed ToFlowFile(const Destination& to, const Parcel& parcel);
  Handed ToDBridgeQueue(const Destination& to, const Parcel& parcel);
  Handed ToFileBox(const Destination& to, const Parcel& parcel);
  Handed ToFileQueue(const Destination& to, const Parcel& parcel);
  static Handed Queued(const Parcel& parcel, const IoResult& queued);

  void LogUpdate(const Destination& to, const Parcel& parcel, std::string_view into);
  AttachResult AttachByNetmail(const Destination& to, const Parcel& parcel, Attaching how);
  AttachResult AttachByTwoNetmails(const Destination& to, const Parcel& parcel, Attaching how);
  void SendAnnouncement(const Destination& to);
  FileAttachMsg MessageFor(const Destination& to, const Parcel& parcel, Attaching how) const;
  AttachResult SendWithText(const Destination& to, const FileAttachMsg& message);
  // Nothing when the template wants no message.
  std::optional<MessageText> WriteTemplateText(const Destination& to, const FileAttachMsg& message);
  void Note(char marker, std::string_view text) { log_.WriteLog(kOutboundLevel, LogSet::Main, marker, text); }

  const GORVANcfg& setup_;
  Log& log_;
  Poster& poster_;
  Outbound& outbound_;
  TemplateEngine engine_;
};

}  // namespace gorvan::forward
