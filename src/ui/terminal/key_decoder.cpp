/*
 * Takes one key off the front of a byte buffer and tells how many bytes it used. DecodeKey
 * branches on the first byte: an escape goes to DecodeEscape, which tries a sequence, then Alt
 * with a key, then a bare Esc; in UTF-8 a byte above 127 goes to DecodeUtf8. A length of 0 asks
 * for the same bytes again with more behind them, while a length without a key means bytes to
 * drop. Nothing is remembered between calls, so the caller removes the used bytes itself.
 */
#include "ui/terminal/key_decoder.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace gorvan {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kDelete = '\x7F';
constexpr std::size_t kLongestSequence = 32;
constexpr DecodedKey kIncomplete;

// A key that is named by the last letter of its sequence or by the number before a "~".
struct SequenceKey {
  char Letter;
  int Number;
  Key Plain;
  std::optional<Key> WithCtrl;
};

// The first match wins. A 0 stands for no letter or no number, and an entry with both, such as "H"
// and 1, serves ESC [ H as well as ESC [ 1 ~.
constexpr SequenceKey kSequenceKeys[] = {
    {'A', 0, Key::Up},
    {'B', 0, Key::Down},
    {'C', 0, Key::Right, Key::CtrlRight},
    {'D', 0, Key::Left, Key::CtrlLeft},
    {'c', 0, Key::CtrlRight},
    {'d', 0, Key::CtrlLeft},
    {'Z', 0, Key::ShiftTab},
    {'H', 1, Key::Home, Key::CtrlHome},
    {0, 2, Key::Ins},
    {0, 3, Key::Del},
    {'F', 4, Key::End, Key::CtrlEnd},
    {0, 5, Key::PgUp, Key::CtrlPgUp},
    {0, 6, Key::PgDn, Key::CtrlPgDn},
    {0, 7, Key::Home, Key::CtrlHome},
    {0, 8, Key::End, Key::CtrlEnd},
    {'P', 11, Key::F1},
    {'Q', 12, Key::F2},
    {'R', 13, Key::F3},
    {'S', 14, Key::F4},
    {0, 15, Key::F5},
    {0, 17, Key::F6},
    {0, 18, Key::F7},
    {0, 19, Key::F8},
    {0, 20, Key::F9},
    {0, 21, Key::F10},
};

constexpr int kNoModifier = 1;
constexpr int kCtrlModifier = 5;

// Without digits, or with a number too large for an int, from_chars leaves the fallback as it was.
// It stops at the first other character, so "1;5" gives 1.
int NumberOr(std::string_view text, int fallback) {
  std::from_chars(text.data(), text.data() + text.size(), fallback);
  return fallback;
}

// The parameters are "number;modifier", each of which may be missing. rxvt ends with "^" in place of "~" for Ctrl.
std::optional<Key> KeyOfSequence(std::string_view parameters, char last) {
  const std::size_t semicolon = parameters.find(';');
  const int number = NumberOr(parameters, 0);
  int modifier = semicolon == parameters.npos ? kNoModifier : NumberOr(parameters.substr(semicolon + 1), kNoModifier);
  if (last == '^') modifier = kCtrlModifier;

  const bool byNumber = last == '~' || last == '^';
  for (const SequenceKey& key : kSequenceKeys) {
    // Number 0 is refused, or a "~" without a number would match the arrows. For a letter the
    // number does not count: "1;5" before "C" gives CtrlRight.
    if (byNumber ? number == 0 || key.Number != number : key.Letter != last) continue;
    if (modifier == kNoModifier) return key.Plain;
    // Any other modifier gives no key rather than the plain one.
    return modifier == kCtrlModifier ? key.WithCtrl : std::nullopt;
  }
  return std::nullopt;
}

// The Linux console sends F1 to F5 as ESC [ [ A to E.
DecodedKey DecodeConsoleFunctionKey(std::string_view bytes) {
  constexpr std::size_t kLength = 4;
  if (bytes.size() < kLength) return kIncomplete;
  const char letter = bytes[kLength - 1];
  if (letter < 'A' || letter > 'E') return {kLength};
  return {kLength, ExtendedKey(CodeOf(Key::F1) + letter - 'A')};
}

// After ESC [ or ESC O come digits and punctuation, and one byte that ends the sequence.
DecodedKey DecodeSequence(std::string_view bytes) {
  constexpr std::size_t kStart = 2;
  if (bytes.starts_with("\x1B[[")) return DecodeConsoleFunctionKey(bytes);
  if (bytes.starts_with("\x1BOM")) return {kStart + 1, Key::Enter};

  for (std::size_t end = kStart; end < bytes.size(); ++end) {
    const auto byte = static_cast<std::uint8_t>(bytes[end]);
    // The byte that breaks the sequence is not used up: ESC [ 1 ESC drops three bytes, and the
    // second ESC starts a new key.
    if (byte < ' ' || byte > '~' || end == kLongestSequence) return {end};
    if (byte >= '@' || byte == '$') return {end + 1, KeyOfSequence(bytes.substr(kStart, end - kStart), bytes[end])};
  }
  return kIncomplete;
}

std::optional<Key> AltKey(char letter) {
  struct KeyboardRow {
    std::string_view Letters;
    std::uint8_t FirstScanCode;
  };
  constexpr KeyboardRow kRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  for (const KeyboardRow& row : kRows) {
    const std::size_t place = row.Letters.find(CodeOf(UpperKey(TypedKey(letter))));
    // "e" is at place 2 of its row, so its scan code is 16 + 2 = 18, that of AltE.
    if (place != row.Letters.npos) return ExtendedKey(row.FirstScanCode + place);
  }
  return std::nullopt;
}

DecodedKey DecodeEscape(std::string_view bytes, MoreInput more) {
  if (bytes.size() == 1) return more == MoreInput::Possible ? kIncomplete : DecodedKey{1, Key::Esc};
  if (bytes[1] == '[' || bytes[1] == 'O') {
    const DecodedKey key = DecodeSequence(bytes);
    if (key.Length > 0 || more == MoreInput::Possible) return key;
    // ESC O with nothing more to come may be Alt with O, so it goes on to AltKey. Any other
    // unfinished sequence is dropped whole.
    if (bytes != "\x1BO") return {bytes.size()};
  }
  if (bytes[1] == kDelete) return {2, Key::AltBackspace};
  if (const auto alt = AltKey(bytes[1])) return {2, alt};
  return {1, Key::Esc};
}

DecodedKey DecodeUtf8(std::string_view bytes, MoreInput more) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::size_t length = std::countl_one(lead);
  if (length < 2 || length > 4) return {1};

  // The mask keeps the payload of the lead byte. C3 A9 has length 2: C3 & 1F = 3, then 3 << 6 | 29
  // = E9.
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t index = 1; index < length; ++index) {
    if (index == bytes.size()) return more == MoreInput::Possible ? kIncomplete : DecodedKey{index};
    const auto continuation = static_cast<std::uint8_t>(bytes[index]);
    // A byte that does not continue the character stays in the buffer, to be read as the start of
    // the next key.
    if (std::countl_one(continuation) != 1) return {index};
    codePoint = codePoint << 6 | (continuation & 0x3F);
  }
  const auto byte = CodePageByte(codePoint);
  return byte ? DecodedKey{length, TypedKey(*byte)} : DecodedKey{length};
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, TerminalEncoding encoding, MoreInput more) {
  if (bytes.empty()) return kIncomplete;
  const char first = bytes[0];
  if (first == '\0') return {1};
  if (first == kEscape) return DecodeEscape(bytes, more);
  if (first == kDelete) return {1, Key::Backspace};
  // TypedKey makes the comparison unsigned, as char may be signed.
  if (encoding == TerminalEncoding::Utf8 && TypedKey(first) > TypedKey(kDelete)) return DecodeUtf8(bytes, more);
  return {1, TypedKey(first)};
}

}  // namespace gorvan
