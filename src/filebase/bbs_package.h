#pragma once

#include <cstdint>

namespace gorvan {

// The BBS types of the compiled file-area list that get special treatment. All others keep plain FILES.BBS lists.
enum class BbsPackage : std::uint8_t {
  Plain = 0,
  Ezycom = 4,
  ProBoard = 5,
  RemoteAccess2 = 6,
  Renegade416 = 7,
  PCBoard = 8,
  SpitFire = 9,
  Telegard27 = 10,
  TriBBS = 11,
  EzyCom110 = 12,
  TAG = 13,
  Renegade = 14,
  RemoteAccess25 = 15,
  TBBS = 17,
  Telegard30 = 19,
  TriBBS10 = 20,
  SynchroNet = 21,
  Maximus3 = 22,
  Concord = 23,
  QuickBBS = 24,
  ShotGun = 25,
  // The rest are named for their formats.
  FramedList = 28,
  AtCodeList = 30,
  TelegardFamily = 32,
  RenegadeFamily = 33,
  RemoteAccessFamily = 34,
};

}  // namespace gorvan
