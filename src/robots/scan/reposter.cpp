#include "robots/scan/reposter.h"

#include "config/config.h"
#include "msgbase/fts_date.h"
#include "msgbase/kludge_lines.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::int32_t kAttachLevel = 2;

// Hold, Local and KillSent speak to this system's mailer only, and are not passed on.
PacketRecord HeaderOf(const ScannedMessage& message) {
  const NetMail& stored = message.Stored.Header;
  PacketRecord hdr = InitPacketRecord(message.Orig, message.Dest, TrimmedView(stored.Subject),
                                      TrimmedView(stored.ToName), TrimmedView(stored.FromName));
  hdr.Flavours.Set(FlavourType::Pvt, message.Has(MsgAttribute::Private));
  hdr.Flavours.Set(FlavourType::Crash, message.Has(MsgAttribute::Crash));
  hdr.Flavours.Set(FlavourType::Attach, message.Has(MsgAttribute::FileAttached));
  hdr.DateWritten = ParseFtsDate(stored.DateTime).value_or(0);
  return hdr;
}

// Without a list the internet writer would believe the subject.
void NameFilesForInternet(PacketRecord& hdr, const std::vector<Attachment>& files) {
  for (const Attachment& file : files) hdr.AttachedFiles.push_back(file.File.Text());
  hdr.Flavours.Set(FlavourType::Attach, !files.empty());
}

// The files lie beside the mail, so the subject names them without their directories.
void RewriteAttachSubject(PacketRecord& hdr, const ScannedMessage& message) {
  std::vector<std::string_view> names = message.AttachedNames();
  for (std::string_view& name : names) name = LastComponent(name);
  if (!names.empty()) hdr.Subject = Join(names, " ");
}

// Here a FLAGS line counts wherever it stands.
AfterSending AfterMailerSending(const ScannedMessage& message) {
  std::string flags;
  for (const Kludge& kludge : ReadKludges(message.Stored.Text)) {
    if (kludge.Name == "FLAGS") flags += Concat(kludge.Value, ' ');
  }
  return AfterSendingOfFlags(flags);
}

FlavourType FlowFlavour(const ScannedMessage& message) {
  if (message.Has(MsgAttribute::Crash)) return FlavourType::Crash;
  return message.Has(MsgAttribute::Hold) ? FlavourType::Hold : FlavourType::Normal;
}

}  // namespace

bool Reposter::ToInternet(const ScannedMessage& message, Addressee addressee) {
  PacketRecord hdr = HeaderOf(message);
  hdr.EMail = addressee == Addressee::Node ? message.Node.InternetAddress.View() : hdr.ToName.View();
  hdr.Encode = addressee == Addressee::Node && IsGatewayForRerouted(message.Node);
  const std::vector<Attachment> files = message.AttachedFiles(upkeep_.Places);
  NameFilesForInternet(hdr, files);

  if (!RepostNetmail(message, hdr, {.Base = MsgBaseType::Internet, .Origin = kTextAsItIs})) return false;
  for (const Attachment& file : files) FinishSending(file, upkeep_.Logs);
  return true;
}

bool Reposter::ToHoldingDir(const ScannedMessage& message) {
  Diverter& diverter = upkeep_.Detour;
  std::vector<Attachment> files = message.AttachedFiles(upkeep_.Places);
  std::erase_if(files, [&](const Attachment& file) { return diverter.IsInHoldingDir(message.Node, file.File); });
  for (const Attachment& file : files) {
    if (!diverter.PutInHoldingDir(message.Node, file)) return false;
  }

  PacketRecord hdr = HeaderOf(message);
  RewriteAttachSubject(hdr, message);
  if (!AddToPacket(message, hdr, message.Node)) return false;
  for (const Attachment& file : files) FinishSending(file, upkeep_.Logs);
  return true;
}

bool Reposter::ToPackVia(const ScannedMessage& message, const netaddress& via) {
  return AddToPacket(message, HeaderOf(message), config_.FindNode(via));
}

// The files go first: when they cannot be attached, the next run must not pack the message a second time.
bool Reposter::ToOutbound(const ScannedMessage& message) {
  return AttachToFlowFile(message) && AddToPacket(message, HeaderOf(message), message.Node);
}

bool Reposter::ToArea(const ScannedMessage& message, const MsgAreaRec& area, FlavourTypeSet more) {
  PacketRecord hdr = HeaderOf(message);
  hdr.Flavours = FlavourTypeSet::FromWord(hdr.Flavours.ToWord() | more.ToWord());
  hdr.Board = area.Board;
  hdr.AreaTag = area.BaseName.View();
  // A copy is for this station's own bases: in the destination's packet it would leave as echomail.
  if (area.BaseType == MsgBaseType::Pkt)
    return AddToPacket(message, hdr, config_.FindNode(config_.Setup().PointAddress));

  if (area.BaseType == MsgBaseType::Internet) {
    hdr.EMail = area.BasePath.View();
    NameFilesForInternet(hdr, message.AttachedFiles(upkeep_.Places));
  } else {
    hdr.Target = config_.HostPath(area.BasePath);
  }
  return RepostNetmail(message, hdr, {.Echo = true, .Base = area.BaseType, .Origin = kTextAsItIs});
}

bool Reposter::RepostNetmail(const ScannedMessage& message, const PacketRecord& hdr, const PostOptions& options) {
  return poster_.PostMessage(hdr, TextOf(message), options);
}

// The packet is the one that takes the receiver's echomail, and whoever begins it writes the header that the receiver
// checks. The message's own addresses go into its packed head.
bool Reposter::AddToPacket(const ScannedMessage& message, PacketRecord hdr, const StoredNode& receiver) {
  const std::string& directory = upkeep_.Places.OutboundMail();
  if (directory.empty()) return Failed(message, "there is no outbound directory");
  hdr.PktHead = {message.Orig.Net, message.Orig.Node, message.Dest.Net, message.Dest.Node};
  hdr.Orig = config_.Setup().Aka(config_.AkaForAddress(receiver.Address, receiver.UseAka));
  hdr.Dest = receiver.Address;
  hdr.PktPassword = receiver.PktPassword;
  hdr.UseCfgPoint = false;
  hdr.Target = Concat(directory, HexLong(config_.AddressKey(receiver.Address)), ".QQQ");
  return poster_.WriteMsgToPacket(hdr, TextOf(message), MakeTidKludge());
}

bool Reposter::AttachToFlowFile(const ScannedMessage& message) {
  std::vector<Attachment> files;
  for (const std::string_view name : message.AttachedNames()) {
    files.push_back({upkeep_.Places.Locate(name), AfterMailerSending(message)});
  }
  if (files.empty()) return true;
  if (!upkeep_.Mailer.FlowFileAttach(message.Dest, files, {FlowFlavour(message)})) {
    return Failed(message, "its files cannot be attached");
  }
  for (const Attachment& file : files) {
    upkeep_.Logs.WriteLog(kAttachLevel, LogSet::Main, '$',
                          Concat("Attachment for ", AddressToStr(message.Dest), " (", file.File.Name(), ')'));
  }
  return true;
}

MessageText Reposter::TextOf(const ScannedMessage& message) const {
  MessageText text = poster_.OpenMsgText();
  text.WriteMsgText(message.Stored.Text);
  return text;
}

bool Reposter::Failed(const ScannedMessage& message, std::string_view why) const {
  upkeep_.Logs.WriteLog(0, LogSet::Main, '?', Concat("Msg (", message.FileName, ") stays: ", why));
  return false;
}

}  // namespace gorvan
