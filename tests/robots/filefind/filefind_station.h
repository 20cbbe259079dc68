// A station with BBS file areas and FileFind areas, on which whole FileFind runs are made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "filebase/file_lists.h"
#include "msgbase/bases/message_bases.h"
#include "msgbase/poster.h"
#include "robots/filefind/filefind.h"
#include "support/bbs_station.h"

namespace gorvan::test {

// Lists the files of area n in its FILES.BBS, each with data on disk, and answers in reply.apl.
class FileFindStation : public BbsStation {
 public:
  FileFindStation() : BbsStation(0) {
    setup.FileFindMaxAge = 0;
    dir.Write("templates/REPLY.apl",
              "Found for @MSGTO\r\n@AREABEGIN\r\nArea @AREANR @FILEECHO\r\n@FILEBEGIN\r\n@FILENAME @FILESIZE\r\n"
              "@END\r\n@END\r\nEnd\r\n");
  }

  // Files given as "NAME description", listed in that order.
  void ListFiles(std::uint16_t area, std::string_view name, const std::vector<std::string>& entries) {
    AddBbsArea(area).Name = name;
    std::string list;
    for (const std::string& entry : entries) {
      list += entry + "\r\n";
      const std::string fileName = entry.substr(0, entry.find(' '));
      dir.Write(Concat(AreaDir(area), fileName), std::string(fileName.size(), 'x'));
    }
    dir.Write(Concat(AreaDir(area), "FILES.BBS"), list);
  }

  // Scans and answers in the same kind of base, searching areas 1 to 9.
  AreaMGRRec& AddFileFindArea(std::string_view name, MsgBaseType kind) {
    AreaMGRRec& area = Station::AddFileFindArea(name);
    area.ScanType = area.ReplyType = kind;
    area.ReplyTemplate = "REPLY";
    for (int number = 1; number <= 9; ++number) area.FileAreas.Set(number);
    return area;
  }

  // Stage by stage, as the processing program runs them.
  void RunFileFind(const std::function<void(FileFind&)>& betweenScans = {}) {
    Prepare();
    Config& config = Reopen();
    Poster poster(config, log, counters);
    RegisterMessageBases(poster, config, log);
    FileLists lists(config, log);
    FileFind fileFind({config, log, counters, poster, lists});
    fileFind.ScanMessageBases();
    if (betweenScans) betweenScans(fileFind);
    fileFind.ProcessRequests();
  }

  // Writes the configuration and the file-area list, once.
  void Prepare() {
    if (begun_) return;
    Begin();
    begun_ = true;
  }

 private:
  bool begun_ = false;
};

}  // namespace gorvan::test
