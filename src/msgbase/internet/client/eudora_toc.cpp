#include "msgbase/internet/client/eudora_toc.h"

#include <algorithm>
#include <array>
#include <vector>

#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/time/date_format.h"

namespace gorvan::internet {
namespace {

// The values are those of a new OUT.TOC. The fields named Fixed mean something to Eudora only.
struct TocHeader {
  Le<std::uint16_t> Fixed0 = 48;
  Le<std::uint16_t> Fixed2 = 8;
  Bytes<4> Zero4{};
  Chars<32> MailboxName{'O', 'u', 't'};
  Le<std::int32_t> Fixed40 = 1;
  Bytes<2> Zero44{};
  std::array<Le<std::uint16_t>, 4> Fixed46{65, 70, 550, 405};
  Bytes<16> Zero54{};
  std::array<Le<std::uint16_t>, 2> Fixed70{2, 2};
  Bytes<10> Zero74{};
  Le<std::uint16_t> Fixed84 = 140;
  Bytes<16> Zero86{};
  Le<std::uint16_t> Count;
};
static_assert(sizeof(TocHeader) == 104 && offsetof(TocHeader, Fixed46) == 46 && offsetof(TocHeader, Fixed70) == 70 &&
              offsetof(TocHeader, Fixed84) == 84);

struct TocEntry {
  Le<std::uint32_t> Offset;
  Le<std::uint32_t> Length;
  Le<std::uint32_t> UnixTime;
  Le<std::uint16_t> Fixed12 = 7;
  Bytes<2> Zero14{};
  Le<std::uint16_t> Fixed16 = 1;
  NulString<32> DateText;
  NulString<64> From;
  NulString<64> Subject;
  Bytes<42> Zero178{};
};
static_assert(sizeof(TocEntry) == 220 && offsetof(TocEntry, DateText) == 18 && offsetof(TocEntry, Subject) == 114);

// The hour after noon still reads "AM".
std::string DateText(FileTime now, std::string_view hdrDate) {
  constexpr std::uint16_t kNoon = 12;
  GVDateTime time = UnpackFileTime(now);
  const bool afternoon = time.Hour > kNoon;
  if (afternoon) time.Hour -= kNoon;
  const std::string_view zone = hdrDate.substr(std::min(hdrDate.rfind(' '), hdrDate.size()));
  return Concat(FormatTime(time, "%hh%:%mm%"), afternoon ? " PM " : " AM ", FormatDate(time, "%dd%-%mm%-%yy%"), zone);
}

}  // namespace

IoResult EudoraWriteToc(File& toc, const SMTPobj& mail, const MailPlace& place, FileTime now, int utcOffset) {
  TocHeader header;
  const std::int64_t end = std::max<std::int64_t>(toc.Size(), sizeof header);
  if (toc.Size() > 0) {
    if (IoResult read = toc.ReadAt(0, WritableBytesOf(header)); !read) return read;
  }
  ++header.Count;

  TocEntry entry;
  entry.Offset = place.MsgStart;
  entry.Length = place.MsgLength;
  entry.UnixTime = PackedToUnixTime(now, utcOffset);
  entry.DateText = DateText(now, mail.HdrDate);
  entry.From = OnOneLine(mail.HdrFrom);
  entry.Subject = OnOneLine(mail.HdrSubject);
  if (IoResult written = toc.WriteRecordAt(end, entry); !written) return written;
  return toc.WriteRecordAt(0, header);
}

IoResult EudoraRemoveTocEntry(std::string_view folder, std::int64_t msgStart, std::int64_t length) {
  const Path path = JoinPath(folder, "IN.TOC");
  const Result<std::string> toc = ReadWholeFile(path);
  if (!toc) return toc.Error().IsMissing() ? IoResult() : toc.Error();
  if (toc->size() < sizeof(TocHeader)) return {};

  std::vector<TocEntry> kept;
  for (std::size_t at = sizeof(TocHeader); at + sizeof(TocEntry) <= toc->size(); at += sizeof(TocEntry)) {
    auto entry = RecordFrom<TocEntry>(*toc, at);
    if (entry.Offset == msgStart) continue;
    if (entry.Offset >= msgStart + length) entry.Offset -= length;
    kept.push_back(entry);
  }
  auto header = RecordFrom<TocHeader>(*toc);
  header.Count = kept.size();

  Result<Replacement> fresh = Replacement::Begin(path, Durability::Synced, ".TMP");
  if (!fresh) return fresh.Error();
  fresh->Out().WriteRecord(header);
  fresh->Out().Write(BytesOfAll(kept));
  return fresh->Commit();
}

}  // namespace gorvan::internet
