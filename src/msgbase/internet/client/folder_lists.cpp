#include "msgbase/internet/client/folder_lists.h"

#include <functional>
#include <string>

#include "msgbase/kludge_lines.h"
#include "shared/files/directory.h"
#include "shared/files/replacement.h"
#include "shared/kilobytes.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan::internet {
namespace {

constexpr char kBagSeparator = '\xDE';
constexpr int kBagFieldsBeforeName = 10;

constexpr char kMr2iSeparator = '\x01';
constexpr std::size_t kMr2iNameWidth = 39;
constexpr std::size_t kMr2iExtensionLength = 3;
constexpr std::size_t kMr2iSizeWidth = 12;
constexpr std::size_t kMr2iGap = 16;

std::int64_t SizeOf(const Path& file) {
  const std::optional<DirEntry> entry = FindEntry(file);
  return entry ? entry->Size : 0;
}

std::string Field(std::string_view value, char separator) { return ReplaceChar(OnOneLine(value), separator, ' '); }

IoResult RemoveLines(const Path& list, const std::function<bool(std::string_view line)>& goes) {
  const Result<std::string> text = ReadWholeFile(list);
  if (!text) return text.Error().IsMissing() ? IoResult() : text.Error();
  std::string kept;
  for (std::string_view rest = *text; !rest.empty();) {
    const std::string_view before = rest;
    if (!goes(TakeLine(rest))) kept += before.substr(0, before.size() - rest.size());
  }
  if (kept.size() == text->size()) return {};

  Result<Replacement> fresh = Replacement::Begin(list, Durability::Cached, ".TMP");
  if (!fresh) return fresh.Error();
  fresh->Out().Write(kept);
  return fresh->Commit();
}

}  // namespace

IoResult PmmailWriteBag(const SMTPobj& mail, const Path& mailFile, FileTime now) {
  const std::string fields[] = {"1",
                                mail.Attachment.Text().empty() ? "0" : "1",
                                FormatPackedDate(now, "%yy%-%mm%-%dd%"),
                                FormatPackedTime(now, "%hh%:%mm%:%ss%"),
                                mail.HdrSubject,
                                mail.HdrTo,
                                mail.HdrToName,
                                mail.HdrFrom,
                                mail.HdrFromName,
                                Concat(WholeKilobytes(SizeOf(mailFile)), 'K'),
                                mailFile.Name()};
  std::string line;
  for (const std::string& field : fields) line += Field(field, kBagSeparator) + kBagSeparator;
  return AppendToFile(JoinPath(mailFile.Directory(), kPmmailList), line + '\n');
}

IoResult Mr2iWriteEntry(const SMTPobj& mail, const Path& mailFile, FileTime now) {
  std::string extension = mailFile.Name();
  const std::string base = SplitFirstWord(extension, '.');
  const std::string line = Concat(
      PadLeftBlanks(Concat(base, ' ', extension.substr(0, kMr2iExtensionLength)), kMr2iNameWidth),
      PadLeftBlanks(Concat(SizeOf(mailFile)), kMr2iSizeWidth), "o ", FormatPackedDate(now, "%yy%/%mm%/%dd% "),
      FormatPackedTime(now, "%hh%:%mm%"), Replicate(' ', kMr2iGap), Field(mail.HdrFrom, kMr2iSeparator), kMr2iSeparator,
      Field(mail.HdrSubject, kMr2iSeparator), kMr2iSeparator, kMr2iSeparator, Field(mail.HdrTo, kMr2iSeparator), '\n');
  return AppendToFile(JoinPath(mailFile.Directory(), kMr2iList), line);
}

IoResult PmmailRemoveBagEntry(const Path& list, std::string_view fileName) {
  return RemoveLines(list, [&](std::string_view line) {
    for (int field = 0; field < kBagFieldsBeforeName; ++field) SplitFirstWord(line, kBagSeparator);
    return EqualsNoCase(SplitFirstWord(line, kBagSeparator), fileName);
  });
}

IoResult Mr2iRemoveEntry(const Path& list, std::string_view fileName) {
  const std::string key = CutAtChar(fileName, '.');
  return RemoveLines(list, [&](std::string_view line) {
    line = TrimmedLeftView(line);
    return EqualsNoCase(line.substr(0, line.find_first_of(" .")), key);
  });
}

}  // namespace gorvan::internet
