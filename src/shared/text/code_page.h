// Code page 437 as a terminal shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gorvan {

enum class TerminalEncoding { Ascii, Utf8 };

// UTF-8 when the locale names it, else ASCII. Every program decides alike, full screen or line by line.
TerminalEncoding EncodingOfLocale();

// Appends the picture of a byte, or its nearest likeness in ASCII. No byte ever becomes a control character.
void AppendGlyph(std::string& out, char byte, TerminalEncoding encoding);

// The text with every byte turned into its picture. The UTF-8 bytes of U+FFFD, which the log has for a character that
// a packet's product name lacks, become the terminal's own replacement character.
std::string Glyphs(std::string_view text, TerminalEncoding encoding);

// The byte from 128 upwards that shows a Unicode character.
std::optional<char> CodePageByte(char32_t codePoint);

}  // namespace gorvan
