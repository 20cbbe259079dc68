// D'Bridge's queue: a text file for each system, with a line for each file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "msgbase/flavours.h"
#include "outbound/mailers/attachment.h"
#include "shared/address.h"
#include "shared/files/io_result.h"

namespace gorvan {

// Three digits from "0" to "Z"; nothing for a value above 46655.
std::optional<std::string> Base36Str3(std::uint16_t value);

// Appends a line for each file, all or none: lines whose close failed are cut off again. The directory ends in "/".
// An address that has no queue name fails as a path that is not found, and so does a path with a blank or a control
// character, which the line cannot hold.
[[nodiscard]] IoResult AddDBridgeQueueEntry(std::string_view directory, const netaddress& address,
                                            std::span<const Attachment> files, FlavourTypeSet flavours);
// Where the system's queue lies; nothing for an address that has no queue name.
std::optional<Path> DBridgeQueueFile(std::string_view directory, const netaddress& address);
// The system's queue holds a line for the file: the mailer is still to send it.
bool IsInDBridgeQueue(std::string_view directory, const netaddress& address, const Path& file);

}  // namespace gorvan
