#include "msgbase/kludge_block.h"

#include <random>

#include "msgbase/kludge_lines.h"
#include "shared/identity.h"
#include "shared/records/setup_record.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

constexpr std::uint32_t kSerialStep = 1000;

template <typename... Pieces>
std::string KludgeLine(const Pieces&... pieces) {
  return Concat(kKludgeMark, pieces..., '\r');
}

std::string NodeText(const netaddress& address) { return Concat(address.Zone, ':', address.Net, '/', address.Node); }

std::string DomainForZone(const GORVANcfg& setup, std::uint16_t zone) {
  const std::string domain = ZoneDomain(zone, setup.ZoneDomains);
  return domain.empty() ? domain : Concat('@', domain);
}

std::string MsgIdKludgeText(const GORVANcfg& setup, const netaddress& orig, std::uint32_t serial) {
  const std::string point = orig.Point != 0 ? Concat('.', orig.Point) : "";
  return KludgeLine("MSGID: ", NodeText(orig), point, DomainForZone(setup, orig.Zone), ' ', LowerStr(HexLong(serial)));
}

// A message with only flavours that have no word here still gets the bare line.
std::string FlagsKludgeText(const GORVANcfg& setup, FlavourTypeSet flavours) {
  if (flavours == FlavourTypeSet() && !setup.FlagNPD && !setup.FlagPGM) return {};
  return KludgeLine("FLAGS", flavours.Has(FlavourType::Direct) ? " DIR" : "",
                    flavours.Has(FlavourType::Truncate) ? " TFS" : "", setup.FlagNPD ? " NPD" : "",
                    setup.FlagPGM ? " PGM" : "");
}

std::string NetmailKludgeText(const GORVANcfg& setup, const PacketRecord& hdr) {
  std::string lines = KludgeLine("INTL ", NodeText(hdr.Dest), ' ', NodeText(hdr.Orig));
  if (hdr.Dest.Point != 0) lines += KludgeLine("TOPT ", hdr.Dest.Point);
  if (hdr.Orig.Point != 0) lines += KludgeLine("FMPT ", hdr.Orig.Point);
  return lines + FlagsKludgeText(setup, hdr.Flavours);
}

}  // namespace

std::string ProgramIdText() { return Concat(ProgramName, ProgramNameSuffix, ' ', VersionText(), '\r'); }

std::string MakePidKludge() { return Concat(kKludgeMark, "PID: ", ProgramIdText()); }

std::string MakeTidKludge() { return Concat(kKludgeMark, "TID: ", ProgramIdText()); }

std::uint32_t MsgIdSerial::RandomOffset() { return std::random_device()(); }

std::uint32_t MsgIdSerial::Next() {
  serial_ = started_ ? serial_ + kSerialStep : MsgIdTimeSerial() + offset_;
  started_ = true;
  return serial_;
}

std::uint32_t MsgIdSerial::MsgIdTimeSerial() const { return DateToDos(NowDateTime(clock_)); }

std::string KludgeBlockText(const GORVANcfg& setup, const PacketRecord& hdr, bool echo, std::uint32_t serial) {
  std::string block = MsgIdKludgeText(setup, hdr.Orig, serial);
  if (!hdr.ReplyId.empty()) block += KludgeLine("REPLY: ", hdr.ReplyId);
  if (!echo) block += NetmailKludgeText(setup, hdr);
  return block + KludgeLine("CHRS: IBMPC 2") + MakePidKludge();
}

std::string TearOriginText(const GORVANcfg& setup, const netaddress& orig, bool tear, std::uint8_t origin) {
  std::string lines = tear ? "---\r" : "";
  if (origin != kNoOrigin) {
    lines += Concat(" * Origin: ", UpToNul(OriginLine(setup.OriginLines, origin)), " (", AddressToStr(orig), ")\r");
  }
  return lines;
}

}  // namespace gorvan
