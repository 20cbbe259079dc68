#include "outbound/mailers/flow_names.h"

#include <utility>

#include "shared/records/setup_record.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// What the name of a pending flow file ends with, after its flavour letter.
constexpr std::string_view kPendingEnding = "gv";

constexpr std::string_view kPointExtension = ".pnt";
constexpr std::size_t kWordDigits = 4;
constexpr std::size_t kStemDigits = 2 * kWordDigits;

// The two numbers that a name of the outbound begins with.
struct Stem {
  std::uint16_t First = 0;
  std::uint16_t Second = 0;

  std::string Text() const { return LowerStr(HexWord(First) + HexWord(Second)); }
};

std::optional<Stem> ParseStem(std::string_view name) {
  const std::string digits = UpperStr(name.substr(0, kStemDigits));
  if (digits.size() != kStemDigits || !IsHexStr(digits)) return std::nullopt;
  return Stem{HexToWord(digits.substr(0, kWordDigits)), HexToWord(digits.substr(kWordDigits))};
}

// Three digits, and a fourth only for a zone that needs it.
std::string ZoneExtension(std::uint16_t zone) {
  const std::string digits = LowerStr(HexWord(zone));
  return Concat('.', digits.substr(digits.starts_with('0') ? 1 : 0));
}

std::string_view WithoutFinalSeparator(std::string_view directory) { return TrimmedRightView(directory, {'/', '\\'}); }

}  // namespace

SystemFiles SystemFiles::Beside(const Path& outboundFile) {
  return SystemFiles(Concat(outboundFile.Directory(), LowerStr(CutAtChar(outboundFile.Name(), '.')), '.'));
}

std::string SystemFiles::Directory() const { return base_.substr(0, base_.rfind('/') + 1); }

Path SystemFiles::BusyFlag() const { return Path::Exact(base_ + "bsy"); }

Path SystemFiles::FlowFile(char flavourLetter) const { return Path::Exact(Concat(base_, LoCase(flavourLetter), "lo")); }

Path SystemFiles::PendingFlowFile(char flavourLetter) const {
  return Path::Exact(Concat(base_, LoCase(flavourLetter), kPendingEnding));
}

bool SystemFiles::IsPendingFlowName(std::string_view name) { return name.ends_with(kPendingEnding); }

char FlavourLetter(FlavourTypeSet flavours) {
  constexpr std::pair<FlavourType, char> kLetters[] = {{FlavourType::Crash, 'c'},
                                                       {FlavourType::Hold, 'h'},
                                                       {FlavourType::Direct, 'd'},
                                                       {FlavourType::Normal, 'f'},
                                                       {FlavourType::Immediate, 'i'}};
  for (const auto& [flavour, letter] : kLetters) {
    if (flavours.Has(flavour)) return letter;
  }
  return FlavourLetter({FlavourType::Normal});
}

// The name of the domain that has directories of its own; empty for a zone that lies beside the main zone.
std::string FlowNames::OutboundDomain(std::uint16_t zone) const {
  if (setup_.MailerMode == MailerModeType::PortalOfPower || setup_.MailerMode == MailerModeType::McMailMode) return {};
  const auto domainOf = [&](std::uint16_t of) { return LowerStr(CutAtChar(ZoneDomain(of, setup_.ZoneDomains), '.')); };
  std::string domain = domainOf(zone);
  if (domain == domainOf(setup_.MainAddress().Zone)) domain.clear();
  return domain;
}

std::string FlowNames::ZoneDirectory(std::uint16_t zone) const {
  if (zone == setup_.MainAddress().Zone) return root_;
  const std::string_view root = WithoutFinalSeparator(root_);
  const std::string domain = OutboundDomain(zone);
  if (domain.empty()) return Concat(root, ZoneExtension(zone), '/');
  return Concat(root.substr(0, root.rfind('/') + 1), domain, ZoneExtension(zone), '/');
}

SystemFiles FlowNames::FilesOf(const netaddress& address) const {
  const std::string node = ZoneDirectory(address.Zone) + Stem{address.Net, address.Node}.Text();
  if (address.Point == 0) return SystemFiles(node + '.');
  return SystemFiles(Concat(node, kPointExtension, '/', Stem{0, address.Point}.Text(), '.'));
}

std::optional<std::uint16_t> FlowNames::ZoneOf(std::string_view directory) const {
  const std::string_view bare = WithoutFinalSeparator(directory);
  const std::string extension = SplitFileName(bare).Extension;
  // The root's own name may hold a dot.
  if (extension.empty() || EqualsNoCase(bare, WithoutFinalSeparator(root_))) return setup_.MainAddress().Zone;
  const std::uint16_t zone = HexToWord(UpperStr(PadLeft(extension.substr(1), kWordDigits, '0')));
  if (!EqualsNoCase(extension, ZoneExtension(zone))) return std::nullopt;
  return zone;
}

std::optional<netaddress> FlowNames::AddressFromOutboundPath(std::string_view directory,
                                                             std::string_view fileName) const {
  const FileNameParts parts = SplitFileName(WithoutFinalSeparator(directory));
  const bool isPoint = EqualsNoCase(parts.Extension, kPointExtension);
  const std::optional<Stem> file = ParseStem(fileName);
  const std::optional<Stem> node = isPoint ? ParseStem(parts.Name) : file;
  const std::uint16_t zone = ZoneOf(isPoint ? parts.Directory : directory).value_or(0);
  if (!file || !node || zone == 0) return std::nullopt;
  return netaddress{zone, node->First, node->Second, isPoint ? file->Second : std::uint16_t{0}};
}

}  // namespace gorvan
