/*
 * Posts the queued new files as messages, one series for each target of each report. The index of
 * the queue is loaded and sorted by group; each report then picks the places of its own groups,
 * and for its message area and each of its links the entries are read, filled into the template
 * and posted. The queue is erased last, because every target reads its entries from it afresh.
 */
#include "reports/newfiles/report_poster.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_set>

#include "config/config.h"
#include "config/keyed/gvn_reports.h"
#include "msgbase/poster.h"
#include "reports/msg_routing.h"
#include "reports/newfiles/report_queue.h"
#include "reports/templates/template_writer.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::int32_t kReportLogLevel = 4096;
constexpr std::size_t kFilesPerMessage = 1000;

// One message's files, by area and name.
class ReportEntries {
 public:
  // Sorts positions instead of records: with areas B, A and A and names X, Z and Y, order_ becomes
  // 2, 1, 0, and index 0 gives file Y of area A.
  explicit ReportEntries(std::vector<ToBeRepRec> entries) : entries_(std::move(entries)), order_(entries_.size()) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return Key(a) < Key(b); });
  }

  std::size_t Count() const { return entries_.size(); }
  const ToBeRepRec& operator[](std::size_t index) const { return entries_[order_[index]]; }

 private:
  std::pair<std::string_view, std::string_view> Key(std::size_t index) const {
    return {entries_[index].FileEcho, entries_[index].FileName};
  }

  // Has to stay ahead of order_, whose size the constructor takes from it.
  std::vector<ToBeRepRec> entries_;
  std::vector<std::size_t> order_;
};

// Hands out the queued files of a report, a message's worth at a time and each name once.
class ReportFiles {
 public:
  ReportFiles(const ReportQueue& queue, std::span<const ToBeRepIDX> places) : queue_(queue), places_(places) {}

  // Each call goes on where the last one stopped, and an empty result means that no files are
  // left. 2500 different names give 1000, 1000, 500 and then none.
  ReportEntries LoadReportEntries() {
    std::vector<ToBeRepRec> entries;
    entries.reserve(std::min(places_.size(), kFilesPerMessage));
    for (; !places_.empty() && entries.size() < kFilesPerMessage; places_ = places_.subspan(1)) {
      const auto entry = queue_.ReadEntry(places_.front());
      // An entry that cannot be read, or whose name an earlier one had, uses up its place but no
      // room in the message. names_ lasts for all messages of the target, so a name is not
      // repeated in a later one either, even from another area.
      if (entry && names_.insert(entry->FileName.Str()).second) entries.push_back(*entry);
    }
    return ReportEntries(std::move(entries));
  }

 private:
  const ReportQueue& queue_;
  std::span<const ToBeRepIDX> places_;
  std::unordered_set<std::string> names_;
};

// Where a report goes: its message area, or one of its systems.
struct ReportTarget {
  PacketRecord Header;
  int Aka = 0;
  // What the template shows as the message's address.
  netaddress Address;
  bool IsEcho = false;
};

bool HasEchoTarget(const GroupMgrRec& report) {
  if (report.BaseType == MsgBaseType::WildCat) return report.Board != 0;
  // Goes by the order of MsgBaseType: kinds after WildCat pass without a check of their fields.
  return report.BaseType > MsgBaseType::WildCat ||
         MsgBaseTargetValid(report.BaseType, report.EchoTag, report.BasePath, report.Board);
}

std::string EchoTargetText(const GroupMgrRec& report) {
  switch (report.BaseType) {
    case MsgBaseType::Hudson:
      return Concat("HMB board : ", report.Board);
    case MsgBaseType::Pkt:
      return Concat("EchoTag : ", report.EchoTag);
    case MsgBaseType::Msg:
      return Concat("*.MSG path : ", report.BasePath);
    case MsgBaseType::EzyCom:
      return Concat("EzyCom board : ", report.Board);
    case MsgBaseType::Squish:
      return Concat("Squish base : ", report.BasePath, ".SQD");
    case MsgBaseType::Jam:
      return Concat("JAM base : ", report.BasePath);
    case MsgBaseType::PCBoard:
      return Concat("PCBoard base : ", report.BasePath);
    case MsgBaseType::GoldBase:
      return Concat("GoldBase board : ", report.Board);
    case MsgBaseType::Internet:
      return Concat("Internet : ", report.BasePath);
    default:
      return {};
  }
}

// The link's own status comes before that of the node.
FlavourTypeSet LinkFlavours(const ExportEntry& link, const StoredNode& node) {
  // StatusNone on the link sets aside the node's status altogether.
  FlavourTypeSet flavours = NetmailFlavours(link.Has(LinkFlag::StatusNone) ? SendStatus::None : node.MailStatus);
  // Only Hold and Crash are replaced here; Direct stays as the status gave it. With a node on
  // Crash and a link on StatusHold, Crash is cleared and Hold set. For an unknown node both are
  // cleared unless the link asks for them.
  if (link.Has(LinkFlag::StatusHold) || link.Has(LinkFlag::StatusCrash) || !node.NodeFound()) {
    flavours.Set(FlavourType::Hold, link.Has(LinkFlag::StatusHold));
    // Hold wins when the link has both.
    flavours.Set(FlavourType::Crash, link.Has(LinkFlag::StatusCrash) && !link.Has(LinkFlag::StatusHold));
  }
  return flavours;
}

class Announcer {
 public:
  Announcer(Config& config, Poster& poster, Log& log, RunCounters& counters, const ReportQueue& queue)
      : config_(config),
        poster_(poster),
        log_(log),
        counters_(counters),
        queue_(queue),
        engine_(config, log.GetClock()) {}

  // `places` is a copy, because each report strikes out the groups that it does not take.
  void Announce(const GroupMgrRec& report, std::vector<ToBeRepIDX> places) {
    std::erase_if(places, [&](const ToBeRepIDX& place) { return !report.Groups.Has(place.Group); });
    if (places.empty() || report.Template.empty()) return;
    if (HasEchoTarget(report)) WriteNewFileReport(report, EchoTarget(report), places);
    for (const ExportEntry& link : report.Links.Entries) {
      // A zone of 0 marks an entry without an address.
      if (link.Address.Zone != 0) WriteNewFileReport(report, NetmailTarget(report, link), places);
    }
  }

 private:
  ReportTarget EchoTarget(const GroupMgrRec& report) {
    const netaddress& own = config_.Setup().Aka(report.AkaIndex);
    PacketRecord hdr = InitPacketRecord(own, own, report.Subject, report.ToName, report.FromName);
    RouteToArea(hdr, report.Area(), config_);
    hdr.Flavours.Set(FlavourType::Lcl);
    // The header carries the AKA chosen for the report, while the template is shown the main
    // address.
    return {hdr, report.AkaIndex, config_.Setup().MainAddress(), true};
  }

  ReportTarget NetmailTarget(const GroupMgrRec& report, const ExportEntry& link) {
    const StoredNode node = config_.FindNode(link.Address);
    // An unknown node has no AKA of its own to prefer, so the choice is left to the link's
    // address.
    const int aka = config_.AkaForAddress(link.Address, node.NodeFound() ? node.UseAka : kNoPreferredAka);
    PacketRecord hdr = InitPacketRecord(config_.Setup().Aka(aka), link.Address, report.Subject,
                                        node.NodeFound() ? node.SysOp.View() : "SysOp", report.FromName);
    RouteToNode(hdr, node);
    // Replaces the flavours of the new header, where EchoTarget only adds Lcl to them.
    hdr.Flavours = poster_.WithDefaultNetmailFlavours(LinkFlavours(link, node));
    return {hdr, aka, link.Address, false};
  }

  void WriteNewFileReport(const GroupMgrRec& report, const ReportTarget& target, std::span<const ToBeRepIDX> places) {
    const PacketRecord& hdr = target.Header;
    const TemplateHeader shown{target.Aka, target.Address, hdr.ToName.Str(), hdr.FromName.Str(), hdr.Subject.Str()};
    // A template that does not open costs this target its report; the other targets are still
    // tried.
    if (const auto result = engine_.OpenTemplate(report.Template, shown); result != TemplateResult::Opened) {
      return log_.WriteLog(kReportLogLevel, LogSet::Main, '?',
                           Concat(TemplateErrorText(result), ": ", report.Template));
    }
    // Made anew for each target, so that every one gets the full set of files.
    ReportFiles files(queue_, places);
    for (auto entries = files.LoadReportEntries(); entries.Count() > 0; entries = files.LoadReportEntries()) {
      // Every message runs through the template from its start, and so is complete in itself.
      engine_.RestartTemplate(shown);
      Post(report, target, WriteReportText(entries));
    }
    engine_.CloseTemplate();
  }

  MessageText WriteReportText(const ReportEntries& entries) {
    MessageText text = poster_.OpenMsgText();
    TemplateWriter writer(engine_, text);
    // The first block uses them all up.
    for (std::size_t count = entries.Count();; count = 0) {
      // Writes the template's plain text up to the next block. An Area or File block is then
      // filled with the files; any other result ends the message.
      const auto block = writer.WriteUntilBlock();
      if (block != BlockKind::Area && block != BlockKind::File) return text;
      // The index counts in sorted order, since the operator of ReportEntries maps it to the
      // record.
      writer.WriteFiles(count, [&](std::size_t index) { engine_.Context().CurrentFile = entries[index]; });
    }
  }

  void Post(const GroupMgrRec& report, const ReportTarget& target, const MessageText& text) {
    const PostOptions options{target.IsEcho, target.IsEcho ? report.BaseType : MsgBaseType::Netmail, true,
                              report.Origin};
    // A text that asks for no message is done with, but it is no report for the exit code to tell of.
    const bool posted = engine_.NoMsgOutput() || poster_.PostMessage(target.Header, text, options);
    // `posted` is also true when the template asked for no message, hence the second test.
    if (posted && !engine_.NoMsgOutput()) ++counters_.ReportsPosted;
    log_.WriteLog(kReportLogLevel, LogSet::Main, '$',
                  (posted ? "New file report, " : "Unable to write new file report, ") + TargetText(report, target));
  }

  std::string TargetText(const GroupMgrRec& report, const ReportTarget& target) const {
    // Has to come first: no message was posted in this case, so LastMsgName would not be about
    // this report.
    if (engine_.NoMsgOutput()) return "<no message output>";
    if (target.IsEcho) return EchoTargetText(report);
    return Concat("Netmail folder to ", AddressToStr(target.Address), " (", poster_.LastMsgName(), ')');
  }

  Config& config_;
  Poster& poster_;
  Log& log_;
  RunCounters& counters_;
  const ReportQueue& queue_;
  TemplateEngine engine_;
};

}  // namespace

void AnnounceNewFiles(Config& config, Poster& poster, Log& log, RunCounters& counters) {
  ReportQueue queue(config, log);
  std::vector<ToBeRepIDX> places = queue.LoadToBeRepIndex();
  // Leaving here keeps the queue: without a report file the entries wait for a later run.
  if (places.empty() || !TReportFile().Open(config.SystemDir())) return;
  // Stable, so that entries of one group stay in the order of the index. That order decides which
  // files share a message and which of two equal names is kept; ReportEntries sorts only within a
  // message.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.Group < b.Group; });

  Announcer announcer(config, poster, log, counters, queue);
  for (const GroupMgrRec& report : config.LoadReportTable()) announcer.Announce(report, places);
  std::ignore = queue.EraseToBeRep();
}

}  // namespace gorvan
