// Making a file echo for a TIC that names an unknown one.
#pragma once

#include <cstdint>
#include <optional>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Makes the echo from the group that fits its tag, connects the sender and whoever has asked an uplink for it,
// announces it and adds it to the BBS. Nothing, after a log line, when it is refused.
std::optional<StoredEcho> AutoAddFileEcho(TicContext& context, const TICrec& tic);

// The number, from 1, of the first uplink with that address that carries file echoes; 0 when there is none.
std::uint8_t UplinkIndexForAddress(const GORVANcfg& setup, const netaddress& address);

}  // namespace gorvan
