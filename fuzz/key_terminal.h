// What the targets for the setup screens make of their input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "support/scripted_terminal.h"

namespace gorvan {

class KeyTerminal final : public test::ScriptedTerminal {
 public:
  // A byte below the blank stands for one of the special keys.
  KeyTerminal(std::string_view keys, std::span<const Key> special) : keys_(keys), special_(special) {}

  // The screen is copied once for each key, not for each change.
  void Show(const ScreenImage& image, const ScreenCursor& /*cursor*/) override { shown_ = &image; }

  // Every offer to create a directory is declined. That uses a key up, as the text may be one that was typed.
  std::optional<Key> ReadKey() override {
    if (keys_.empty()) return std::nullopt;
    const auto code = static_cast<std::uint8_t>(keys_.front());
    keys_.remove_prefix(1);
    if (shown_ != nullptr) ScriptedTerminal::Show(*shown_, {});
    if (Shows("Create directory?")) return TypedKey('N');
    return code < ' ' ? special_[code % special_.size()] : TypedKey(static_cast<char>(code));
  }

 private:
  std::string_view keys_;
  std::span<const Key> special_;
  const ScreenImage* shown_ = nullptr;
};

// Up to the next "||".
inline std::string_view TakePart(std::string_view& input) {
  const std::string_view part = input.substr(0, input.find("||"));
  input.remove_prefix(std::min(input.size(), part.size() + 2));
  return part;
}

// So that a short input fills many records.
inline std::string FilledWith(std::string_view bytes, std::size_t size) {
  std::string filled(size, '\0');
  for (std::size_t at = 0; at < size && !bytes.empty(); ++at) filled[at] = bytes[at % bytes.size()];
  return filled;
}

}  // namespace gorvan
