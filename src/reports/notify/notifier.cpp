/*
 * Writes messages of one kind from a template, posts them and logs each result. A Mailing opens
 * the template once, then builds a header and a text for each node it is given. The command run
 * feeds it the nodes that match the options' pattern, while a single request feeds it one target.
 * All mailings share the notifier's one template engine, so a mailing started inside another
 * closes the outer one's template, which must then be opened again. A bill changes the node's
 * account only after its message has been stored.
 */
#include "reports/notify/notifier.h"

#include <algorithm>
#include <array>
#include <utility>

#include "config/config.h"
#include "msgbase/poster.h"
#include "reports/msg_routing.h"
#include "reports/notify/bill_file.h"
#include "reports/notify/billing.h"
#include "reports/notify/notify_text.h"
#include "shared/identity.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::int32_t kNotifyLogLevel = 32;
constexpr std::int32_t kAreaMgrLogLevel = 16;

// A LogText with LogsAddress set ends where the node's address is to follow. The other kinds name
// the address only when the message could not be stored.
struct KindTexts {
  std::string_view Template;
  std::string_view LogText;
  bool LogsAddress = false;
};

// The values of NotifyKind index this table, so both must keep the same order: Bill is 8 and finds
// BILL. NOTIFY has no log text because LogMessage builds its own.
constexpr std::array<KindTexts, 12> kKinds = {{
    {"NOTIFY"},
    {"QUERY", "%QUERY"},
    {"UNLINKED", "%UNLINKED"},
    {"LIST", "%LIST"},
    {"STATUS", "%STATUS"},
    {"FILEMGR", "%HELP"},
    {"WARNING", "Sending credit low warning to ", true},
    {"STOP", "Sending stop announcement to ", true},
    {"BILL", "Sending bill to ", true},
    {"PAUSE", "%PAUSE"},
    {"RESUME", "%RESUME"},
    {"AREAMGR", "%HELP"},
}};

const KindTexts& TextsOf(NotifyKind kind) { return kKinds.at(static_cast<std::size_t>(kind)); }

// The command line's pattern, completed from the main address. The two are kept apart, as a pattern cannot hold a
// number above 32767.
class Recipients {
 public:
  Recipients(const netaddressspec& pattern, const netaddress& main) : pattern_(pattern), main_(main) {}

  bool AreAll() const { return AddressMatchesSpec(pattern_, main_) == SpecMatch::Everything; }

  // The system that is named when the pattern has no wildcard.
  std::optional<netaddress> Single() const {
    // Parts not given stay those of the main address. If that is zone 1, net 10, node 20, a
    // pattern with only node 5 given names zone 1, net 10, node 5.
    netaddress address = main_;
    for (const auto& part : kParts) {
      const std::int16_t wanted = pattern_.*part.first;
      // This test has to come first, before the value is read as a wildcard or a number.
      if (wanted == netaddressspec::kNotGiven) continue;
      if (wanted < 0) return std::nullopt;
      address.*part.second = static_cast<std::uint16_t>(wanted);
    }
    return address;
  }

  // Parts not given must equal the main address here too, so a pattern means the same whether it
  // names one system or many.
  bool Include(const netaddress& address) const {
    return std::all_of(kParts.begin(), kParts.end(), [&](const auto& part) {
      const std::int16_t wanted = pattern_.*part.first;
      if (wanted == netaddressspec::kNotGiven) return address.*part.second == main_.*part.second;
      return wanted == netaddressspec::kAny || AddressPartMatches(address.*part.second, wanted);
    });
  }

 private:
  static constexpr std::array kParts = {
      std::pair{&netaddressspec::Zone, &netaddress::Zone},
      std::pair{&netaddressspec::Net, &netaddress::Net},
      std::pair{&netaddressspec::Node, &netaddress::Node},
      std::pair{&netaddressspec::Point, &netaddress::Point},
  };

  netaddressspec pattern_;
  netaddress main_;
};

}  // namespace

// The messages of one kind, all written from one opening of its template.
class Notifier::Mailing {
 public:
  Mailing(Notifier& notifier, NotifyRequest request)
      : notifier_(notifier),
        config_(notifier.config_),
        log_(notifier.log_),
        engine_(notifier.engine_),
        billing_(config_, log_),
        request_(std::move(request)) {
    const NotifyOptions& options = notifier.options_;
    // The kind must be settled before the template is chosen. Only Notify turns into Bill, so a
    // stop or warning message sent during a bill run keeps its own kind.
    if (request_.Kind == NotifyKind::Notify && options.BillCommand) request_.Kind = NotifyKind::Bill;
    const bool hasOwnTemplate = request_.Kind == NotifyKind::Notify && !options.NotifyTemplate.empty();
    template_ = CutAtChar(hasOwnTemplate ? options.NotifyTemplate : TextsOf(request_.Kind).Template, '.');
    Open();
  }
  Mailing(const Mailing&) = delete;
  Mailing& operator=(const Mailing&) = delete;
  // Closes the engine's template, whichever mailing opened it; SendInBetween has to allow for
  // that.
  ~Mailing() { engine_.CloseTemplate(); }

  bool IsOpen() const { return isOpen_; }
  bool IsBill() const { return request_.Kind == NotifyKind::Bill; }

  // False when the message could not be stored.
  bool NotifyOneNode(StoredNode node) {
    // The node is a copy, which the billing steps may change. A bill that is not due counts as
    // success and is left out of NotifyPosted.
    if (IsBill() && !billing_.IsBillDue(node, notifier_.options_.BillCommand)) return true;
    ++notifier_.counters_.NotifyPosted;

    const std::uint8_t aka = config_.AkaForAddress(node.Address, node.UseAka);
    const PacketRecord hdr = BuildNotifyHeader(node, aka);
    engine_.RestartTemplate({aka, node.Address, hdr.ToName.Str(), hdr.FromName.Str(), hdr.Subject.Str()});
    // In remote maintenance the header goes to the target, while the text shows the settings of
    // the system in About.
    engine_.Context().Node = IsAboutAnother(node) ? config_.FindNode(request_.About) : node;
    if (request_.Echo != nullptr) engine_.Context().FileEcho = *request_.Echo;

    Poster& poster = notifier_.poster_;
    MessageText text = poster.OpenMsgText();
    const NotifyText written =
        WriteNotifyText(engine_, text, config_, log_.GetClock(), notifier_.options_.NotifyGroups);
    // Without message output nothing is posted, yet the message counts as stored, so a bill still
    // reaches FinishBill.
    const bool stored = engine_.NoMsgOutput() || poster.PostMessage(hdr, text, {.Base = request_.Base});
    LogMessage(node, stored);
    if (IsBill() && stored) FinishBill(node, written);
    return stored;
  }

 private:
  void Open() {
    const TemplateResult result = engine_.OpenTemplate(template_, {.Address = config_.Setup().MainAddress()});
    isOpen_ = result == TemplateResult::Opened;
    if (!isOpen_) log_.WriteLog(kNotifyLogLevel, LogSet::Main, '!', Concat(TemplateErrorText(result), ": ", template_));
  }

  // A bill ignores About, because FinishBill copies the credit of the node shown into the node
  // that is billed.
  bool IsAboutAnother(const NodeMGRrec& node) const {
    return !IsBill() && request_.About.Zone != 0 && request_.About != node.Address;
  }

  PacketRecord BuildNotifyHeader(const NodeMGRrec& node, std::uint8_t aka) const {
    const GORVANcfg& setup = config_.Setup();
    const bool isFromSysOp = IsBill() || request_.Kind == NotifyKind::Notify;
    const std::string sender = isFromSysOp ? setup.SysOpName.Str() : Concat(ProgramName, ProgramNameSuffix);
    PacketRecord hdr = InitPacketRecord(setup.Aka(aka), node.Address, Subject(node), node.SysOp, sender);
    RouteToNode(hdr, node);
    hdr.Flavours = notifier_.poster_.WithDefaultNetmailFlavours(NetmailFlavours(node.MailStatus));
    hdr.ReplyId = request_.ReplyId;
    hdr.Target = request_.PacketName;
    hdr.PktPassword = request_.PacketPassword;
    return hdr;
  }

  std::string Subject(const NodeMGRrec& node) const {
    if (request_.Kind == NotifyKind::Notify) return "Notify list";
    if (IsBill()) return "Fileecho Bill";
    std::string subject = "AreaMgr receipt";
    if (IsAboutAnother(node)) subject += Concat(" (Remote Maintenance for ", AddressToStr(request_.About), ')');
    return subject;
  }

  // One that could not be stored has no name: the line says for whom it was, after the poster's line with the reason.
  void LogMessage(const StoredNode& node, bool stored) {
    const std::string listText = Concat("Sending notify list (", template_, ") to ");
    if (engine_.NoMsgOutput()) {
      return log_.WriteLog(kNotifyLogLevel, LogSet::Main, '#', listText + "<No message output>");
    }
    const std::string address = AddressToStr(node.Address);
    const std::string unlisted = node.NodeFound() ? "" : " (unlisted system)";
    const std::string suffix = stored ? Concat(unlisted, " (", notifier_.poster_.LastMsgName(), ')')
                                      : Concat(unlisted, ": the message could not be written");
    const char marker = stored ? '#' : '?';
    if (request_.Kind == NotifyKind::Notify) {
      return log_.WriteLog(kNotifyLogLevel, LogSet::Main, marker, listText + address + suffix);
    }
    const KindTexts& texts = TextsOf(request_.Kind);
    // A stored list is logged as %LIST with the message's name; a failed one as %LIST, "for" and
    // the address, as it has no name to be found by.
    const std::string whom = texts.LogsAddress ? address : stored ? "" : " for " + address;
    log_.WriteLog(kAreaMgrLogLevel, LogSet::AreaMgr, marker, Concat(texts.LogText, whom, suffix));
  }

  void FinishBill(StoredNode& node, const NotifyText& written) {
    // The invoice number is used up even without message output. The account is then left alone:
    // no mark, no fee, and the bill file stays.
    billing_.CloseInvoice(written.Invoice);
    if (engine_.NoMsgOutput()) return;
    // The entries could not be read, so the bill did not show them. Settling now would erase
    // charges that the system has never seen.
    if (!written.BillFile) {
      const Path billFile = BillFileOf(config_, node.Address);
      return log_.WriteLog(0, LogSet::Main, '?',
                           Concat("Unable to read ", billFile.Text(), ", IO error : ", written.BillFile.CodeText()));
    }
    // The credit may have changed while the template was written, and it did so in the engine's
    // copy of the node. It must be fetched before Settle saves the record.
    node.Credit = engine_.Context().Node.value().Credit;
    const bool feeTaken = billing_.Settle(node);
    // The stop level is tested first, since a credit that low may be under the warning level too.
    // With a stop level of 0 and a warning level of 20, a credit of 50 less a fee of 40 leaves 10
    // and brings a warning; a fee of 50 leaves 0 and brings the stop message.
    if (feeTaken && node.Credit <= node.StopLevel) {
      SendInBetween(NotifyKind::Stop, node);
    } else if (feeTaken && node.Credit <= node.WarnLevel) {
      SendInBetween(NotifyKind::Warning, node);
    }
  }

  // The inner mailing takes over the engine and closes its template at the end, so the outer one
  // is opened again for the next node. If that fails, IsOpen() turns false and ends the loop over
  // the nodes.
  void SendInBetween(NotifyKind kind, const NodeMGRrec& node) {
    NotifyRequest request = request_;
    request.Kind = kind;
    request.Target = node.Address;
    notifier_.SendNotifyMessages(request);
    Open();
  }

  Notifier& notifier_;
  Config& config_;
  Log& log_;
  TemplateEngine& engine_;
  Billing billing_;
  NotifyRequest request_;
  std::string template_;
  bool isOpen_ = false;
};

Notifier::Notifier(Config& config, Poster& poster, Log& log, RunCounters& counters, NotifyOptions options)
    : config_(config),
      poster_(poster),
      log_(log),
      counters_(counters),
      options_(std::move(options)),
      engine_(config, log.GetClock()) {}

void Notifier::SendNotifyMessages() {
  // An empty request has the kind Notify, which the constructor turns into Bill for the Bill
  // command.
  Mailing mailing(*this, {});
  if (!mailing.IsOpen()) return;

  const Recipients recipients(options_.NotifyTarget, config_.Setup().MainAddress());
  // A system named outright gets its message even if it is inactive or has not asked for notify
  // lists.
  if (const auto single = recipients.Single()) {
    mailing.NotifyOneNode(config_.FindNode(*single));
    return;
  }
  // SendNotify and Inactive matter only when notify lists go to everyone. A narrower pattern, or a
  // bill run, considers each node that matches.
  const bool onlyThoseWhoAsked = recipients.AreAll() && !mailing.IsBill();
  for (std::size_t index = 0; mailing.IsOpen() && index < config_.NodeCount(); ++index) {
    const StoredNode node = config_.LoadNode(index);
    if (onlyThoseWhoAsked && (!node.SendNotify || node.Inactive)) continue;
    if (recipients.Include(node.Address)) mailing.NotifyOneNode(node);
  }
  // A bill run with nothing due is normal, and so is a run to everyone when nobody has asked. Only
  // a narrower pattern without a match is worth a line.
  if (counters_.NotifyPosted == 0 && !mailing.IsBill() && !recipients.AreAll()) {
    log_.WriteLog(kNotifyLogLevel, LogSet::Main, '?', "No matching nodes found");
  }
}

NotifyOutcome Notifier::SendNotifyMessages(const NotifyRequest& request) {
  Mailing mailing(*this, request);
  if (!mailing.IsOpen()) return NotifyOutcome::NoTemplate;
  // A requested bill that is not due also gives Stored, since NotifyOneNode returns true for it.
  return mailing.NotifyOneNode(config_.FindNode(request.Target)) ? NotifyOutcome::Stored : NotifyOutcome::NotStored;
}

}  // namespace gorvan
