// The record of an echomail area (MAREAS.GVN).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/fields.h"
#include "shared/records/export_array.h"
#include "shared/records/file_echo.h"
#include "shared/records/msg_base_type.h"

namespace gorvan {

enum class MsgAreaOption : std::uint16_t {
  DupeCheck = 0x0002,     // even when the run's duplicate check is off
  OwnSeenBy = 0x0004,     // the SEEN-BY addresses that came in are not passed on
  PassThru = 0x0008,      // as robots and templates see it; the tosser keeps SEEN-BY lines as hidden lines
  Secure = 0x0010,        // only links with ReceiveFiles may post
  DoNotStore = 0x0020,    // messages are passed on but not written into the local base
  ListedForAll = 0x0040,  // shown in the area lists of every system, whatever its groups
};

struct EchoPurgeRec {
  std::array<Le<std::uint16_t>, 3> Settings;
};

// A set of indexes into the own addresses.
struct SeenByList {
  Bytes<6> Bits{};

  constexpr bool Contains(std::size_t aka) const {
    return aka / 8 < Bits.size() && (Bits[aka / 8] >> aka % 8 & 1) != 0;
  }
  constexpr void Flip(std::size_t aka) { Bits.at(aka / 8) ^= 1 << aka % 8; }
};

struct EchoMGRrec {
  FileEchoTagStr Tag;  // the key
  ShortString<55> Description;
  std::uint8_t Group = 0;
  std::uint8_t Reserved98 = 0;
  std::int8_t AkaIndex = 0;  // origin of the area's packets and first of its SEEN-BY addresses
  EchoPurgeRec Purge;        // only carried
  MsgBaseType BaseType{};
  Le<std::uint16_t> Board;
  ShortString<60> BasePath;
  ShortString<40> BaseName;
  RaidRec Raid;  // only carried
  OptionBits<MsgAreaOption> Options;
  SeenByList SeenByAkas;  // added to SEEN-BY lines besides AkaIndex
  Bytes<248> Reserved224{};
  ExportArray Links;

  constexpr bool Has(MsgAreaOption option) const { return Options.Has(option); }
  constexpr MsgAreaRec Area() const { return {BaseType, Board, BasePath, BaseName}; }
};
static_assert(sizeof(EchoMGRrec) == 2767);

}  // namespace gorvan
