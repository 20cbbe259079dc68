#pragma once

#include <string>
#include <string_view>

#include "screen_fixture.h"

namespace gorvan::test {

// For the screens about nodes and their links.
class NodeScreensFixture : public ScreenFixture {
 protected:
  // Adds keys to the script, after which the screen must show the text.
  void Expect(std::string_view keys, std::string text) {
    ui.Type(keys).Then([this, typed = std::string(keys), text] {
      EXPECT_THAT(ui.Text(), testing::HasSubstr(text)) << typed << '\n' << ui.Text();
    });
  }

  // Keys that choose the nth item of a form.
  static std::string Item(int number) {
    std::string keys = "{Home}";
    while (--number > 0) keys += "{Down}";
    return keys + "{Enter}";
  }

  std::string SystemFile(std::string_view name) const { return station.dir.Read("system/" + std::string(name)); }
};

}  // namespace gorvan::test
