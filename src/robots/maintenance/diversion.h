// Serving the systems that do not get their mail and files from the mailer, but in a holding directory or by internet.
#pragma once

#include <functional>
#include <string_view>

#include "config/stored.h"
#include "outbound/mailers/attachment.h"
#include "shared/files/file_operations.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

class Config;
class Poster;
struct GORVANcfg;

// InternetMail::SendFileToNode: true when the file has gone out whole. It leaves the file as it is.
using InternetFileSender = std::function<bool(const Path& file, bool encode, const NodeMGRrec& node)>;

struct Urgency {
  bool Crash = false;
  bool Hold = false;
};

// The ways past the mailer that are open. Of the two, netmail prefers the internet, all else the holding directory.
struct Diversion {
  bool Holding = false;
  bool Internet = false;

  bool Applies() const { return Holding || Internet; }
};

Diversion DiversionFor(const GORVANcfg& setup, const StoredNode& node, Urgency urgency);

// What is re-routed to the node goes in the transfer encoding.
bool IsGatewayForRerouted(const NodeMGRrec& node);

// The file is gone, or it is one to be truncated and is empty.
bool HasBeenSent(const Attachment& file);

// Erases or truncates a file that has been handed on, as the mailer would have.
void FinishSending(const Attachment& file, Log& log);

// A file is erased or truncated only when it has arrived. Every failure is logged and leaves it as it was.
class Diverter {
 public:
  Diverter(const Config& config, Log& log, RunCounters& counters, Poster& poster, InternetFileSender sendFileToNode)
      : config_(config), log_(log), counters_(counters), poster_(poster), sendFileToNode_(std::move(sendFileToNode)) {}

  // Hands on a file that was waiting for the mailer. True when nothing is left to do for it.
  [[nodiscard]] bool HandleAttachedFile(const NodeMGRrec& node, Diversion diversion, const Attachment& file);
  // Hands on a netmail packet of the outbound, under a name such as packets have in an inbound.
  void HandlePacket(const NodeMGRrec& node, Diversion diversion, const Path& packet);

  // Leaves the file itself alone. Nothing that waits there is replaced: a file whose name is taken by another waits
  // until the system has collected that.
  [[nodiscard]] bool PutInHoldingDir(const NodeMGRrec& node, const Attachment& file);

  // The file lies in the node's holding directory, so it must not be erased or truncated for having been put there.
  bool IsInHoldingDir(const NodeMGRrec& node, const Path& file) const;

 private:
  bool SendViaInternet(const NodeMGRrec& node, const Path& file);
  Path PacketNameIn(std::string_view directory);
  bool Succeeded(const IoResult& result, const Path& file, const NodeMGRrec& node);

  const Config& config_;
  Log& log_;
  RunCounters& counters_;
  Poster& poster_;
  InternetFileSender sendFileToNode_;
};

}  // namespace gorvan
