// REQUEST.IDX in the system directory: the files on offer for file requests, by directory. GVNUTIL writes it whole, the
// import adds to it, and the search for requested files reads it.
#pragma once

#include <string_view>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/records/file_echo.h"

namespace gorvan {

inline constexpr std::string_view kRequestIndexName = "REQUEST.IDX";

// The first character of a line. Blanks separate the fields after it.
enum class RequestIndexLine : char {
  EchoDirectoryOnce = 4,  // path, tag, group; searched only where the path first appears
  EchoDirectory = 5,      // the same, searched each time
  File = 6,               // name and, optionally, size and date; in the directory named last
  PlainDirectory = 12,    // path, security level digit
};

// Adds a file of the echo to an index that exists.
IoResult AppendRequestIdx(const Path& index, const FileMGRrec& echo, std::string_view fileName);

}  // namespace gorvan
