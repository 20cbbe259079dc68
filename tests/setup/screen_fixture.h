#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "setup/setup_session.h"
#include "support/bbs_station.h"
#include "support/scripted_terminal.h"

namespace gorvan::test {

// A station, and the setup program's session on it at 80x24. Describe the station before the first use of Session.
struct ScreenFixture : testing::Test {
  void TearDown() override { EXPECT_TRUE(ui.ScriptIsUsedUp()) << ui.Text(); }

  SetupSession& Session() {
    if (!session_) {
      station.Begin();
      station.Close();
      config_.emplace(station.SystemDir(), station.setup, station.log);
      session_.emplace(SetupSession{ui.kit, *config_, station.log});
      ui.kit.WorkDir = config_->TempDirectory();
    }
    return *session_;
  }

  // The session, for a screen that is to get these keys.
  SetupSession& Typing(std::string_view keys) {
    ui.Type(keys);
    return Session();
  }

  // Adds to the script a look at the screen.
  ScriptedTerminal& Expect(std::string text) {
    return ui.Then([this, text] { EXPECT_THAT(ui.Text(), testing::HasSubstr(text)); });
  }

  BbsStation station{0};
  ScriptedKit ui{ScreenSize{80, 24}};

 private:
  std::optional<Config> config_;
  std::optional<SetupSession> session_;
};

}  // namespace gorvan::test
