/*
 * Makes a temporary file in the work directory; if that fails, a warning is shown and the caller
 * gets nothing and has to do without the file.
 */
#include "ui/work_file.h"

#include "ui/message_box.h"

namespace gorvan {

std::optional<TempFile> OpenTempWorkFile(DialogKit& kit, TempNames& names) {
  const std::string directory = ResolveFileCase(AsDirectory(kit.WorkDir));
  if (auto file = names.MakeTempFile(directory)) return *std::move(file);
  MSGboxOBJ(kit)
      .AddText("WARNING!//Unable to create temporary file/")
      .AddLine(names.MakeTempName(directory))
      .AddText("/Some functions may not be available.")
      .AddButton("Ok")
      .Run();
  return std::nullopt;
}

}  // namespace gorvan
