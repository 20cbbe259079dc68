#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "setup/setup_session.h"
#include "support/scripted_terminal.h"
#include "support/station.h"

namespace gorvan::test {

// A station and a scripted terminal for the screens about nodes and their links.
class NodeScreensFixture : public testing::Test {
 protected:
  // The first call saves the station as it is described.
  SetupSession& Session() {
    if (!session_) {
      station.Save();
      config_.emplace(station.SystemDir(), station.setup, station.log);
      session_.emplace(SetupSession{ui.kit, *config_, station.log});
    }
    return *session_;
  }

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

  void TearDown() override { EXPECT_TRUE(ui.ScriptIsUsedUp()); }

  Station station;
  ScriptedKit ui{{80, 24}};

 private:
  std::optional<Config> config_;
  std::optional<SetupSession> session_;
};

}  // namespace gorvan::test
