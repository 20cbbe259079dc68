#include "setup/program/index_command.h"

#include <sstream>

#include <gmock/gmock.h>

#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/station.h"

namespace gorvan {
namespace {

using testing::HasSubstr;

struct IndexCommand : testing::Test, test::Station {
  IndexCommand() {
    AddEcho("GAMES", {test::kUplink});
    Save();
  }
  std::string Run() {
    std::ostringstream out;
    Console console(out, false, TerminalEncoding::Ascii);
    ok = RunIndexCommand(console, SystemDir());
    return out.str();
  }

  bool ok = false;
};

// Which of the two files, where, and what the system said.
TEST_F(IndexCommand, AFileThatCannotBeRebuiltIsNamedWithTheReason) {
  const auto faults = test::Faults::Unwritable("FAREAS");
  EXPECT_THAT(Run(), HasSubstr(Concat("FAREAS.GVN    NOT indexed: unable to read or write the files: FAREAS.GVN in ",
                                      SystemDir(), ": File access denied (Permission denied)\n")));
  EXPECT_FALSE(ok);
}

TEST_F(IndexCommand, ACutSetupFileIsNamedWithItsSize) {
  dir.Write("system/setup.gvn", "cut");
  EXPECT_EQ(Run(), Concat("SETUP file is corrupt, or incorrect version: '", SystemDir(),
                          "setup.gvn' holds 3 bytes, where a setup record has 17884\n"));
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace gorvan
