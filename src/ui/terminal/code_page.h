// Code page 437 as a terminal shows it.
#pragma once

#include <optional>
#include <string>

namespace gorvan {

enum class TerminalEncoding { Ascii, Utf8 };

// Appends the picture of a byte, or its nearest likeness in ASCII. No byte ever becomes a control character.
void AppendGlyph(std::string& out, char byte, TerminalEncoding encoding);

// The byte from 128 upwards that shows a Unicode character.
std::optional<char> CodePageByte(char32_t codePoint);

}  // namespace gorvan
