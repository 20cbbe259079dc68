#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/address.h"
#include "shared/fields.h"
#include "shared/records/file_echo.h"
#include "shared/text/long_text.h"

namespace gorvan {

// One file as templates show it. It is also the record of the bill files and the entry of the new-file queue.
struct ToBeRepRec {
  ShortString<255> FileName;
  Le<std::int32_t> FileSize;
  Le<std::int32_t> FileDate;  // a file time
  netaddress FileFrom;
  netaddress FileOrigin;
  std::uint8_t Group = 0;
  ShortString<80> FileEcho;  // the tag of a file echo or message area, or the name of a BBS area
  ShortString<50> EchoDesc;
  ShortString<255> FileReplace;
  ShortString<20> FileMagic;
  Le<std::uint32_t> FileCrc;
  Le<double> FileCost;
  Le<double> UnitCost;
  CostUnitType UnitSize{};
  Le<std::uint16_t> DescLength;  // with the closing NUL; only the queue sets it
  Boolean PassThru;
  Le<double> DownTime;  // the estimated minutes, for a file request
  Bytes<26> Reserved722{};
  StringRecord FileDesc;  // lines are separated by CR

  // Sets Group, FileEcho, EchoDesc, UnitCost, UnitSize and PassThru.
  void SetEcho(const FileMGRrec& echo) {
    Group = echo.Group;
    FileEcho = echo.Tag.View();
    EchoDesc = echo.Description.View();
    UnitCost = echo.UnitCost;
    UnitSize = echo.CostUnit;
    PassThru = echo.Has(EchoOption::PassThru);
  }
};
static_assert(StoredRecord<ToBeRepRec> && sizeof(ToBeRepRec) == 2749 && offsetof(ToBeRepRec, Group) == 280 &&
              offsetof(ToBeRepRec, FileReplace) == 413 && offsetof(ToBeRepRec, FileCrc) == 690 &&
              offsetof(ToBeRepRec, DescLength) == 711 && offsetof(ToBeRepRec, FileDesc) == 748);

}  // namespace gorvan
