// The File command on a test station, for the tests, benchmarks and fuzz targets that link the file-echo library.
#pragma once

#include <string>
#include <string_view>

#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/process_tics.h"
#include "fileecho/run/command_line.h"
#include "msgbase/poster.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/station.h"

namespace gorvan::test {

// In the station's present run.
inline void ProcessTicsOf(Station& station, const CommandLine& switches = {}) {
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  FileLists lists(config, station.log);
  Forwarder forwarder(config, station.log, station.counters, poster);
  ProcessTics({config, station.log, station.counters, switches, poster, lists, forwarder});
}

// As kUplink would send it. A line that is added takes the place of one of these, except for Desc.
inline std::string TicFromUplink(std::string_view area, std::string_view name, std::string_view contents) {
  return Concat("Area ", area, "\r\nOrigin 2:5/5\r\nFrom 2:280/1\r\nFile ", name, "\r\nSize ", contents.size(),
                "\r\nDesc About it\r\nCrc ", HexLong(StrCrc32(contents)),
                "\r\nPath 2:280/1 1709640000 Tue Mar 05 12:00:00 2024 UTC\r\nSeenby 2:280/1\r\n");
}

}  // namespace gorvan::test
