/*
 * Sends files to a system as one message: a netmail whose subject names them, or internet mail
 * when that is asked for and the system has an address. Poster::PostMessage does the writing, and
 * the result tells paths that cannot fit from a write that failed.
 */
#include "outbound/attach_netmail.h"

#include <algorithm>

#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Cut short or split at a blank, a path would name another file.
bool CanStandInSubject(const FileAttachMsg& message) {
  // The size is that of all paths joined by blanks, so files that would each fit alone can be
  // refused together.
  return message.Subject().size() <= decltype(PacketRecord::Subject)::kCapacity &&
         std::none_of(message.Files.begin(), message.Files.end(), [](const auto& file) { return Contains(file, ' '); });
}

}  // namespace

std::string FileAttachMsg::Subject() const { return Files.empty() ? "New file" : Join(Files, " "); }

std::string FileAttachSender() { return Concat(ProgramName, ProgramNameSuffix); }

AttachResult SendFileAttachMsg(Poster& poster, Log& log, const NodeMGRrec& node, const FileAttachMsg& message,
                               const MessageText& text) {
  constexpr int kOutboundLevel = 2;
  // A system without an internet address falls back to netmail, and its paths must then pass the
  // subject check.
  const bool viaInternet = message.ViaInternet && !node.InternetAddress.empty();
  if (!viaInternet && !CanStandInSubject(message)) {
    log.WriteLog(kOutboundLevel, LogSet::Main, '?',
                 Concat("Msg  Unable to attach '", message.Subject(), "' for ", AddressToStr(node.Address),
                        ": the path cannot stand in a subject"));
    return AttachResult::Unfit;
  }

  PacketRecord hdr = InitPacketRecord(message.From, node.Address, message.Subject(), node.SysOp, FileAttachSender());
  hdr.AttachedFiles = message.Files;
  hdr.TempName = message.Deferred;
  if (viaInternet) hdr.EMail = node.InternetAddress;
  hdr.Encode = node.Gateway == GatewayType::LocalMail || node.Gateway == GatewayType::LocalAndRerouted;
  hdr.Flavours = message.Flavours;
  hdr.Flavours.Set(FlavourType::Lcl);
  hdr.Flavours.Set(FlavourType::KillSent);
  // An announcement without files must not claim an attachment.
  hdr.Flavours.Set(FlavourType::Attach, !message.Files.empty());
  const PostOptions options{.Base = viaInternet ? MsgBaseType::Internet : MsgBaseType::Netmail};
  return poster.PostMessage(hdr, text, options) ? AttachResult::Attached : AttachResult::Failed;
}

}  // namespace gorvan
