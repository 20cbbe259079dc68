/*
 * Appends one line with the date, the time, the file name and the program's name to a directory's
 * UPLOAD.LOG.
 */
#include "outbound/upload_log.h"

#include "shared/files/file.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {

void WriteUploadLog(std::string_view directory, std::string_view fileName, const Clock& clock) {
  // README.TXT, of 10 characters, gets three blanks, which keeps " by " in one column.
  constexpr std::size_t kNameWidth = 13;
  Result<File> log = File::OpenForAppending(JoinPath(directory, "UPLOAD.LOG"));
  if (!log) return;
  // Read once, so that date and time cannot fall on either side of midnight.
  const GVDateTime now = NowDateTime(clock);
  (void)log->Append(Concat(FormatDate(now, "%dd%-%mm%-%yy%"), ' ', FormatTime(now, "%hh%:%mm%:%ss%"), " Upload of ",
                           PadRightBlanks(fileName, kNameWidth), " by ", ProgramName, '\n'));
}

}  // namespace gorvan
