/*
 * Fills the registry with one maker per package, each stored under the package's byte value; an
 * adder is built only when CreateBBSAutoAdder calls its maker.
 */
#include "filebase/adders/registry.h"

#include "filebase/adders/adder_base.h"
#include "filebase/bbs_package.h"

namespace gorvan {

void RegisterAutoAdders(AutoAdderRegistry& registry) {
  // The RemoteAccess rows share one maker, as do the two Renegade rows. A package without a row
  // keeps an empty slot, for which CreateBBSAutoAdder returns null.
  const std::pair<BbsPackage, TBBSAutoAdderClass> adders[] = {
      {BbsPackage::ProBoard, MakeProBoardAdder},
      {BbsPackage::RemoteAccess2, MakeRemoteAccessAdder},
      {BbsPackage::RemoteAccess25, MakeRemoteAccessAdder},
      {BbsPackage::RemoteAccessFamily, MakeRemoteAccessAdder},
      {BbsPackage::Renegade416, MakeRenegadeAdder},
      {BbsPackage::Renegade, MakeRenegadeAdder},
      {BbsPackage::PCBoard, MakePCBoardAdder},
      {BbsPackage::SpitFire, MakeSpitFireAdder},
      {BbsPackage::TAG, MakeTagAdder},
      {BbsPackage::TriBBS10, MakeTriBbsAdder},
      {BbsPackage::Maximus3, MakeMaximusAdder},
      {BbsPackage::Concord, MakeConcordAdder},
      {BbsPackage::QuickBBS, MakeQuickBbsAdder},
      {BbsPackage::ShotGun, MakeShotGunAdder},
  };
  for (const auto& [package, adder] : adders) registry.RegisterBBSAutoAdder(static_cast<std::uint8_t>(package), adder);
}

}  // namespace gorvan
