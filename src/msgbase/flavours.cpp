#include "msgbase/flavours.h"

#include <array>

namespace gorvan {
namespace {

struct FlavourBit {
  FlavourType Flavour;
  MsgAttribute Attribute;
};

constexpr std::array<FlavourBit, 6> kFlavourBits = {{
    {FlavourType::Pvt, MsgAttribute::Private},
    {FlavourType::Crash, MsgAttribute::Crash},
    {FlavourType::Attach, MsgAttribute::FileAttached},
    {FlavourType::KillSent, MsgAttribute::KillSent},
    {FlavourType::Lcl, MsgAttribute::Local},
    {FlavourType::Hold, MsgAttribute::Hold},
}};

}  // namespace

MsgAttributes FlavoursToAttribute(FlavourTypeSet flavours) {
  MsgAttributes attributes;
  for (const FlavourBit& bit : kFlavourBits) attributes.Set(bit.Attribute, flavours.Has(bit.Flavour));
  return attributes;
}

FlavourTypeSet AttributeToFlavours(MsgAttributes attributes) {
  FlavourTypeSet flavours;
  for (const FlavourBit& bit : kFlavourBits) flavours.Set(bit.Flavour, attributes.Has(bit.Attribute));
  return flavours;
}

}  // namespace gorvan
