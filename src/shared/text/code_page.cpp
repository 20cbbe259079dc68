/*
 * Shows bytes of code page 437 on a terminal, through two tables indexed by the byte value: one of
 * Unicode characters, one of ASCII likenesses. The encoding is worked out once from the
 * environment by the caller and passed in to the functions that append pictures. The way back,
 * from Unicode to a byte, searches the upper half of the same Unicode table, so both directions
 * agree.
 */
#include "shared/text/code_page.h"

#include <cstdint>

#include "shared/environment.h"

namespace gorvan {
namespace {

constexpr std::size_t kUpperHalf = 128;

// Eight rows of 32, in byte order. Byte 0 shows as a blank, and the last entry is escaped because
// a no-break space looks like a plain one in the source.
constexpr std::u16string_view kGlyphs =
    u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    u" !\"#$%&'()*+,-./0123456789:;<=>?"
    u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    u"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// The half blocks are the shadows of buttons, which look better missing than spelt out.
constexpr std::string_view kLikenesses =
    " oo*****#o#mfdd*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>.:#|++++++|+++++"
    "++++-++++++++=+++++++++++++# || "
    "aBGpSsutFTOd8fen=+><()/~o..*n2# ";

// Any byte may be used as an index, so a table one character short would be read past its end.
static_assert(kGlyphs.size() == 256 && kLikenesses.size() == 256);

// Three bytes are enough because a char16_t holds each glyph whole; surrogate pairs are not
// handled. U+00E9 becomes C3 A9 and U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char16_t codePoint) {
  const auto continuation = [codePoint](int shift) { return static_cast<char>(0x80 | (codePoint >> shift & 0x3F)); };
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += {static_cast<char>(0xC0 | codePoint >> 6), continuation(0)};
  } else {
    out += {static_cast<char>(0xE0 | codePoint >> 12), continuation(6), continuation(0)};
  }
}

}  // namespace

TerminalEncoding EncodingOfLocale() {
  // In the order in which POSIX ranks them. The first that is not empty decides, even against
  // UTF-8: LC_ALL=C with LANG=en_US.UTF-8 gives Ascii.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string locale = GetEnv(variable);
    if (locale.empty()) continue;
    for (const char* spelling : {"UTF-8", "utf-8", "UTF8", "utf8"}) {
      if (locale.find(spelling) != locale.npos) return TerminalEncoding::Utf8;
    }
    break;
  }
  return TerminalEncoding::Ascii;
}

void AppendGlyph(std::string& out, char byte, TerminalEncoding encoding) {
  // Where char is signed, a byte from 128 upwards would otherwise be a negative index.
  const auto index = static_cast<std::uint8_t>(byte);
  if (encoding == TerminalEncoding::Utf8) {
    AppendUtf8(out, kGlyphs[index]);
  } else {
    out += kLikenesses[index];
  }
}

std::string Glyphs(std::string_view text, TerminalEncoding encoding) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, kReplacement.size()) == kReplacement) {
      out += encoding == TerminalEncoding::Utf8 ? kReplacement : "?";
      // The loop's own step skips the last of the three bytes.
      at += kReplacement.size() - 1;
    } else {
      AppendGlyph(out, text[at], encoding);
    }
  }
  return out;
}

// Characters below 128 give nullopt, plain ASCII letters too, so a caller has to deal with those
// itself. U+00E9 is found at index 130.
std::optional<char> CodePageByte(char32_t codePoint) {
  for (std::size_t index = kUpperHalf; index < kGlyphs.size(); ++index) {
    if (kGlyphs[index] == codePoint) return static_cast<char>(index);
  }
  return std::nullopt;
}

}  // namespace gorvan
