#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/writers/open_bases.h"
#include "msgbase/bases/writers/writers.h"

namespace gorvan {
namespace {

// All but the text.
TPCBoardMessage PCBoardMessageOf(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  TPCBoardMessage message{.FromName = hdr.FromName.Str(),
                          .ToName = hdr.ToName.Str(),
                          .Subject = hdr.Subject.Str(),
                          .MsgDateTime = UnpackFileTime(part.Date)};
  if (hdr.Flavours.Has(FlavourType::Pvt)) message.Status = pcboard::kPrivate;
  if (hdr.DateWritten != 0) message.TagFlags = pcboard::kTagged;
  return message;
}

// Takes as many whole lines off the front as fit. A line that does not fit by itself is cut.
std::string_view TakeLines(std::string_view& rest, std::size_t capacity) {
  std::string_view piece = rest.substr(0, capacity);
  const std::size_t lastEnd = piece.rfind('\r');
  if (rest.size() > capacity && lastEnd != std::string_view::npos) piece = piece.substr(0, lastEnd + 1);
  rest.remove_prefix(piece.size());
  return piece;
}

class PCBoardWriter final : public MsgWriter {
 public:
  PCBoardWriter(Log& log, RunCounters& counters)
      : bases_(log, counters, '!', "Unable to update PCBoard message base: ") {}

  // A part that is too long for the format becomes several messages, and those written before a failure stay.
  bool Write(const MsgPart& part) override {
    const std::string& target = part.Header.Target;
    TPCBoardBase* base = bases_.Open(target, target);
    if (base == nullptr) return bases_.Complain(target);

    TPCBoardMessage message = PCBoardMessageOf(part);
    const std::string text = part.Text();
    std::string_view rest = text;
    do {
      message.Text = TakeLines(rest, message.TextCapacity());
      if (const BaseResult appended = base->AppendMessage(message); !appended) return bases_.Complain(target, appended);
    } while (!rest.empty());
    return true;
  }

  bool Close() override { return bases_.Close(); }

 private:
  OpenBases<TPCBoardBase> bases_;
};

}  // namespace

std::unique_ptr<MsgWriter> MakePCBoardWriter(Log& log, RunCounters& counters) {
  return std::make_unique<PCBoardWriter>(log, counters);
}

}  // namespace gorvan
