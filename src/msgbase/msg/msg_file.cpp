#include "msgbase/msg/msg_file.h"

#include <utility>

#include "msgbase/kludge_lines.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

// Assigning a field its own text ends that in a NUL and clears whatever lay behind it.
NetMail WithCleanTexts(NetMail header) {
  header.FromName = header.FromName.View();
  header.ToName = header.ToName.View();
  header.Subject = header.Subject.View();
  header.DateTime = header.DateTime.View();
  return header;
}

}  // namespace

void NetMail::SetWrittenStamp(std::uint32_t dosStamp) {
  DestZone = DosDateWord(dosStamp);
  OrigZone = DosTimeWord(dosStamp);
}

void NetMail::SetArrivedStamp(std::uint32_t dosStamp) {
  DestPoint = DosDateWord(dosStamp);
  OrigPoint = DosTimeWord(dosStamp);
}

std::uint32_t NetMail::ArrivedStamp() const { return DosStamp(DestPoint, OrigPoint); }

std::optional<TMsgMessage> DecodeMsgFile(std::string_view bytes) {
  if (bytes.size() < sizeof(NetMail)) return std::nullopt;
  return TMsgMessage{WithCleanTexts(RecordFrom<NetMail>(bytes)), std::string(UpToNul(bytes.substr(sizeof(NetMail))))};
}

std::string EncodeMsgFile(const TMsgMessage& message) { return Concat(BytesOf(message.Header), message.Text, '\0'); }

Result<TMsgFile> TMsgFile::CreateReadOnly(const Path& path) { return ReadMessage(path, OpenMode::Read); }

Result<TMsgFile> TMsgFile::CreateReadWrite(const Path& path) { return ReadMessage(path, OpenMode::Exclusive); }

Result<TMsgFile> TMsgFile::ReadMessage(const Path& path, OpenMode mode) {
  Result<File> file = File::Open(path, mode);
  if (!file) return file.Error();
  const Result<std::string> bytes = file->ReadUpTo(0, file->Size());
  if (!bytes) return bytes.Error();

  TMsgFile opened(*std::move(file));
  if (std::optional<TMsgMessage> message = DecodeMsgFile(*bytes)) {
    opened.msg_ = *std::move(message);
    opened.loaded_ = true;
  }
  return opened;
}

IoResult TMsgFile::WriteRawHeader(const NetMail& header) { return file_.WriteRecordAt(0, header); }

}  // namespace gorvan
