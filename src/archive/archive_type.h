// Telling which archiver made a file, and what the file is called once another has repacked it.
#pragma once

#include <string>
#include <string_view>

#include "shared/files/path.h"

namespace gorvan {

struct GORVANcfg;

// The places that these formats have in the table of archivers.
inline constexpr int kArcArchiver = 1;
inline constexpr int kArjArchiver = 2;
inline constexpr int kPakArchiver = 4;

struct ArchiveType {
  static constexpr int kUnknown = 0;
  // No signature fits, but the setup has an unpacker for such files.
  static constexpr int kExtra = 255;

  // One of these two, or the number of an archiver of the setup, 1 to 10.
  int Archiver = kUnknown;
  // It carries an authenticity-verification mark, which any change destroys.
  bool AvProtected = false;

  constexpr bool IsUnknown() const { return Archiver == kUnknown; }
  // Of one of the setup's ten archivers, which can also pack.
  constexpr bool IsConfigured() const { return Archiver != kUnknown && Archiver != kExtra; }

  bool operator==(const ArchiveType&) const = default;
};

// The first archiver whose signature the file bears. A file that cannot be read is unknown.
ArchiveType DetectArchiveType(const GORVANcfg& setup, const Path& file);

// The name of an archive after conversion from one archiver to another: FILE.ARJ becomes FILE.ZIP, the volume FILE.A01
// becomes FILE.Z01, and README becomes README.ZIP. An extension in lower case stays in lower case.
std::string ConvertedArchiveName(const GORVANcfg& setup, std::string_view fileName, int fromArchiver, int toArchiver);

}  // namespace gorvan
