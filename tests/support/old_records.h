// One record of each file that the upgrade converts, in the old layout and as it must come out. The offsets are written
// out here, apart from the conversion's own tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/fields.h"

namespace gorvan::test {

// Each call puts one field into both images, at its own offset in each, and returns the record for
// chaining. New stays zero where no field is put, so rubbish carried over by the conversion would
// differ from it.
struct OldRecord {
  // Whatever of the old record is not named below holds rubbish.
  OldRecord(std::string fileName, std::string backupName, std::size_t oldSize, std::size_t newSize)
      : FileName(std::move(fileName)), BackupName(std::move(backupName)), Old(oldSize, '\xEE'), New(newSize, '\0') {}

  // A field must end within its record: replacing past the end would lengthen the string.
  OldRecord& Put(std::size_t from, std::size_t to, std::string_view oldBytes, std::string_view newBytes) {
    Old.replace(from, oldBytes.size(), oldBytes);
    New.replace(to, newBytes.size(), newBytes);
    return *this;
  }
  // A length byte and the characters, without the rest of the field. "HUBINFO" at 0 fills bytes 0
  // to 7, and what follows stays 0xEE in Old and zero in New.
  OldRecord& Text(std::size_t from, std::size_t to, std::string_view text) {
    const std::string bytes = static_cast<char>(text.size()) + std::string(text);
    return Put(from, to, bytes, bytes);
  }
  // Takes capacity + 1 bytes. The letter follows from the old offset, 'p' for 41, to tell
  // neighbouring fields apart.
  OldRecord& Full(std::size_t from, std::size_t to, std::size_t capacity) {
    return Text(from, to, std::string(capacity, static_cast<char>('a' + from % 26)));
  }
  // The values run from 100 to 250, so none is zero, and depend on the old offset, so bytes taken
  // from a wrong place show up: offset 208 gives 157.
  OldRecord& Copied(std::size_t from, std::size_t to, std::size_t count) {
    std::string bytes;
    for (std::size_t offset = from; offset < from + count; ++offset) bytes += static_cast<char>(100 + offset % 151);
    return Put(from, to, bytes, bytes);
  }
  // The real is 1.25 times 2 to the power.
  OldRecord& Real(std::size_t from, std::size_t to, int power) {
    // The first byte is the exponent plus 129, and 0x20 in the last adds a quarter: power 2 gives
    // 0x83 and 5.0. Six bytes become eight, so later fields move on by two.
    return Put(from, to, std::string{static_cast<char>(0x81 + power), 0, 0, 0, 0, 0x20},
               BytesOf(Le<double>(1.25 * (1 << power))));
  }

  std::string FileName;
  std::string BackupName;
  std::string Old;
  std::string New;
};

// Everything from 13 on moves by 28, and the new bytes 13 to 40 stay zero.
inline OldRecord OldHatchEntry() {
  OldRecord hatch("Hatch.Gvn", "hatch.bak", 214, 242);
  return hatch.Text(0, 0, "HUBINFO")
      .Full(13, 41, 79)
      .Full(93, 121, 12)
      .Full(106, 134, 20)
      .Full(127, 155, 80)
      .Copied(208, 236, 2);
}

inline OldRecord OldMagicName() {
  OldRecord magic("mgicfile.gvn", "MGICFILE.BAK", 2500, 2556);
  magic.Copied(0, 0, 1).Full(1, 1, 12).Full(14, 14, 12).Text(27, 55, "TARGET").Full(40, 96, 60).Full(101, 157, 60);
  return magic.Copied(162, 218, 3).Copied(205, 261, 2295);
}

// Leaves out the reals at 196 and 204, which only the group puts. In a plain echo those bytes are
// rubbish that must come out as zero.
inline OldRecord WithEchoFields(OldRecord echo) {
  echo.Full(0, 0, 40).Full(41, 41, 12).Full(54, 54, 55).Copied(110, 110, 6).Full(116, 116, 60).Copied(177, 177, 10);
  return echo.Full(187, 187, 8).Copied(202, 204, 2).Copied(210, 214, 16).Copied(240, 244, 2295);
}

inline OldRecord OldEcho() { return WithEchoFields({"FAREAS.GVN", "fareas.bak", 2535, 2539}); }

inline OldRecord OldGroup() {
  return WithEchoFields({"grpfile.GVN", "grpfile.bak", 2561, 2565})
      .Real(196, 196, 0)
      .Real(204, 206, 1)
      .Full(2535, 2539, 25);
}

// Five reals grow by two bytes each, hence 388 to 398.
inline OldRecord OldNode() {
  OldRecord node("NODEFILE.GVN", "nodefile.bak", 388, 398);
  node.Copied(0, 0, 8).Full(8, 8, 35).Text(44, 44, "SECRET").Copied(65, 65, 46).Full(111, 111, 20).Copied(132, 132, 43);
  node.Real(175, 175, 0).Real(181, 183, 1).Real(187, 191, 2).Copied(193, 199, 2).Real(195, 201, 3).Copied(201, 209, 2);
  return node.Full(203, 211, 60).Real(264, 272, 4).Full(270, 280, 8).Full(279, 289, 60).Copied(340, 350, 5);
}

// In the order of a forced run.
inline std::vector<OldRecord> OldRecords() {
  return {OldHatchEntry(), OldMagicName(), OldEcho(), OldGroup(), OldNode()};
}

inline std::string Repeated(std::string_view record, int count) {
  std::string bytes;
  while (count-- > 0) bytes += record;
  return bytes;
}

}  // namespace gorvan::test
