// Puts the size of a picture in front of its description: "(640x480x256) Sunset". The description comes back unchanged
// when the file cannot be read or recognised, and when it already holds one of the three numbers.
#pragma once

#include <string>
#include <string_view>

#include "shared/files/path.h"

namespace gorvan {

// Only for GIF87a.
[[nodiscard]] std::string AddGifDimensions(const Path& path, std::string_view description);

// Only for baseline JFIF, which is always said to have 256 colours. No signature is checked.
[[nodiscard]] std::string AddJpegDimensions(const Path& path, std::string_view description);

}  // namespace gorvan
