// The upgrade utility: converts the record files of an older release to the current layouts.

#include <iostream>
#include <string>
#include <vector>

#include "shared/fatal_error.h"
#include "shared/files/io_result.h"
#include "shared/run_error.h"
#include "ui/terminal/system_terminal.h"
#include "update/convert_file.h"
#include "update/update_main.h"

int main(int argc, char** argv) {
  using namespace gorvan;
  try {
    SystemTerminal terminal;
    UpdateMain(terminal, std::vector<std::string>(argv + 1, argv + argc));
    return 0;
  } catch (const ConversionError& error) {
    std::cerr << error.Text() << ", program aborted.\n";
  } catch (const IoError& error) {
    std::cerr << RunErrorText(error) << ", program aborted.\n";
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  }
  return kFatalExitCode;
}
