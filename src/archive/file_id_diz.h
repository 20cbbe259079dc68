// FILE_ID.DIZ, the description that an archive carries of itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shared/files/io_result.h"
#include "shared/files/temp_names.h"

namespace gorvan {

inline constexpr std::string_view kFileIdDiz = "FILE_ID.DIZ";

// The description, with CR between its lines, from the FILE_ID.DIZ (in any case) of the work directory or else of the
// first subdirectory that has one. Every line but the first is broken once when it is wider than `width`, and then
// counts twice towards `maxLines`, for which 0 is no limit.
std::optional<std::string> ReadFileIdDiz(const WorkDirectory& work, std::size_t width, int maxLines);

// Writes the description, which is not empty, in lines of at most `width` characters.
[[nodiscard]] IoResult WriteFileIdDiz(const WorkDirectory& work, std::string_view description, std::size_t width);

}  // namespace gorvan
