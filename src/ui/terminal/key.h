#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace gorvan {

inline constexpr std::uint16_t kExtendedKey = 0x100;

// One key press: a typed character of code page 437, or an extended key with its PC scan code. The two kinds never
// compare equal, so a typed "C" is not F9.
enum class Key : std::uint16_t {
  Backspace = 8,
  Tab = 9,
  CtrlEnter = 10,
  Enter = 13,
  Esc = 27,
  Space = 32,

  AltBackspace = kExtendedKey + 14,
  ShiftTab,
  AltE = kExtendedKey + 18,
  AltD = kExtendedKey + 32,
  AltZ = kExtendedKey + 44,
  F1 = kExtendedKey + 59,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Home = kExtendedKey + 71,
  Up,
  PgUp,
  Left = kExtendedKey + 75,
  Right = kExtendedKey + 77,
  End = kExtendedKey + 79,
  Down,
  PgDn,
  Ins,
  Del,
  CtrlLeft = kExtendedKey + 115,
  CtrlRight,
  CtrlEnd,
  CtrlPgDn,
  CtrlHome,
  CtrlPgUp = kExtendedKey + 132,
};

constexpr Key TypedKey(char character) { return static_cast<Key>(static_cast<std::uint8_t>(character)); }
constexpr Key ExtendedKey(std::uint8_t scanCode) { return static_cast<Key>(kExtendedKey + scanCode); }
// Of an upper-case letter.
constexpr Key CtrlKey(char letter) { return static_cast<Key>(letter - 'A' + 1); }

constexpr bool IsExtended(Key key) { return static_cast<std::uint16_t>(key) >= kExtendedKey; }
// A typed character from the blank upwards.
constexpr bool IsPrintable(Key key) { return key >= Key::Space && !IsExtended(key); }
// The character of a typed key, the scan code of an extended one.
constexpr char CodeOf(Key key) { return static_cast<char>(key); }

constexpr Key UpperKey(Key key) {
  return key >= TypedKey('a') && key <= TypedKey('z') ? TypedKey(static_cast<char>(CodeOf(key) - 'a' + 'A')) : key;
}

class KeySet {
 public:
  KeySet() = default;
  KeySet(std::initializer_list<Key> keys) {
    for (Key key : keys) Add(key);
  }

  void Add(Key key) { members_.set(static_cast<std::size_t>(key)); }
  void Remove(Key key) { members_.reset(static_cast<std::size_t>(key)); }
  bool Has(Key key) const { return members_.test(static_cast<std::size_t>(key)); }

 private:
  std::bitset<2 * kExtendedKey> members_;
};

}  // namespace gorvan
