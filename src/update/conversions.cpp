/*
 * Describes in constant tables how the records of five files move from an old layout to the
 * current one. A row pairs an old offset, written as a number, with a new one taken from the
 * current record type, while small functions fill in the sizes and the treatment. The constants at
 * the end join each table with its file names and both record sizes, for ConvertRecord to walk
 * through. The old numbers describe files that already exist and must not follow changes of the
 * current types.
 */
#include "update/conversions.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "shared/records/file_echo.h"
#include "shared/records/hatch.h"
#include "shared/records/magic.h"
#include "shared/records/node.h"

namespace gorvan {
namespace {

// Each row of the tables starts with the offset in the old record and the one in the new.

// A run of fields that have not changed, up to the new offset `end`.
constexpr FieldMap CopiedUpTo(std::size_t from, std::size_t to, std::size_t end) {
  // The length is measured in the new record, so the fields of a run must have the same sizes and
  // order in both layouts.
  return {Treatment::Copied, from, to, end - to, end - to};
}
constexpr FieldMap Links(std::size_t from, std::size_t to) { return CopiedUpTo(from, to, to + sizeof(ExportArray)); }
constexpr FieldMap Text(std::size_t from, std::size_t to, std::size_t capacity) {
  // One byte more for the length in front: 12 characters take 13 bytes, so the magic file's text
  // at old offset 1 ends where the tag at 14 begins.
  return {Treatment::Text, from, to, capacity + 1, capacity + 1};
}
// Tags had 12 characters.
constexpr FieldMap WidenedTag(std::size_t from, std::size_t to) {
  return {Treatment::Text, from, to, sizeof(ShortString<12>), sizeof(FileEchoTagStr)};
}
constexpr FieldMap Real(std::size_t from, std::size_t to) {
  return {Treatment::Real, from, to, sizeof(Real48), sizeof(double)};
}

template <std::size_t N, std::size_t M>
constexpr std::array<FieldMap, N + M> Joined(const std::array<FieldMap, N>& a, const std::array<FieldMap, M>& b) {
  std::array<FieldMap, N + M> all{};
  // The inner copy returns the end of what it has written, which is where the second table goes
  // on.
  std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), all.begin()));
  return all;
}

using Magic = MagicFileMgrRec;
constexpr std::array kMagicFields{
    CopiedUpTo(0, offsetof(Magic, Kind), offsetof(Magic, FileMask)),
    Text(1, offsetof(Magic, FileMask), 12),
    WidenedTag(14, offsetof(Magic, Area)),
    WidenedTag(27, offsetof(Magic, TargetArea)),
    Text(40, offsetof(Magic, Directory), 60),
    Text(101, offsetof(Magic, Command), 60),
    CopiedUpTo(162, offsetof(Magic, KeepNum), offsetof(Magic, Reserved221)),
    Links(205, offsetof(Magic, Links)),
};

using Hatch = HatchMGRrec;
constexpr std::array kHatchFields{
    WidenedTag(0, offsetof(Hatch, Tag)),         Text(13, offsetof(Hatch, FileSpec), 79),
    Text(93, offsetof(Hatch, Replaces), 12),     Text(106, offsetof(Hatch, MagicName), 20),
    Text(127, offsetof(Hatch, Description), 80), CopiedUpTo(208, offsetof(Hatch, Days), offsetof(Hatch, CopyOnly)),
};

// An echo's two costs start anew at 0.0; only those of a group are carried over.
using Echo = FileMGRrec;
constexpr std::array kEchoFields{
    Text(0, offsetof(Echo, Tag), 40),
    Text(41, offsetof(Echo, AnnounceTemplate), 12),
    Text(54, offsetof(Echo, Description), 55),
    CopiedUpTo(110, offsetof(Echo, Group), offsetof(Echo, DestDir)),
    Text(116, offsetof(Echo, DestDir), 60),
    CopiedUpTo(177, offsetof(Echo, StatFiles), offsetof(Echo, Banner)),
    Text(187, offsetof(Echo, Banner), 8),
    CopiedUpTo(202, offsetof(Echo, CostUnit), offsetof(Echo, CostPercent)),
    CopiedUpTo(210, offsetof(Echo, KeepIncomingCost), offsetof(Echo, Reserved230)),
    Links(240, offsetof(Echo, Links)),
};

// These fill the gaps that kEchoFields leaves at old offsets 196 to 201 and 204 to 209, and add
// the title, which follows the 2535 bytes of an old echo: with its 26 bytes that makes the 2561 of
// an old group.
constexpr std::array kGroupOnlyFields{
    Real(196, offsetof(Echo, UnitCost)),
    Real(204, offsetof(Echo, CostPercent)),
    Text(2535, offsetof(GrpFileMgrRec, Title), 25),
};
// The echo rows serve for groups as they are, so GrpFileMgrRec has to hold the same fields at the
// same offsets as FileMGRrec.
constexpr auto kGroupFields = Joined(kEchoFields, kGroupOnlyFields);

using Node = NodeMGRrec;
constexpr std::array kNodeFields{
    CopiedUpTo(0, offsetof(Node, Address), offsetof(Node, SysOp)),
    Text(8, offsetof(Node, SysOp), 35),
    Text(44, offsetof(Node, EchoPassword), 20),
    CopiedUpTo(65, offsetof(Node, AuthorizedGroups), offsetof(Node, MgrPassword)),
    Text(111, offsetof(Node, MgrPassword), 20),
    CopiedUpTo(132, offsetof(Node, RemoteMaintenance), offsetof(Node, Credit)),
    Real(175, offsetof(Node, Credit)),
    Real(181, offsetof(Node, WarnLevel)),
    Real(187, offsetof(Node, StopLevel)),
    CopiedUpTo(193, offsetof(Node, BillPeriod), offsetof(Node, AddPercent)),
    Real(195, offsetof(Node, AddPercent)),
    CopiedUpTo(201, offsetof(Node, LastBilled), offsetof(Node, HoldingDir)),
    Text(203, offsetof(Node, HoldingDir), 60),
    Real(264, offsetof(Node, MembershipFee)),
    Text(270, offsetof(Node, PktPassword), 8),
    Text(279, offsetof(Node, InternetAddress), 60),
    CopiedUpTo(340, offsetof(Node, InternetSend), offsetof(Node, Reserved355)),
};

}  // namespace

// The extern declarations in the header give these constants external linkage; constexpr alone
// would keep them local to this file. A map only refers to its table, which therefore has to last
// as long as the program.
constexpr Conversion kConvertMagicFile{
    "MGICFILE.GVN", "MGICFILE.GVN", "MGICFILE.BAK", "MGICFILE.BA", {2500, sizeof(Magic), kMagicFields}};
constexpr Conversion kConvertHatchFile{
    "hatch.gvn", "HATCH.GVN", "hatch.bak", "hatch.ba", {214, sizeof(Hatch), kHatchFields}};
constexpr Conversion kConvertFileAreas{
    "fareas.gvn", "fareas.gvn", "fareas.bak", "fareas.ba", {2535, sizeof(Echo), kEchoFields}};
constexpr Conversion kConvertGroupFile{
    "grpfile.gvn", "grpfile.gvn", "grpfile.bak", "grpfile.ba", {2561, sizeof(GrpFileMgrRec), kGroupFields}};
constexpr Conversion kConvertNodeFile{
    "nodefile.gvn", "nodefile.gvn", "nodefile.bak", "nodefile.ba", {388, sizeof(Node), kNodeFields}};

}  // namespace gorvan
