/*
 * Writes the text of one message by taking turns with its template: plain text is copied up to the
 * next block, then that block is filled with groups, areas, bill entries or pending requests. Each
 * pass through a block first loads its values into the engine's shared context or variables, from
 * which the template is written. The context must already hold the node when the writer is made.
 * The caller gets back the invoice text and any error from reading the bill file.
 */
#include "reports/notify/notify_text.h"

#include <algorithm>

#include "config/config.h"
#include "config/databases/dbase.h"
#include "reports/notify/bill_file.h"
#include "reports/templates/template_writer.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr int kGroupCount = 256;

// A file echo's total since its statistics began, for one month and rounded up.
std::string AveragePerMonth(int total, const FileMGRrec& echo, const GVDateTime& today) {
  // Without a starting month there is nothing to divide by, so the whole total is shown.
  if (echo.StatYear == 0 || echo.StatMonth == 0) return GroupThousands(total);
  // StatYear has two digits. From 98 to 2001 gives 1 - 98 = -97, and adding 100 makes it 3 years.
  int years = today.Year % 100 - echo.StatYear;
  if (years < 0) years += 100;
  // Both the first and the present month count: from November 98 to February 2001 is 36 + 2 - 11 +
  // 1 = 28 months. A total of 100 then gives 127 / 28, which is 4. A start that lies ahead counts
  // as one month.
  const int months = std::max(years * 12 + today.Month - echo.StatMonth + 1, 1);
  return GroupThousands((total + months - 1) / months);
}

class NotifyTextWriter {
 public:
  NotifyTextWriter(TemplateEngine& engine, MessageText& text, Config& config, const Clock& clock,
                   const GroupArray& groups)
      : engine_(engine),
        writer_(engine, text),
        shown_(engine.Context()),
        node_(shown_.Node.value()),
        config_(config),
        today_(NowDateTime(clock)),
        groups_(groups) {}

  NotifyText Write() {
    for (;;) {
      // Set afresh in each round, so that text after a block of pending requests does not show the
      // last request's tag.
      engine_.SetTemplateVar("PFILEECHO", "null");
      // The invoice gathers the plain text and the bill entries. Copying goes on through a Bill
      // block and stops before any other, so lists of areas stay out of it.
      writer_.CopyTo([this](std::string_view piece) { result_.Invoice += piece; });
      const auto block = writer_.WriteUntilBlock();
      if (block != BlockKind::Bill) writer_.CopyTo(nullptr);
      // Ends with the template, or at a File or Request block, for which there is no data here.
      if (!block || !Feed(*block)) return std::move(result_);
    }
  }

 private:
  bool Feed(BlockKind block) {
    switch (block) {
      case BlockKind::Group:
        WithCallersRecords([&] { WriteGroups(); });
        return true;
      case BlockKind::Area:
        WithCallersRecords([&] { WriteFileEchoes({}); });
        return true;
      case BlockKind::Conference:
        WithCallersRecords([&] { WriteConferences({}); });
        return true;
      case BlockKind::Bill:
        WriteBillEntries();
        return true;
      case BlockKind::Pending:
        WritePendingRequests();
        return true;
      case BlockKind::File:
      case BlockKind::Request:
        break;
    }
    return false;
  }

  // The blocks show each area in turn; what comes after them shows again the file and echo that the caller gave, such
  // as the echo whose file is being forwarded. Only the node, whose credit a bill may change, goes on.
  template <typename Write>
  void WithCallersRecords(const Write& write) {
    TemplateContext callers = shown_;
    write();
    callers.Node = shown_.Node;
    shown_ = callers;
  }

  void WriteGroups() {
    // The count lives outside the lambda, so each call goes on after the group shown last. Groups
    // outside the selection are passed over without a pass through the block.
    int group = -1;
    const auto nextGroup = [&] {
      while (++group < kGroupCount) {
        if (!groups_.Has(group)) continue;
        shown_.CurrentFile.Group = group;
        return true;
      }
      return false;
    };
    writer_.WriteOuterBlock(nextGroup, [&](BlockKind inner) {
      inner == BlockKind::Area ? WriteFileEchoes(group) : WriteConferences(group);
    });
  }

  void WriteFileEchoes(std::optional<std::uint8_t> group) {
    // The walk is kept across passes, and each one takes the next area the node may see. Without a
    // group it covers the areas of all groups.
    FileAreaWalk walk = config_.WalkFileAreas(group);
    writer_.WriteBlock([&] {
      while (const auto echo = config_.NextFileArea(walk)) {
        if (!NodeAreaAccess(echo->Links, echo->Group, echo->Has(EchoOption::ListedForAll))) continue;
        LoadFileEchoEntry(*echo);
        return true;
      }
      return false;
    });
  }

  void WriteConferences(std::optional<std::uint8_t> group) {
    MsgAreaWalk walk = config_.WalkMsgAreas(group);
    writer_.WriteBlock([&] {
      while (const auto area = config_.NextMsgArea(walk)) {
        if (!NodeAreaAccess(area->Links, area->Group, area->Has(MsgAreaOption::ListedForAll))) continue;
        LoadConferenceEntry(*area);
        return true;
      }
      return false;
    });
  }

  void WriteBillEntries() {
    const auto entries = ReadBillEntries(config_, node_.Address);
    if (!entries) {
      // The block still has to be passed over in the template. The error goes back with the text,
      // and keeps FinishBill from settling the bill.
      result_.BillFile = entries.Error();
      return writer_.SkipBlock();
    }
    writer_.WriteBlock(entries->size(), [&](std::size_t index) { shown_.CurrentFile = (*entries)[index]; });
  }

  void WritePendingRequests() {
    // Collected beforehand because WriteBlock is given the number of entries at the start.
    std::vector<UplinkDbaseRec> requests;
    for (auto each = Dbase(config_.SystemDir()).DbaseFindFirst<UplinkDbaseRec>(); each; each.DbaseFindNext()) {
      if (each->Requester == node_.Address) requests.push_back(*each);
    }
    writer_.WriteBlock(requests.size(), [&](std::size_t index) {
      const UplinkDbaseRec& request = requests[index];
      engine_.SetTemplateVar("PFILEECHO", request.Tag);
      engine_.SetTemplateVar("PDESC", request.Description.empty() ? "<Not yet known>" : request.Description.View());
      engine_.SetTemplateVar("PDATE", FormatPackedDateStyle(config_.Setup().DateFormat, request.Time));
    });
  }

  bool NodeAreaAccess(const ExportArray& links, std::uint8_t group, bool listedForAll) const {
    // A group that is not selected hides its areas, even those listed for all. Otherwise a link in
    // either direction is enough.
    return groups_.Has(group) && (listedForAll || LinkStatus(links));
  }

  // Nothing when the node neither receives nor may send.
  std::optional<char> LinkStatus(const ExportArray& links) const {
    // A node without a link gets empty flags and so ends at nothing, like a link with neither
    // right.
    const LinkFlags flags = FindExport(links, node_.Address).value_or(LinkFlags{});
    if (flags.Has(LinkFlag::SendFiles)) return flags.Has(LinkFlag::ReceiveFiles) ? '&' : '+';
    if (flags.Has(LinkFlag::ReceiveFiles)) return '*';
    return std::nullopt;
  }

  char EchoStat(const ExportArray& links, std::uint8_t group) const {
    const bool hasGroup = node_.AuthorizedGroups.Has(group) || config_.Setup().CommonGroups.Has(group);
    // The group matters only without a link: a blank when the node's own or the common groups
    // include it, a dash when they do not.
    return LinkStatus(links).value_or(hasGroup ? ' ' : '-');
  }

  void LoadFileEchoEntry(const FileMGRrec& echo) {
    shown_.FileEcho = echo;
    shown_.CurrentFile.SetEcho(echo);
    shown_.EchoStat = EchoStat(echo.Links, echo.Group);
    shown_.AvgFiles = AveragePerMonth(echo.StatFiles, echo, today_);
    shown_.AvgKB = AveragePerMonth(echo.StatKBytes, echo, today_);
  }

  void LoadConferenceEntry(const EchoMGRrec& area) {
    // Message areas are shown through the same record as file echoes. Only these fields are
    // replaced, and WithCallersRecords puts the caller's values back afterwards.
    ToBeRepRec& entry = shown_.CurrentFile;
    entry.Group = area.Group;
    entry.FileEcho = area.Tag.View();
    entry.EchoDesc = area.Description.View();
    entry.PassThru = area.Has(MsgAreaOption::PassThru);
    shown_.EchoStat = EchoStat(area.Links, area.Group);
  }

  TemplateEngine& engine_;
  TemplateWriter writer_;
  TemplateContext& shown_;
  // Refers into shown_, so the entries, links and groups are those of the node shown, which in
  // remote maintenance is not the one addressed.
  const NodeMGRrec& node_;
  Config& config_;
  GVDateTime today_;
  const GroupArray& groups_;
  NotifyText result_;
};

}  // namespace

NotifyText WriteNotifyText(TemplateEngine& engine, MessageText& text, Config& config, const Clock& clock,
                           const GroupArray& groups) {
  // Each writer serves for one text, as Write moves its result out.
  return NotifyTextWriter(engine, text, config, clock, groups).Write();
}

}  // namespace gorvan
