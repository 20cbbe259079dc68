// T-Mail's file boxes: a directory for each system, all of whose files are sent and then deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/address.h"
#include "shared/files/file_operations.h"

namespace gorvan {

class Log;

// The low 15 bits as three digits from "0" to "V".
std::string Base32Str3(std::uint16_t value);

// "024SS001.00" for 2:5020/1, with "H" after it for the box of held files.
std::string FileBoxName(const netaddress& address, bool hold);

enum class Boxed {
  Placed,
  Waiting,  // a copy of the file waited there already, as a run that was stopped leaves one
  Refused,
};

// Makes the box when it is missing. The file appears there whole, and never in place of another of its name, which the
// mailer is still to send: that is refused. A failure is named in the log with the path and the reason.
[[nodiscard]] Boxed PutInFileBox(std::string_view box, const Path& file, Transfer transfer, Log& log);

}  // namespace gorvan
