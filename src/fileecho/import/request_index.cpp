#include "fileecho/import/request_index.h"

#include "shared/files/file.h"
#include "shared/text/concat.h"

namespace gorvan {

IoResult AppendRequestIdx(const Path& index, const FileMGRrec& echo, std::string_view fileName) {
  Result<File> file = File::Open(index, OpenMode::ReadWrite);
  if (!file) return file.Error();
  const IoResult added =
      file->Append(Concat(static_cast<char>(RequestIndexLine::EchoDirectory), echo.DestDir, ' ', echo.Tag, ' ',
                          echo.Group, '\n', static_cast<char>(RequestIndexLine::File), fileName, '\n'));
  return added ? file->Close() : added;
}

}  // namespace gorvan
