/*
 * Chooses the file base class for a package from a table and hands it out opened. HasFileBase asks
 * the same table, so it can be true where OpenFileBase still returns null.
 */
#include "filebase/bases/file_bases.h"

#include "filebase/bases/file_base.h"

namespace gorvan {
namespace {

using BaseMaker = std::unique_ptr<FileBase> (*)(const ListContext&);

// Each package has one row, so the order of rows does not matter to MakerFor.
constexpr std::pair<BbsPackage, BaseMaker> kBases[] = {
    {BbsPackage::Ezycom, MakeEzycomBase},
    {BbsPackage::RemoteAccess2, MakeRemoteAccessBase},
    {BbsPackage::Renegade416, MakeGroupedRenegadeBase},
    {BbsPackage::Telegard27, MakeGroupedRenegadeBase},
    {BbsPackage::EzyCom110, MakeEzyCom110Base},
    {BbsPackage::TAG, MakeTagBase},
    {BbsPackage::Renegade, MakeGroupedRenegadeBase},
    {BbsPackage::Telegard30, MakeChainedTelegardBase},
    {BbsPackage::SynchroNet, MakeSynchroNetBase},
    {BbsPackage::Concord, MakeConcordBase},
    {BbsPackage::ShotGun, MakeShotGunBase},
    {BbsPackage::TelegardFamily, MakeBlockTelegardBase},
    {BbsPackage::RenegadeFamily, MakeLinedRenegadeBase},
};

BaseMaker MakerFor(BbsPackage package) {
  for (const auto& [served, maker] : kBases) {
    if (served == package) return maker;
  }
  return nullptr;
}

}  // namespace

bool HasFileBase(BbsPackage package) { return MakerFor(package) != nullptr; }

std::unique_ptr<AreaList> OpenFileBase(const ListContext& context) {
  const BaseMaker make = MakerFor(context.Package());
  // RemoteAccess alone names its bases by number.
  const bool named = !context.Area.ListPath.empty() || context.Package() == BbsPackage::RemoteAccess2;
  // Checked before the base is made, because constructors build their file names from ListPath.
  if (!make || !named) return nullptr;
  std::unique_ptr<FileBase> base = make(context);
  // A base whose files do not open is destroyed here, and the caller gets null just as for a
  // package without a row.
  return base->Open() ? std::move(base) : nullptr;
}

}  // namespace gorvan
