/*
 * Computes the CRCs of a JAM base; names are lowered first, so case makes no difference.
 */
#include "msgbase/bases/jam/jam_format.h"

#include "shared/crc32.h"
#include "shared/text/strings.h"

namespace gorvan {

std::uint32_t JamStrCrc32(std::string_view text) { return Crc32().Add(text).Register(); }

std::uint32_t JamNameCrc(std::string_view name) { return JamStrCrc32(LowerStr(name)); }

}  // namespace gorvan
