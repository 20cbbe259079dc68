// The report of a file request, to the requester and as a copy to the operator, from a report template.
#include "config/config.h"
#include "msgbase/poster.h"
#include "outbound/echomail/tosser.h"
#include "reports/templates/template_writer.h"
#include "robots/freq/file_request.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

std::string_view ReasonText(const FreqItem& item) {
  if (item.SizeLimit) return "File exceeds size limit";
  if (item.PasswordError) return "Password error";
  if (item.NumberLimit) return "File exceeds number of files limit";
  if (item.TimeLimit) return "Download time exceeds time limit";
  return "File not found";
}

}  // namespace

PacketRecord FileRequest::InitReportHeader(bool toRequester) {
  const GORVANcfg& setup = config_.Setup();
  PacketRecord header;
  if (toRequester) {
    header = InitPacketRecord(setup.Aka(requester_.AkaIndex), session_.Requester, "File request report", session_.SysOp,
                              setup.SysOpName);
    header.Target = reportPacket_;
    header.EMail = session_.EMail;
  } else {
    header = InitPacketRecord(
        setup.MainAddress(), setup.MainAddress(),
        Concat("CC of file request report to ", session_.SysOp, ", ", AddressToStr(session_.Requester)),
        setup.SysOpName, Concat(ProgramName, ProgramNameSuffix));
    // Nothing picks up a packet for this system in the outbound.
    header.Target = services_.Mail.MakeUniquePktName(InboundForOwnPackets(config_));
  }
  header.Flavours = services_.Mail.DefaultNetmailFlavours();
  header.Flavours.Set(FlavourType::Pvt);
  header.Flavours.Set(FlavourType::Lcl);
  if (requester_.Node.NodeFound()) header.PktPassword = requester_.Node.PktPassword.View();
  return header;
}

void FileRequest::WriteRequestReport(std::string_view templateName, bool toRequester, bool extra) {
  if (config_.Setup().FileRequest.ReportTemplate.empty()) return;
  // A mailer session's report can only travel in the packet that the response list names.
  if (toRequester && !session_.Internet && reportPacket_.empty()) {
    log_.WriteLog(0, LogSet::Main, '?',
                  "Unable to create file request report: the mailer's list of files to send names no packet");
    return;
  }
  const PacketRecord header = InitReportHeader(toRequester);
  const MsgBaseType base = toRequester && !session_.EMail.empty() ? MsgBaseType::Internet : MsgBaseType::Pkt;

  MessageText text = services_.Mail.OpenMsgText();
  TemplateEngine engine(config_, log_.GetClock());
  if (!WriteReportText(engine, templateName, header, text)) return;

  const std::string logText = Concat("  ", extra ? "[Magic] " : "", "Writing", toRequester ? "" : " CC of",
                                     extra ? " extra" : "", " file request report for ", header.ToName.View());
  // A template that asks for no message gets none.
  const bool posted = engine.NoMsgOutput() || services_.Mail.PostMessage(header, text, {.Base = base, .Origin = 1});
  if (posted) {
    log_.WriteLog(0, LogSet::Main, '$', logText);
  } else {
    // Why has been logged where it failed.
    log_.WriteLog(0, LogSet::Main, '?',
                  Concat("Unable to create file request report for ", header.ToName.View(),
                         base == MsgBaseType::Pkt ? Concat(" in ", reportPacket_) : std::string()));
  }
}

bool FileRequest::WriteReportText(TemplateEngine& engine, std::string_view templateName, const PacketRecord& header,
                                  MessageText& text) {
  const TemplateHeader about{requester_.AkaIndex, session_.Requester, header.ToName.Str(), header.FromName.Str(),
                             header.Subject.Str()};
  if (const TemplateResult result = engine.OpenTemplate(templateName, about); result != TemplateResult::Opened) {
    log_.WriteLog(0, LogSet::Main, '!', Concat(TemplateErrorText(result), ": ", templateName));
    return false;
  }
  engine.SetTemplateVar("RPFLIMIT", IntStr(fileLimit_));
  engine.SetTemplateVar("RPSLIMIT", IntStr(sizeLimit_));
  engine.SetTemplateVar("RPTLIMIT", RealStr(timeLimit_));
  engine.SetTemplateVar("REMOTEMAILER", session_.RemoteMailer);
  engine.SetTemplateVar("REMOTESERIAL", session_.RemoteSerial);
  engine.SetTemplateVar("REMOTEVERSION", session_.RemoteVersion);
  engine.SetTemplateVar("SESSIONTYPE", session_.SessionType);
  engine.SetTemplateVar("CONNECTSPEED", session_.SpeedText);
  engine.SetTemplateVar("FREQFROMAKA", AddressToStr(session_.Requester));
  engine.SetTemplateVar("FREQFROM", session_.SysOp);

  const auto load = [&](std::size_t index) { engine.Context().CurrentFile = LoadSentRecord(index); };
  if (SentCount() > 0) load(0);
  std::vector<const FreqItem*> failures;
  for (const FreqItem& item : items_) {
    if (!item.Found) failures.push_back(&item);
  }
  TemplateWriter writer(engine, text);
  while (const std::optional<BlockKind> block = writer.WriteUntilBlock()) {
    if (block == BlockKind::Area || block == BlockKind::File) {
      writer.WriteFiles(SentCount(), load);
    } else if (block == BlockKind::Request) {
      writer.WriteBlock(failures.size(), [&](std::size_t index) {
        ToBeRepRec& current = engine.Context().CurrentFile;
        current = {};
        current.FileName = failures[index]->Name;
        current.FileDesc = ReasonText(*failures[index]);
      });
    } else {
      break;
    }
  }
  engine.CloseTemplate();
  return true;
}

}  // namespace gorvan
