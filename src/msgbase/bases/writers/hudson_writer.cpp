// The writers of the Hudson base and of GoldBase.
#include <algorithm>

#include "msgbase/bases/common/text_dates.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/writers/open_bases.h"
#include "msgbase/bases/writers/writers.h"

namespace gorvan {
namespace {

// What differs between the two formats when BoardWriter writes them. There is no general
// definition, so a format without its own rules does not compile.
template <typename Format>
struct Rules;

template <>
struct Rules<HudsonFormat> {
  static constexpr std::string_view kOpenFailure = "Error opening HMB";
  static constexpr std::string_view kWriteFailure = "Unable to update Hudson message base: ";

  static bool IsLocal(const PacketRecord& hdr) { return hdr.Flavours.Has(FlavourType::Lcl); }

  // Message and block numbers have 16 bits.
  static std::optional<std::string_view> NearlyFull(const THudsonBase& base) {
    // Stays 35 below 65535, the highest 16-bit number, so writing stops before the numbers run
    // out.
    constexpr std::int64_t kLimit = 65500;
    // The highest number is checked beside the count because gaps let it run ahead: 200 messages
    // whose highest is 65500 are refused too.
    if (base.MsgCount() >= kLimit || base.ReadInfo().value_or(HudsonInfoRec{}).HighestMsg >= kLimit) {
      return "Message count approaching maximum. Pack your message base";
    }
    if (base.TextBlockCount() >= kLimit) return "MSGTXT.BBS approaching maximum of 16Mb. Pack your message base";
    return std::nullopt;
  }
};

template <>
struct Rules<GoldBaseFormat> {
  static constexpr std::string_view kOpenFailure = "Error opening GoldBase";
  static constexpr std::string_view kWriteFailure = "Unable to update GoldBase message base: ";

  // Every message is local here, where Hudson goes by the Lcl flavour.
  static bool IsLocal(const PacketRecord&) { return true; }
  static std::optional<std::string_view> NearlyFull(const TGoldBase&) { return std::nullopt; }
};

template <typename Format>
BoardMessage<Format> BoardMessageOf(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  const GVDateTime moment = UnpackFileTime(part.Date);
  BoardMessage<Format> message;
  message.FromName = hdr.FromName;
  message.ToName = hdr.ToName;
  message.Subject = hdr.Subject;
  // Board 0 becomes 1. The template argument is spelled out because std::max needs both sides to
  // be of one type.
  message.Board = std::max<typename Format::Small>(hdr.Board, 1);
  // The zone gets a single byte, while net and node are taken over as they are.
  message.DestZone = static_cast<std::uint8_t>(hdr.Dest.Zone);
  message.DestNet = hdr.Dest.Net;
  message.DestNode = hdr.Dest.Node;
  message.OrigZone = static_cast<std::uint8_t>(hdr.Orig.Zone);
  message.OrigNet = hdr.Orig.Net;
  message.OrigNode = hdr.Orig.Node;
  message.MsgAttr = {Format::Attr::UnsentEcho};
  message.MsgAttr.Set(Format::Attr::Local, Rules<Format>::IsLocal(hdr));
  message.MsgAttr.Set(Format::Attr::Private, hdr.Flavours.Has(FlavourType::Pvt));
  message.PostTime = TimeToText(moment);
  message.PostDate = DateToText(moment);
  message.Text = part.Text();
  return message;
}

template <typename Format>
class BoardWriter final : public MsgWriter {
 public:
  BoardWriter(const Config& config, Log& log, RunCounters& counters)
      : config_(config), log_(log), counters_(counters), bases_(log, counters, '!', Rules<Format>::kWriteFailure) {}

  bool Write(const MsgPart& part) override {
    const std::string directory = config_.HostDirectory(config_.Setup().MsgBasePath);
    // The directory is both name and path, so parts for all boards share one base; the board is
    // stored in the message.
    BoardBase<Format>* base = bases_.Open(directory, directory);
    // Refuse logs the format's own line; the reason that OpenBases noted is not logged.
    if (base == nullptr) return Refuse(Rules<Format>::kOpenFailure);
    // Asked before each append, so a nearly full base gets nothing more until it is packed; each
    // part refused for this counts as a failure.
    if (const auto warning = Rules<Format>::NearlyFull(*base)) {
      ++counters_.Failures;
      return Refuse(*warning);
    }

    BoardMessage<Format> message = BoardMessageOf<Format>(part);
    const BaseResult appended = base->AppendMessage(message);
    // Complain runs only when the append failed, and its false becomes the result.
    return appended || bases_.Complain(directory, appended);
  }

  bool Close() override { return bases_.Close(); }

 private:
  bool Refuse(std::string_view reason) {
    log_.WriteLog(0, LogSet::Main, '!', reason);
    return false;
  }

  const Config& config_;
  Log& log_;
  RunCounters& counters_;
  OpenBases<BoardBase<Format>> bases_;
};

}  // namespace

std::unique_ptr<MsgWriter> MakeHudsonWriter(const Config& config, Log& log, RunCounters& counters) {
  return std::make_unique<BoardWriter<HudsonFormat>>(config, log, counters);
}

std::unique_ptr<MsgWriter> MakeGoldBaseWriter(const Config& config, Log& log, RunCounters& counters) {
  return std::make_unique<BoardWriter<GoldBaseFormat>>(config, log, counters);
}

}  // namespace gorvan
