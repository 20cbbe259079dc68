/*
 * Stores message parts in JAM bases, one base per target. Write has JamMessageOf build the
 * message: names, addresses and dates come from the part, and the control lines of its body and
 * kludge block go through TakeControlLine into named members or subfields. Once the message is
 * appended, its number goes to the toss log, whose failures do not change the result.
 */
#include <algorithm>
#include <array>

#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/writers/control_lines.h"
#include "msgbase/bases/writers/echo_toss_log.h"
#include "msgbase/bases/writers/open_bases.h"
#include "msgbase/bases/writers/writers.h"
#include "msgbase/kludge_lines.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

struct NamedKludge {
  std::string_view Key;
  // None for the address kludges, which the address subfields stand for.
  std::string TJamMessage::*Member = nullptr;
};

constexpr std::array<NamedKludge, 7> kNamedKludges{{
    {"\1MSGID:", &TJamMessage::MsgId},
    {"\1REPLY:", &TJamMessage::ReplyId},
    {"\1PID:", &TJamMessage::Pid},
    {"\1FLAGS", &TJamMessage::Flags},
    {"\1INTL"},
    {"\1FMPT"},
    {"\1TOPT"},
}};
constexpr std::string_view kPathKey = "\1PATH:";

void AddSubField(TJamMessage& message, JamField id, std::string_view data) {
  if (!data.empty()) message.SubFields.push_back({id, std::string(data)});
}

// Of two kludges of one name the first holds.
void TakeControlLine(TJamMessage& message, std::string_view line) {
  const auto* named = std::find_if(kNamedKludges.begin(), kNamedKludges.end(),
                                   [line](const NamedKludge& kludge) { return line.starts_with(kludge.Key); });
  // Named kludges and PATH also begin with character 1, so they are tested before the general
  // case, which would store them as FtsKludge. A line that fits no case is dropped.
  if (named != kNamedKludges.end()) {
    // KludgeValue always finds the key here, as the line begins with it, so there is a value to
    // dereference, if only an empty one.
    if (named->Member && (message.*named->Member).empty()) message.*named->Member = *KludgeValue(named->Key, line);
  } else if (line.starts_with(kSeenByPrefix)) {
    AddSubField(message, JamField::SeenBy2D, TrimmedRightView(*KludgeValue(kSeenByPrefix, line)));
  } else if (line.starts_with(kPathKey)) {
    AddSubField(message, JamField::Path2D, *KludgeValue(kPathKey, line));
  } else if (IsKludgeLine(line)) {
    AddSubField(message, JamField::FtsKludge, line.substr(1));
  }
}

// With its point, even when that is 0.
std::string FullAddress(const netaddress& address) {
  return Concat(address.Zone, ':', address.Net, '/', address.Node, '.', address.Point);
}

TJamMessage JamMessageOf(const MsgPart& part, int utcOffset, const Clock& clock) {
  const PacketRecord& hdr = part.Header;
  TJamMessage message;
  message.SenderName = hdr.FromName.View();
  message.ReceiverName = hdr.ToName.View();
  message.Subject = hdr.Subject.View();
  message.OrigAddr = FullAddress(hdr.Orig);
  message.DestAddr = FullAddress(hdr.Dest);
  message.PasswordCrc = kJamNoCrc;
  message.Attribute = {JamAttr::Echomail};
  message.Attribute.Set(JamAttr::Private, hdr.Flavours.Has(FlavourType::Pvt));
  message.Attribute.Set(JamAttr::Local, hdr.Flavours.Has(FlavourType::Lcl));
  const auto inUtc = [utcOffset](FileTime time) {
    return static_cast<std::uint32_t>(PackedToUnixTime(time, utcOffset));
  };
  const std::uint32_t now = inUtc(clock.NowPacked());
  message.DateWritten = inUtc(part.Date);
  // Readers show this as the time of arrival. DateReceived is for when the addressee read it; the pack goes by it.
  message.DateProcessed = now;
  if (hdr.DateWritten != 0) message.DateReceived = now;

  SplitText text = SplitPart(part);
  message.Text = std::move(text.Body);
  // The control lines of the body come first, so a MSGID there beats one in the kludge block. The
  // views look into text.Control, which is why only Body was moved out above.
  for (std::string_view lines : {std::string_view(text.Control), part.Kludges}) {
    while (!lines.empty()) TakeControlLine(message, TakeLine(lines));
  }
  // Both ids are filled in by the loop above, so the checksums have to follow it; without a MSGID
  // the empty string is hashed.
  message.MsgIdCrc = JamNameCrc(message.MsgId);
  message.ReplyCrc = JamNameCrc(message.ReplyId);
  return message;
}

class JamWriter final : public MsgWriter {
 public:
  JamWriter(const Config& config, Log& log, RunCounters& counters)
      : config_(config),
        log_(log),
        bases_(log, counters, '!', "Unable to update JAM message base: ", "Created JAM message base "),
        tossLog_(config, log) {}

  bool Write(const MsgPart& part) override {
    const std::string& target = part.Header.Target;
    TJamBase* base = bases_.Open(target, target);
    if (base == nullptr) return bases_.Complain(target);

    TJamMessage message = JamMessageOf(part, config_.Setup().UtcOffset, log_.GetClock());
    if (const BaseResult appended = base->AppendMessage(message); !appended) return bases_.Complain(target, appended);
    // JamMessageOf leaves MessageNumber unset, so this has to follow the append. Target "general"
    // with number 12 gives the line "general 12".
    tossLog_.WriteLine(Concat(target, ' ', message.MessageNumber));
    return true;
  }

  bool Close() override {
    // A failure here is not passed on; only the bases decide whether Close succeeds.
    tossLog_.Close();
    return bases_.Close();
  }

 private:
  const Config& config_;
  Log& log_;
  OpenBases<TJamBase> bases_;
  EchoTossLog tossLog_;
};

}  // namespace

std::unique_ptr<MsgWriter> MakeJamWriter(const Config& config, Log& log, RunCounters& counters) {
  return std::make_unique<JamWriter>(config, log, counters);
}

}  // namespace gorvan
