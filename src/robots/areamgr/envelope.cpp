#include "robots/areamgr/envelope.h"

#include "msgbase/kludge_lines.h"
#include "shared/text/numbers.h"

namespace gorvan::areamgr {
namespace {

// INTL names no points: they come in kludges of their own, which may stand before it.
netaddress WithPointOf(netaddress address, const netaddress& known) {
  address.Point = known.Point;
  return address;
}

netaddress Read(Envelope& envelope, std::string_view text, const netaddress& mainAddress) {
  const std::optional<netaddress> address = ReadAddress(text, mainAddress);
  if (!address && envelope.IsValid()) envelope.InvalidAddress = text;
  return address.value_or(netaddress{});
}

void ApplyKludge(Envelope& envelope, const Kludge& kludge, const netaddress& mainAddress) {
  if (kludge.Name == "INTL") {
    const IntlAddresses intl = SplitIntl(kludge.Value);
    envelope.Destination = WithPointOf(Read(envelope, intl.Dest, mainAddress), envelope.Destination);
    if (envelope.Origin.Zone == 0) {
      envelope.Origin = WithPointOf(Read(envelope, intl.Orig, mainAddress), envelope.Origin);
    }
  } else if (kludge.Name == "MSGID") {
    envelope.MsgId = kludge.Value;
    const std::string_view origin = MsgIdAddress(kludge.Value);
    if (!origin.empty()) envelope.Origin = Read(envelope, origin, mainAddress);
  } else if (kludge.Name == "FMPT") {
    envelope.Origin.Point = ParseNumber<std::uint16_t>(kludge.Value).value_or(0);
  } else if (kludge.Name == "TOPT") {
    envelope.Destination.Point = ParseNumber<std::uint16_t>(kludge.Value).value_or(0);
  }
}

}  // namespace

Envelope ReadEnvelope(const TMsgMessage& message, const netaddress& mainAddress) {
  Envelope envelope;
  for (const Kludge& kludge : ReadKludges(message.Text)) ApplyKludge(envelope, kludge, mainAddress);

  const NetMail& header = message.Header;
  netaddress& origin = envelope.Origin;
  netaddress& destination = envelope.Destination;
  if (origin.Zone == 0) origin = {mainAddress.Zone, header.OrigNet, header.OrigNode, origin.Point};
  if (destination.Zone == 0) destination = {origin.Zone, header.DestNet, header.DestNode, destination.Point};
  return envelope;
}

}  // namespace gorvan::areamgr
