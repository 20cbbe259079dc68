// What the steps of forwarding hand each other about one file and one system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/stored.h"
#include "fileecho/tic/tic_record.h"
#include "msgbase/flavours.h"
#include "shared/files/path.h"

namespace gorvan::forward {

// Log levels.
inline constexpr int kImportLevel = 1;
inline constexpr int kOutboundLevel = 2;

// The netmail text that tells of a file.
struct Announcement {
  std::string_view Template;
  const TICrec& Tic;
  const FileMGRrec& Echo;
};

// The system that is handed the files: for a routed link, the one it is routed through.
struct Destination {
  StoredNode Node;
  std::uint8_t Aka = 0;
  FlavourTypeSet Flavour;
  // Ends the log lines.
  std::string Note;
  // Null when the system gets none.
  const Announcement* Announce = nullptr;

  std::string Name() const { return AddressToStr(Node.Address); }
};

// Either may be empty.
struct Parcel {
  // Stays when it has been sent.
  Path File;
  // A TIC, or an archive that holds some. It is this system's alone, and goes when it has been sent.
  Path Tic;

  bool HasFile() const { return !File.Text().empty(); }
  bool HasTic() const { return !Tic.Text().empty(); }
};

}  // namespace gorvan::forward
