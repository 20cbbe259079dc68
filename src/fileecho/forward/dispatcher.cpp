#include "fileecho/forward/dispatcher.h"

#include "fileecho/forward/accounts.h"
#include "outbound/delivery.h"
#include "outbound/mailers/flow_names.h"
#include "reports/templates/template_writer.h"
#include "shared/text/concat.h"

namespace gorvan::forward {
namespace {

// The longest that two paths can be together and share a subject.
constexpr std::size_t kSharedSubjectRoom = decltype(PacketRecord::Subject)::kCapacity - 1;

// What log lines call the mailer's format.
std::string_view FormatName(MailerModeType mode) {
  switch (mode) {
    case MailerModeType::DBridgeMode:
      return "queue file";
    case MailerModeType::TMailMode:
      return "filebox";
    case MailerModeType::FrontDoorSTQ:
      return "STQ";
    default:
      return "flo file";
  }
}

// The file stays for the other systems; the TIC is this one's alone.
std::vector<Attachment> AttachmentsOf(const Parcel& parcel) {
  std::vector<Attachment> files;
  files.reserve(2);
  if (parcel.HasFile()) files.push_back({parcel.File, AfterSending::Keep});
  if (parcel.HasTic()) files.push_back({parcel.Tic, AfterSending::Delete});
  return files;
}

}  // namespace

Dispatcher::Dispatcher(Config& config, Log& log, Poster& poster, Outbound& outbound)
    : setup_(config.Setup()), log_(log), poster_(poster), outbound_(outbound), engine_(config, log.GetClock()) {}

Dispatched Dispatcher::AttachFileForNode(const Destination& to, const Parcel& parcel, Attaching how) {
  const bool viaInternet = SendsFilesViaInternet(to.Node);
  const Handed handed = viaInternet ? Handed{parcel} : HandToMailer(to, parcel, how);
  const Parcel& left = handed.Left;
  const bool handedOver = parcel.HasFile() ? !left.HasFile() : parcel.HasTic() && !left.HasTic();
  if (how == Attaching::Logged && handedOver) LogUpdate(to, parcel, handed.Into);
  if (!left.HasFile() && !left.HasTic()) {
    if (to.Announce && parcel.HasFile()) SendAnnouncement(to);
    return {};
  }
  // A mailer of flow files sends no file-attach netmail, and one with a queue of its own would then send the file
  // twice, when the lines that failed were written after all; so what its list has not taken waits for the next run.
  if (!viaInternet && (outbound_.UsesFlowFiles() || (handed.Refused && outbound_.HasQueueOfItsOwn()))) {
    return {AttachResult::Failed};
  }
  const AttachResult result = AttachByNetmail(to, left, how);
  if (result != AttachResult::Attached || how != Attaching::Deferred) return {result};
  return {result, poster_.LastMsgNumber()};
}

Dispatcher::Handed Dispatcher::HandToMailer(const Destination& to, const Parcel& parcel, Attaching how) {
  if (outbound_.UsesFlowFiles()) return ToFlowFile(to, parcel);
  switch (setup_.MailerMode) {
    case MailerModeType::DBridgeMode:
      return ToDBridgeQueue(to, parcel);
    case MailerModeType::TMailMode:
      return ToFileBox(to, parcel);
    case MailerModeType::FrontDoorSTQ:
      return how == Attaching::Deferred ? Handed{} : ToFileQueue(to, parcel);
    default:
      return {parcel};
  }
}

Dispatcher::Handed Dispatcher::ToFlowFile(const Destination& to, const Parcel& parcel) {
  std::optional<std::string> into = outbound_.FlowFileAttach(to.Node.Address, AttachmentsOf(parcel), to.Flavour);
  return into ? Handed{.Into = std::move(*into)} : Handed{parcel, true};
}

// A queue that is not there, or a name that it cannot hold, is left to the netmail.
Dispatcher::Handed Dispatcher::Queued(const Parcel& parcel, const IoResult& queued) {
  if (queued) return {};
  return {parcel, !queued.IsMissing()};
}

Dispatcher::Handed Dispatcher::ToDBridgeQueue(const Destination& to, const Parcel& parcel) {
  return Queued(parcel, outbound_.AddDBridgeQueueEntry(to.Node.Address, AttachmentsOf(parcel), to.Flavour));
}

// A TIC goes into a box, or FrontDoor's queue, only behind its file.
Dispatcher::Handed Dispatcher::ToFileBox(const Destination& to, const Parcel& parcel) {
  if (!parcel.HasFile() || outbound_.Directory().empty()) return {parcel};
  const netaddress& address = to.Node.Address;
  const bool boxed = parcel.HasTic() ? outbound_.FileBoxAttach(address, parcel.File, parcel.Tic, to.Flavour)
                                     : outbound_.FileBoxAttach(address, parcel.File, to.Flavour, Transfer::Copy);
  if (boxed) return {};
  Note('!',
       Concat("Msg  Unable to add file to filebox for ", to.Name(), " (", outbound_.FileBox(address, to.Flavour), ')'));
  return {parcel, true};
}

// Why it failed has been logged with the queue.
Dispatcher::Handed Dispatcher::ToFileQueue(const Destination& to, const Parcel& parcel) {
  if (!parcel.HasFile()) return {parcel};
  const IoResult queued = outbound_.StqAddEntry(to.Node.Address, AttachmentsOf(parcel), to.Flavour);
  if (!queued) Note('!', "Msg  Unable to add file to STQ for " + to.Name());
  return Queued(parcel, queued);
}

// Lines that wait in a pending flow file, while the mailer is busy with the system, are said to. A file that goes
// without its TIC, whose TIC is in a package, is named itself.
void Dispatcher::LogUpdate(const Destination& to, const Parcel& parcel, std::string_view into) {
  const Path& named = parcel.HasTic() ? parcel.Tic : parcel.File;
  const bool pending = SystemFiles::IsPendingFlowName(into);
  Note('$', Concat("Msg  Updating ", pending ? Concat("pending flo file ", into) : FormatName(setup_.MailerMode),
                   " for ", to.Name(), " (", named.Name(), ")", to.Note));
}

AttachResult Dispatcher::AttachByNetmail(const Destination& to, const Parcel& parcel, Attaching how) {
  if (parcel.HasFile() && parcel.HasTic() &&
      parcel.File.Text().size() + parcel.Tic.Text().size() > kSharedSubjectRoom) {
    return AttachByTwoNetmails(to, parcel, how);
  }
  const AttachResult result = SendWithText(to, MessageFor(to, parcel, how));
  if (result == AttachResult::Attached && how == Attaching::Logged) {
    Note('$', Concat("Msg  Echoing to ", to.Name(), " (", poster_.LastMsgName(), ", ",
                     parcel.HasTic() ? parcel.Tic.Name() : "<no TIC file>", ')', to.Note));
  }
  return result;
}

// Without its file, a TIC would only be refused at the other end, and so would the file without its TIC: the file's
// message is taken back when the TIC's cannot be written.
AttachResult Dispatcher::AttachByTwoNetmails(const Destination& to, const Parcel& parcel, Attaching how) {
  const AttachResult file = SendWithText(to, MessageFor(to, {.File = parcel.File}, how));
  if (file != AttachResult::Attached) return file;
  const std::vector<Path> fileMessage = poster_.LastNetmailFiles();
  const std::string fileMessageName = poster_.LastMsgName();

  const AttachResult tic = SendFileAttachMsg(poster_, log_, to.Node, MessageFor(to, {.Tic = parcel.Tic}, how));
  if (tic != AttachResult::Attached) {
    (void)poster_.WithdrawNetmail(fileMessage);
    return tic;
  }
  if (how == Attaching::Logged) {
    const std::string echoing = "Msg  Echoing to " + to.Name();
    Note('$', Concat(echoing, " (", fileMessageName, ") [1]", to.Note));
    Note('$', Concat(echoing, " (", poster_.LastMsgName(), ", ", parcel.Tic.Name(), ") [2]"));
  }
  return tic;
}

void Dispatcher::SendAnnouncement(const Destination& to) {
  const FileAttachMsg message = MessageFor(to, {}, Attaching::Logged);
  const std::optional<MessageText> text = WriteTemplateText(to, message);
  if (!text) return;
  if (SendFileAttachMsg(poster_, log_, to.Node, message, *text) == AttachResult::Attached) {
    return Note('$', "Msg  Sending netmail announcement to " + to.Name());
  }
  // The line before says where and why.
  Note('?', Concat("Msg  Unable to send netmail announcement of ", to.Announce->Tic.File, " (",
                   to.Announce->Echo.Tag.View(), ") to ", to.Name()));
}

FileAttachMsg Dispatcher::MessageFor(const Destination& to, const Parcel& parcel, Attaching how) const {
  FileAttachMsg message{.From = setup_.Aka(to.Aka),
                        .Flavours = to.Flavour,
                        .Deferred = how == Attaching::Deferred,
                        .ViaInternet = SendsFilesViaInternet(to.Node)};
  if (parcel.HasFile()) message.Files.push_back(parcel.File.Text());
  if (parcel.HasTic()) message.Files.push_back(parcel.Tic.Text());
  return message;
}

AttachResult Dispatcher::SendWithText(const Destination& to, const FileAttachMsg& message) {
  const std::optional<MessageText> text = to.Announce ? WriteTemplateText(to, message) : std::nullopt;
  return SendFileAttachMsg(poster_, log_, to.Node, message, text.value_or(MessageText()));
}

std::optional<MessageText> Dispatcher::WriteTemplateText(const Destination& to, const FileAttachMsg& message) {
  const Announcement& announcement = *to.Announce;
  MessageText text = poster_.OpenMsgText();
  const TemplateHeader header{to.Aka, setup_.MainAddress(), to.Node.SysOp.Str(), FileAttachSender(), message.Subject()};
  if (const auto result = engine_.OpenTemplate(announcement.Template, header); result != TemplateResult::Opened) {
    log_.WriteLog(kImportLevel, LogSet::Main, '!', Concat(TemplateErrorText(result), ':', announcement.Template));
    return text;
  }
  TemplateContext& context = engine_.Context();
  context.CurrentFile = FileReportRecord(announcement.Tic, announcement.Echo);
  context.Node = to.Node;
  context.FileEcho = announcement.Echo;
  TemplateWriter(engine_, text).WriteAll();
  engine_.CloseTemplate();
  return engine_.NoMsgOutput() ? std::nullopt : std::optional(std::move(text));
}

}  // namespace gorvan::forward
