// The TIC file, which travels beside each file of a file echo and describes it: its record and its reader.
// See tic_writer.h for outgoing TICs and local_tic.h for the record of a file that came without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"
#include "shared/files/path.h"
#include "shared/time/clock.h"

namespace gorvan {

inline constexpr std::size_t kMaxTicPathLines = 35;
inline constexpr std::size_t kMaxSeenBy = 512;
inline constexpr std::size_t kShortDescLimit = 255;

struct TICrec {
  std::string Area;  // upper case
  netaddress Origin;
  netaddress To;  // zone 0: for whoever receives it
  netaddress From;
  std::string FromText;  // the From line as it came, for the log
  std::string File;      // upper case as read; spelled as on disk once the file is found
  std::string Desc;      // one line
  std::string Ldesc;     // lines separated by CR
  std::string Crc;       // eight upper-case hex digits, or empty
  std::vector<std::string> Path;
  std::vector<netaddress> SeenBy;  // no address twice
  std::string Pw;                  // upper case
  bool Hatch = false;              // this system has hatched the file
  std::string Pth;                 // the directory of a hatched file
  FileTime FileDate = 0;
  std::int64_t Size = 0;
  std::string Replaces;  // a name or mask, upper case
  std::string Magic;     // upper case
  std::string Created;
  std::int32_t Release = 0;  // seconds since 1970; 0: at once
  std::string Areadesc;
  double Cost = 0;  // in whole currency units; the file has hundredths
  std::uint32_t HatchSec = 0;
  bool CopyFileOnly = false;  // a hatched file also stays where it is

  bool HasSeen(const netaddress& address) const { return AddressInList(address, SeenBy); }
  // True when the address was appended: it was not there yet and the list had room.
  bool AddSeenBy(const netaddress& address);
};

// The first line of a long description, as far as it fits a short one.
std::string ShortDescOf(std::string_view longDescription);

// No text is an error: unknown keywords are passed over, a bad number is 0, and what an address lacks is taken from the
// station's main address.
TICrec ParseTic(std::string_view text, const netaddress& mainAddress);

// Nothing when the file cannot be read.
std::optional<TICrec> ReadTicFile(const Path& file, const netaddress& mainAddress);
// Its bytes, as far as a TIC is read; nothing when it cannot be read.
std::optional<std::string> ReadTicBytes(const Path& file);

}  // namespace gorvan
