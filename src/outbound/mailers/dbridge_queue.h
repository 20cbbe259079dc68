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

namespace gorvan {

// Three digits from "0" to "Z"; nothing for a value above 46655.
std::optional<std::string> Base36Str3(std::uint16_t value);

// Appends a line for each file, all or none. The directory ends in "/". False also for an address that has no queue
// name, and for a path with a blank or a control character, which the line cannot hold.
[[nodiscard]] bool AddDBridgeQueueEntry(std::string_view directory, const netaddress& address,
                                        std::span<const Attachment> files, FlavourTypeSet flavours);
// The system's queue holds a line for the file: the mailer is still to send it.
bool IsInDBridgeQueue(std::string_view directory, const netaddress& address, const Path& file);

}  // namespace gorvan
