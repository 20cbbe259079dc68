// The processing program. Its commands combine, so a run is one sequence of steps, each under its condition.

#include <functional>
#include <string>
#include <vector>

#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/process_tics.h"
#include "fileecho/run/command_line.h"
#include "fileecho/run/credit.h"
#include "fileecho/run/run_end.h"
#include "fileecho/run/run_start.h"
#include "fileecho/run/usage.h"
#include "msgbase/bases/message_bases.h"
#include "msgbase/internet/internet_mail.h"
#include "msgbase/poster.h"
#include "outbound/echomail/arcmail.h"
#include "outbound/echomail/packer.h"
#include "reports/newfiles/report_poster.h"
#include "reports/notify/notifier.h"
#include "robots/areamgr/areamgr.h"
#include "robots/filefind/filefind.h"
#include "robots/freq/internet_request.h"
#include "robots/freq/rp_command.h"
#include "robots/maintenance/received_files.h"
#include "robots/scan/netmail_scan.h"
#include "shared/environment.h"
#include "shared/fatal_error.h"
#include "shared/identity.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// How long Rp, whose caller is on the line, waits for another run to end.
constexpr int kRpPatienceSeconds = 30;

// The objects that the commands share, and the commands in their order.
class Run {
 public:
  Run(const CommandLine& line, Config& config, Log& log, RunCounters& counters)
      : line_(line), config_(config), log_(log), counters_(counters) {
    poster_.DefaultNetmailFlavours() =
        FlavourTypeSet::FromWord(poster_.DefaultNetmailFlavours().ToWord() | line.NetmailFlavours.ToWord());
    RegisterMessageBases(poster_, config, log);
    config.CheckRecordFiles();
    config.FileAreas();
    forwarder_.LoadTicArchives();
    internet_.SetRequestProcessor(std::bind_front(&ProcessInternetFileRequest, std::cref(fileRequests_)));
  }

  void CarryOutCommands() {
    const bool handlesMail = line_.CmdFile || line_.CmdMgr || line_.CmdScan || line_.CmdEcho;
    // Internet mail and echomail come in first, so that the netmail among them reaches the robots.
    if (handlesMail) ExchangeInternetMail();
    if (line_.CmdEcho) arcMail_.TossEchomail();
    if (line_.CmdFileFind) {
      fileFind_.emplace(FileFindServices{config_, log_, counters_, poster_, lists_});
      fileFind_->ScanMessageBases();
    }
    // The netmail scan precedes File: it empties the list of pending files and loads the pre-releases. FileFind needs
    // it for the packets that the mailer has attached to netmail for this system.
    if (handlesMail || PacketScanOfFileFind()) ScanNetmail();
    if (fileFind_) AnswerFileFind();
    if (line_.CmdFile) {
      ProcessTics({config_, log_, counters_, line_, poster_, lists_, forwarder_});
      MoveOrphanedInboundFiles(config_, log_);
    }
    if (line_.CmdFakeMgr) areaMgr_.ProcessFakeRequest(line_.Arguments, RobotKind::MsgAreas);
    if (line_.CmdFakeZiv) areaMgr_.ProcessFakeRequest(line_.Arguments, RobotKind::FileEchoes);
    if (line_.CmdReRequest) areaMgr_.ReRequest();
    if (line_.CmdReLink) areaMgr_.ReLink();
    if (line_.CmdCredit) UpdateCredits(line_.CreditMask, line_.CreditAmount, config_, log_, counters_);
    if (line_.CmdNotify) SendNotifyMessages();
    if (line_.CmdAnnounce) AnnounceNewFiles(config_, poster_, log_, counters_);
    if (line_.CmdRp) RpCommand(fileRequests_, RpWords(line_.Arguments));
    // Packing comes last, since any of the commands may have added to a package or written a packet.
    if (line_.HasStationCommand()) {
      forwarder_.PackOutboundFiles();
      packer_.PackOutbound();
    }
  }

 private:
  void ExchangeInternetMail() {
    if (config_.Setup().Internet.OwnAddress.empty()) return;
    internet_.ScanIncomingMail();
    internet_.ProcessInternetSpool(config_.SystemDir(), config_.HostDirectory(config_.Setup().InboundPath));
    internet_.PurgeInternetSpool(config_.SystemDir());
    internet_.ProcessInternetLog();
  }

  void ScanNetmail() {
    const ScanReceivers receivers{.ProcessAreaMgrMessage = std::bind_front(&AreaMgr::ProcessAreaMgrMessage, &areaMgr_),
                                  .ScanPacketForFileFind = PacketScanOfFileFind(),
                                  .SendFileToNode = std::bind_front(&InternetMail::SendFileToNode, &internet_)};
    gorvan::ScanNetmail(config_, log_, counters_, poster_, outbound_, line_, receivers);
  }

  // Empty unless FileFind takes requests from packets in this run: then nothing else may touch them.
  Outbound::PacketScan PacketScanOfFileFind() {
    if (!fileFind_ || !fileFind_->ScansPackets()) return {};
    return std::bind_front(&FileFind::ScanPacket, &*fileFind_);
  }

  void AnswerFileFind() {
    // Only the flow-file mailers keep flow files; in another mailer's directory such a name is nobody's queue.
    const Outbound::PacketScan scan = PacketScanOfFileFind();
    if (scan && outbound_.UsesFlowFiles()) outbound_.ScanOwnFlowFiles(scan);
    fileFind_->ProcessRequests();
  }

  void SendNotifyMessages() {
    const NotifyOptions options{line_.NotifyMask, line_.NotifyTemplate, line_.CmdBill, line_.NotifyGroups};
    Notifier(config_, poster_, log_, counters_, options).SendNotifyMessages();
  }

  const CommandLine& line_;
  Config& config_;
  Log& log_;
  RunCounters& counters_;
  Poster poster_{config_, log_, counters_};
  InternetMail internet_{config_, log_, counters_, poster_};
  Outbound outbound_{config_, log_};
  FileLists lists_{config_, log_};
  Forwarder forwarder_{config_, log_, counters_, poster_};
  Archives archives_{config_, log_};
  Tosser tosser_{config_, log_, poster_, line_.DoDupeCheck};
  ArcMail arcMail_{config_, log_, archives_, tosser_};
  Packer packer_{config_, log_, poster_, outbound_, archives_};
  Notifier robotTemplates_{config_, poster_, log_, counters_};
  AreaMgr areaMgr_{{config_, log_, counters_, poster_, robotTemplates_, forwarder_, lists_}};
  const FreqServices fileRequests_{config_, log_, counters_, poster_, robotTemplates_, lists_};
  std::optional<FileFind> fileFind_;
};

// A line that a script gives and that cannot be carried out would otherwise do nothing, unnoticed, every time.
int RefuseCommandLine(std::string_view fault, Log& log) {
  log.WriteLogUnechoed(0, LogSet::Main, '!', fault);
  Console errors = Console::ForErrors();
  errors.WriteLine(fault);
  errors.WriteLine("");
  ShowUsage(errors);
  return kFatalExitCode;
}

std::optional<std::string> RefusalOf(const ParsedCommandLine& parsed, Config& config) {
  if (!parsed.Line) return parsed.Fault;
  const CommandLine& line = *parsed.Line;
  return line.CmdCredit ? CreditRefusal(line.CreditMask, line.CreditAmount, config) : std::nullopt;
}

int Process(const std::vector<std::string>& arguments, Console& console, Log& log, RunCounters& counters) {
  console.ShowBanner();
  const Timer_Obj timer(log.GetClock());
  // Declared first, so that it goes only when the tables have been closed.
  std::optional<BusyFile> busy;
  Config config(FindConfigDir(), log);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (arguments.empty()) {
    ShowUsage(console);
    return 0;
  }

  log.OpenLogFile(config.TranslatedPath(config.Setup().LogFile),
                  Concat(ProgramName, ' ', VersionText(), ' ', BuildStamp()));
  if (const std::optional<std::string> refusal = RefusalOf(parsed, config)) return RefuseCommandLine(*refusal, log);
  const CommandLine& line = *parsed.Line;
  LogCommandLine(line, config.Setup().MainAddress(), log);
  CheckDirectories(config, log);
  busy.emplace(OccupyStation(config, log, line.CmdRp ? kRpPatienceSeconds : 0));

  Run(line, config, log, counters).CarryOutCommands();
  counters.Failures += config.Programs().Failures();
  LogRunStatistics(counters, timer.Elapsed(), log);
  CreateRunFlagFiles(counters, config, log);
  // The exit procedure turns what the counters say into the code.
  return 0;
}

}  // namespace
}  // namespace gorvan

int main(int argc, char** argv) {
  using namespace gorvan;
  Console console;
  SystemClock clock;
  Log log(clock, [&](std::string_view text) { console.WriteLine(text); });
  log.SetProgress([&](std::string_view text) { console.WriteProgress(text); });
  Console errors = Console::ForErrors();
  log.SetSpill([&](std::string_view text) { errors.WriteLine(text); }, Console::OutputIsErrors());
  RunCounters counters;
  const auto run = [&] { return Process({argv + 1, argv + argc}, console, log, counters); };
  return RunCoreExitProc(run, counters, log, console);
}
