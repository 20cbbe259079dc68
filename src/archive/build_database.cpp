/*
 * Runs the database utility on a file area, under the first of two names found in the program
 * directory. When that run fails, the other name is not tried.
 */
#include "archive/build_database.h"

#include "shared/files/file_operations.h"

namespace gorvan {

bool RunBuildDataBase(ProgramRunner& programs, std::string_view areaPath, std::string_view programDirectory) {
  for (const std::string_view name : {"gvnutil", "gvnutil.exe"}) {
    const Path utility = JoinPath(programDirectory, name);
    if (!NameExists(utility)) continue;
    const Command command{utility.Text(), {"/SILENT", "BuildDataBase", AsFileArgument(areaPath)}};
    return programs.RunExternalProgram(command, {.Quiet = true}) == 0;
  }
  return false;
}

}  // namespace gorvan
