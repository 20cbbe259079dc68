#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_area_list.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan::test {

// A station with a DOS BBS, whose drive C: is the directory c/. The BBS has its system files in C:\BBS, its
// configuration in C:\CFG and its file bases in C:\FDB. Begin writes the compiled file-area list and opens the station.
class BbsStation : public Station {
 public:
  explicit BbsStation(std::uint8_t bbsType) : Station(kHub, RamDisk()) {
    header.BbsType = bbsType;
    header.BbsPath = "C:\\BBS\\";
    header.BbsConfigDir = "C:\\CFG\\";
    header.BbsFileBaseDir = "C:\\FDB\\";
  }

  // Area n lies in C:\AREAn. The record is good until the next is added.
  FileAreaRecord& AddBbsArea(std::uint16_t number, std::string_view listPath = "") {
    FileAreaRecord& area = areas.emplace_back();
    area.Path = Concat("C:\\AREA", number, '\\');
    area.ListPath = listPath;
    area.Number = number;
    area.PathCrc = StrCrc32(area.Path);
    header.HighestArea = std::max<std::uint16_t>(header.HighestArea, number);
    dir.MakeDir(AreaDir(number));
    return area;
  }

  std::string AreaDir(std::uint16_t number) const { return dir / Concat("c/area", number, '/'); }

  Config& Begin() {
    dir.Write("system/ftrans.cfg", Concat("C:\\ ", dir.MakeDir("c"), '\n'));
    dir.Write("system/FILEAREA.GVN", Concat(BytesOf(header), BytesOfAll(areas)));
    return Open();
  }

  FileAreaHeader header;
  std::vector<FileAreaRecord> areas;
};

}  // namespace gorvan::test
