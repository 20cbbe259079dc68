#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/bases/writers/control_lines.h"
#include "msgbase/bases/writers/echo_toss_log.h"
#include "msgbase/bases/writers/open_bases.h"
#include "msgbase/bases/writers/writers.h"
#include "msgbase/fts_date.h"
#include "msgbase/kludge_lines.h"

namespace gorvan {
namespace {

// There are no line ends in it: character 1 is all that parts one line from the next.
std::string ControlInformation(std::string_view lines) {
  std::string ctrl;
  while (!lines.empty()) {
    const std::string_view line = TakeLine(lines);
    if (!IsKludgeLine(line)) ctrl += kKludgeMark;
    ctrl += line;
  }
  if (!ctrl.empty()) ctrl += '\0';
  return ctrl;
}

TSquishMessage SquishMessageOf(const MsgPart& part, const Clock& clock) {
  const PacketRecord& hdr = part.Header;
  SplitText text = SplitPart(part);
  TSquishMessage message;
  message.From = hdr.FromName;
  message.To = hdr.ToName;
  message.Subj = hdr.Subject;
  message.Attr.Set(SqAttr::Private, hdr.Flavours.Has(FlavourType::Pvt));
  message.Attr.Set(SqAttr::Local, hdr.Flavours.Has(FlavourType::Lcl));
  message.Orig = hdr.Orig;
  message.Dest = hdr.Dest;
  message.FtsDate = FtsDateText(part.Date);
  message.DateWritten = SquishDateStamp(UnpackFileTime(part.Date));
  message.DateArrived = SquishDateStamp(NowDateTime(clock));
  message.Ctrl = ControlInformation(Concat(part.Kludges, text.Control));
  message.Text = std::move(text.Body);
  return message;
}

class SquishWriter final : public MsgWriter {
 public:
  SquishWriter(const Config& config, Log& log, RunCounters& counters)
      : log_(log),
        bases_(log, counters, '?', "Unable to update Squish message base : ", "Created Squish message base "),
        tossLog_(config, log) {}

  bool Write(const MsgPart& part) override {
    const std::string& target = part.Header.Target;
    TSquishBase* base = bases_.Open(target, target);
    if (base == nullptr) return bases_.Complain(target);

    TSquishMessage message = SquishMessageOf(part, log_.GetClock());
    if (const BaseResult appended = base->AppendMessage(message); !appended) return bases_.Complain(target, appended);
    if (!part.Header.AreaTag.empty()) tossLog_.WriteLine(part.Header.AreaTag);
    return true;
  }

  bool Close() override {
    tossLog_.Close();
    return bases_.Close();
  }

 private:
  Log& log_;
  OpenBases<TSquishBase> bases_;
  EchoTossLog tossLog_;
};

}  // namespace

std::unique_ptr<MsgWriter> MakeSquishWriter(const Config& config, Log& log, RunCounters& counters) {
  return std::make_unique<SquishWriter>(config, log, counters);
}

}  // namespace gorvan
