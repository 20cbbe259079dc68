// A terminal for tests of screens: keys go in from a script, cells come out.
//
//   test::ScriptedKit ui;
//   ui.Type("{Down}abc{Ctrl-Y}").Then([&] { EXPECT_TRUE(ui.Shows("Select")); }).Type("{Enter}");
//   RunTheScreen(ui.kit);
//   EXPECT_TRUE(ui.Showed("Save changes?"));
//
// When the script is used up the input has ended, and a dialog that wants another key throws FatalError.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ui/dialog_kit.h"

namespace gorvan::test {

// A name of the enumeration Key, or "Ctrl-" and a capital.
inline Key KeyNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"Backspace", Key::Backspace},
      {"Tab", Key::Tab},
      {"CtrlEnter", Key::CtrlEnter},
      {"Enter", Key::Enter},
      {"Esc", Key::Esc},
      {"Space", Key::Space},
      {"ShiftTab", Key::ShiftTab},
      {"AltBackspace", Key::AltBackspace},
      {"AltD", Key::AltD},
      {"AltE", Key::AltE},
      {"AltZ", Key::AltZ},
      {"Home", Key::Home},
      {"Up", Key::Up},
      {"PgUp", Key::PgUp},
      {"Left", Key::Left},
      {"Right", Key::Right},
      {"End", Key::End},
      {"Down", Key::Down},
      {"PgDn", Key::PgDn},
      {"Ins", Key::Ins},
      {"Del", Key::Del},
      {"CtrlLeft", Key::CtrlLeft},
      {"CtrlRight", Key::CtrlRight},
      {"CtrlEnd", Key::CtrlEnd},
      {"CtrlPgDn", Key::CtrlPgDn},
      {"CtrlHome", Key::CtrlHome},
      {"CtrlPgUp", Key::CtrlPgUp},
  };
  for (const auto& [known, key] : kNames) {
    if (known == name) return key;
  }
  if (name.starts_with("Ctrl-")) return CtrlKey(name.back());
  if (name.starts_with('F')) return ExtendedKey(CodeOf(Key::F1) - 1 + std::stoi(std::string(name.substr(1))));
  throw std::invalid_argument("no such key: " + std::string(name));
}

// Texts are in code page 437, and columns and rows are those of the real screen, from 1.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(ScreenSize size = {}, bool colour = true) : size_(size), image_(size), colour_(colour) {}

  // Adds keys to the script: characters as they stand, other keys by name in braces.
  ScriptedTerminal& Type(std::string_view keys) {
    while (!keys.empty()) {
      const std::size_t close = keys.front() == '{' ? keys.find('}') : 0;
      script_.emplace_back(close == 0 ? TypedKey(keys.front()) : KeyNamed(keys.substr(1, close - 1)));
      keys.remove_prefix(close + 1);
    }
    return *this;
  }
  // Adds something to do when the keys before it are handled and the next one is asked for.
  ScriptedTerminal& Then(std::function<void()> look) {
    script_.emplace_back(std::move(look));
    return *this;
  }
  // Adds a change of the terminal's size to the script, which the screen is told of as it waits for the next key.
  ScriptedTerminal& Resize(ScreenSize size) {
    script_.emplace_back(size);
    return *this;
  }
  // The next so many keys of the script are pending. The others come only when they are waited for.
  void SetTypedAhead(int count) { typedAhead_ = count; }
  bool ScriptIsUsedUp() const { return script_.empty(); }

  const ScreenImage& Image() const { return image_; }
  const ScreenCursor& Cursor() const { return cursor_; }
  Colour ColourAt(int column, int row) const { return image_.At(column, row).Attribute; }
  std::string TextAt(int column, int row, int length) const {
    std::string text;
    for (; length > 0 && image_.Holds(column, row); --length) text += image_.At(column++, row).Character;
    return text;
  }
  // Without its trailing blanks.
  std::string Row(int row) const {
    const std::string text = TextAt(1, row, image_.Size().Columns);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // All rows, each ended by a line feed.
  std::string Text() const {
    std::string text;
    for (int row = 1; row <= image_.Size().Rows; ++row) text += Row(row) + '\n';
    return text;
  }
  bool Shows(std::string_view text) const { return Text().find(text) != std::string::npos; }
  // The text was on the screen at some time when a key was asked for.
  bool Showed(std::string_view text) const {
    return std::any_of(history_.begin(), history_.end(),
                       [&](const std::string& screen) { return screen.find(text) != std::string::npos; });
  }
  // The Text at each time that a key was asked for.
  const std::vector<std::string>& History() const { return history_; }
  // How often the terminal was given to a child program.
  int TimesLent() const { return timesLent_; }

  ScreenSize Size() const override { return size_; }
  bool HasColour() const override { return colour_; }
  void Show(const ScreenImage& image, const ScreenCursor& cursor) override {
    image_ = image;
    cursor_ = cursor;
  }
  std::optional<Key> ReadKey() override {
    history_.push_back(Text());
    typedAhead_ = std::max(0, typedAhead_ - 1);
    while (!script_.empty()) {
      const Step step = std::move(script_.front());
      script_.pop_front();
      if (const Key* key = std::get_if<Key>(&step)) return *key;
      if (const ScreenSize* size = std::get_if<ScreenSize>(&step)) {
        size_ = *size;
        return kTerminalResized;
      }
      std::get<std::function<void()>>(step)();
    }
    return std::nullopt;
  }
  bool KeyPending() override { return typedAhead_ > 0; }
  void Suspend() override { ++timesLent_; }
  void Resume() override {}

 private:
  using Step = std::variant<Key, ScreenSize, std::function<void()>>;

  ScreenSize size_;
  ScreenImage image_;
  ScreenCursor cursor_;
  bool colour_;
  std::deque<Step> script_;
  std::vector<std::string> history_;
  int typedAhead_ = 0;
  int timesLent_ = 0;
};

// A scripted terminal with a dialog kit on it.
struct ScriptedKit : ScriptedTerminal {
  using ScriptedTerminal::ScriptedTerminal;

  DialogKit kit{*this};
};

}  // namespace gorvan::test
