// The setup program: the configuration screens, or with INDEX the rebuilding of the index files.

#include <iostream>

#include "setup/program/index_command.h"
#include "setup/program/setup_main.h"
#include "shared/environment.h"
#include "shared/fatal_error.h"
#include "shared/files/io_result.h"
#include "shared/run_error.h"
#include "shared/text/strings.h"
#include "ui/terminal/system_terminal.h"

// Opens the setup screens when there is no argument, and rebuilds the index files when the one
// argument is INDEX in upper or lower case. Either branch returns 0 only if its call gives true. A
// false result, other arguments and a caught exception all fall through to the fatal exit code at
// the end.
int main(int argc, char** argv) {
  using namespace gorvan;
  try {
    if (argc == 1) {
      SystemClock clock;
      SystemTerminal terminal;
      if (SetupMain(terminal, clock, FindConfigDir())) return 0;
    } else if (argc == 2 && EqualsNoCase(argv[1], "INDEX")) {
      Console console;
      if (RunIndexCommand(console, FindConfigDir())) return 0;
    } else {
      std::cerr << "usage: gsetup          the setup screens\n"
                   "       gsetup INDEX    rebuild the index files\n";
    }
  } catch (const IoError& error) {
    std::cerr << RunErrorText(error) << ", program aborted.\n";
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  }
  return kFatalExitCode;
}
