#pragma once

#include <string_view>

#include "shared/environment.h"
#include "shared/programs/program_runner.h"

namespace gorvan {

// Has GVNUTIL, which lies beside the running program, build the FILES.GVN of a file area. False when it is not there or
// does not end with 0.
[[nodiscard]] bool RunBuildDataBase(ProgramRunner& programs, std::string_view areaPath,
                                    std::string_view programDirectory = ProgramDirectory());

}  // namespace gorvan
