// The station of `make demo`: the hub 2:280/100, which gets three file echoes from its uplink, hatches a fourth, and
// passes them on to two nodes and a point. Its directories are relative to the station's own.
#pragma once

#include <string_view>
#include <vector>

#include "shared/address.h"
#include "shared/records/file_echo.h"
#include "shared/records/hatch.h"
#include "shared/records/magic.h"
#include "shared/records/node.h"
#include "shared/records/setup_record.h"

namespace gorvan::sample {

inline constexpr netaddress kHub{2, 280, 100, 0};
inline constexpr netaddress kUplink{2, 280, 1, 0};
inline constexpr netaddress kFirstLink{2, 280, 101, 0};
inline constexpr netaddress kSecondLink{2, 280, 102, 0};
inline constexpr netaddress kPoint{2, 280, 100, 1};

inline constexpr std::string_view kUplinkPassword = "TULIP";

GORVANcfg Setup();
NodeMGRrec SecondLink();
std::vector<NodeMGRrec> Nodes();
std::vector<GrpFileMgrRec> Groups();
std::vector<FileMGRrec> Echoes();
std::vector<MagicFileMgrRec> MagicNames();
std::vector<HatchMGRrec> HatchEntries();

}  // namespace gorvan::sample
