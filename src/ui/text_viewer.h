#pragma once

#include <cstdint>
#include <string_view>

#include "shared/files/text_file.h"
#include "ui/dialog_kit.h"

namespace gorvan {

// Help texts are indented by four blanks, which the viewer takes off.
enum class ViewMode { Text, Help };

// Lets the user page through, search and print a file, starting at the line that holds the byte offset.
// Printing writes the file "LPT1" in the current directory.
void ViewTextFile(DialogKit& kit, TextReader& file, std::int64_t start, std::string_view title,
                  ViewMode mode = ViewMode::Text);

}  // namespace gorvan
