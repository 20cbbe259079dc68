#pragma once

#include <optional>

#include "ui/terminal/key.h"
#include "ui/terminal/screen_image.h"

namespace gorvan {

// No key that a keyboard sends: what the terminal gives for a change of its size while a key is awaited.
inline constexpr Key kTerminalResized = ExtendedKey(0xFF);

// The operator's screen and keyboard. Programs use SystemTerminal; tests feed keys and read cells through their own.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // What a screen opened now is laid out for. It follows the terminal when that is resized.
  virtual ScreenSize Size() const = 0;
  virtual bool HasColour() const = 0;

  // Never throws, so that screens can be restored while an error ends the run.
  virtual void Show(const ScreenImage& image, const ScreenCursor& cursor) = 0;

  // Waits for a key. Nothing once the input has ended or the line was hung up; kTerminalResized when the terminal has
  // changed its size.
  virtual std::optional<Key> ReadKey() = 0;
  virtual bool KeyPending() = 0;

  // Between these two the terminal is cleared and in the state it was found in, for another program to use.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

}  // namespace gorvan
