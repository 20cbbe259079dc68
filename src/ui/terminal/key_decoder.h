// Turns the bytes that terminals send (xterm, the FreeBSD and Linux consoles, tmux, screen, rxvt) into keys.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "shared/text/code_page.h"
#include "ui/terminal/key.h"

namespace gorvan {

struct DecodedKey {
  // The bytes used up. 0: they are only the beginning of a key.
  std::size_t Length = 0;
  // Nothing for bytes that mean no key of ours.
  std::optional<Key> Value;
};

// Whether the rest of a sequence may still arrive. It is what tells the Esc key from the start of a sequence.
enum class MoreInput { Possible, None };

// The first key of some bytes. With MoreInput::None at least one byte is used up, if there is one.
DecodedKey DecodeKey(std::string_view bytes, TerminalEncoding encoding, MoreInput more);

}  // namespace gorvan
