#include "robots/scan/scanned_message.h"

#include <algorithm>

#include "config/config.h"
#include "msgbase/kludge_lines.h"
#include "robots/maintenance/diversion.h"
#include "robots/maintenance/station_places.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

std::string ComparableName(std::string_view field) {
  std::string name = UpperStr(TrimmedView(field));
  if (name.ends_with('+')) name.pop_back();
  return name;
}

std::uint16_t PointNumber(std::string_view value) { return ParseNumber<std::uint16_t>(value).value_or(0); }

}  // namespace

AddressKludges ReadAddressKludges(const TMsgMessage& message, const netaddress& mainAddress) {
  const NetMail& header = message.Header;
  AddressKludges read{.Orig = {0, header.OrigNet, header.OrigNode, 0}, .Dest = {0, header.DestNet, header.DestNode, 0}};
  std::uint16_t origPoint = 0;
  std::uint16_t destPoint = 0;
  for (const Kludge& kludge : ReadKludges(LeadingKludgeBlock(message.Text))) {
    if (kludge.Name == "INTL") {
      const IntlAddresses intl = SplitIntl(kludge.Value);
      if (!intl.Dest.empty()) read.Dest = ParseAddress(intl.Dest, mainAddress);
      if (!intl.Orig.empty()) read.Orig = ParseAddress(intl.Orig, mainAddress);
    } else if (kludge.Name == "TOPT") {
      destPoint = PointNumber(kludge.Value);
    } else if (kludge.Name == "FMPT") {
      origPoint = PointNumber(kludge.Value);
    } else if (kludge.Name == "FLAGS") {
      read.Flags = kludge.Value;
    } else if (kludge.Name == "MSGID" && read.Orig.Zone == 0) {
      const std::string_view author = MsgIdAddress(kludge.Value);
      if (!author.empty()) read.Orig = ParseAddress(author, mainAddress);
    }
  }
  if (origPoint != 0) read.Orig.Point = origPoint;
  if (destPoint != 0) read.Dest.Point = destPoint;
  if (read.Orig.Zone == 0) read.Orig.Zone = mainAddress.Zone;
  if (read.Dest.Zone == 0) read.Dest.Zone = read.Orig.Zone;
  return read;
}

bool IsToOwnAddress(const GORVANcfg& setup, const netaddress& destination) {
  return std::any_of(setup.Addresses.begin(), setup.Addresses.end(), [&](netaddress own) {
    own.Point = setup.PointNumber;
    return own == destination;
  });
}

AfterSending AfterSendingOfFlags(std::string_view flags) {
  if (Contains(flags, "TFS")) return AfterSending::Truncate;
  return Contains(flags, "KFS") ? AfterSending::Delete : AfterSending::Keep;
}

ScannedMessage::ScannedMessage(const TMsgMessage& message, std::string fileName, Config& config)
    : AddressKludges(ReadAddressKludges(message, config.Setup().MainAddress())),
      Stored(message),
      FileName(std::move(fileName)),
      FromName(ComparableName(message.Header.FromName)),
      ToName(ComparableName(message.Header.ToName)),
      Node(config.FindNode(Dest)) {}

std::vector<std::string_view> ScannedMessage::AttachedNames() const {
  if (!Has(MsgAttribute::FileAttached)) return {};
  return SplitWords(Stored.Header.Subject, {' '});
}

std::vector<Attachment> ScannedMessage::AttachedFiles(const StationPlaces& places) const {
  std::vector<Attachment> files;
  for (const std::string_view name : AttachedNames()) {
    const std::optional<Path> found = Has(MsgAttribute::Local) ? places.Locate(name) : places.FindInInbounds(name);
    if (!found) continue;
    Attachment file{*found, AfterSendingOfFlags(Flags)};
    if (!HasBeenSent(file)) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace gorvan
