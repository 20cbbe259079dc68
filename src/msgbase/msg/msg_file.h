// A *.MSG file: a header, the text and a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/flavours.h"
#include "shared/files/file.h"

namespace gorvan {

// The stored header of FTS-0001.
struct NetMail {
  NulString<36> FromName;
  NulString<36> ToName;
  NulString<72> Subject;
  NulString<20> DateTime;
  Le<std::uint16_t> TimesRead;
  Le<std::uint16_t> DestNode;
  Le<std::uint16_t> OrigNode;
  Le<std::uint16_t> Cost;
  Le<std::uint16_t> OrigNet;
  Le<std::uint16_t> DestNet;
  // Some software keeps two DOS stamps in the next four words, so addresses are better read from the kludges.
  Le<std::uint16_t> DestZone;
  Le<std::uint16_t> OrigZone;
  Le<std::uint16_t> DestPoint;
  Le<std::uint16_t> OrigPoint;
  Le<std::uint16_t> ReplyTo;
  MsgAttributes Attribute;
  Le<std::uint16_t> NextReply;

  // In place of the zones.
  void SetWrittenStamp(std::uint32_t dosStamp);
  // In place of the points.
  void SetArrivedStamp(std::uint32_t dosStamp);
  std::uint32_t ArrivedStamp() const;
};
static_assert(StoredRecord<NetMail> && sizeof(NetMail) == 190);
static_assert(offsetof(NetMail, TimesRead) == 164 && offsetof(NetMail, DestZone) == 176 &&
              offsetof(NetMail, Attribute) == 186);

struct TMsgMessage {
  NetMail Header;
  std::string Text;
};

// The message in the contents of a file; nothing when they are shorter than a header. A text field that fills its
// room loses its last character, and the text ends at a NUL or with the file.
std::optional<TMsgMessage> DecodeMsgFile(std::string_view bytes);
std::string EncodeMsgFile(const TMsgMessage& message);

// An open *.MSG file and its message. Changes to the header of Msg() reach the file through WriteHeader, and whoever
// has written calls Close. On a file opened for reading, writing fails.
class TMsgFile {
 public:
  // These two read the message. Only a file that cannot be opened or read is a failure.
  static Result<TMsgFile> CreateReadOnly(const Path& path);
  // Denies other writers; when another program holds the file, the failure IsInUse.
  static Result<TMsgFile> CreateReadWrite(const Path& path);

  const Path& FileName() const { return file_.Location(); }
  // The file held a whole header. Otherwise the message is empty.
  bool Loaded() const { return loaded_; }
  TMsgMessage& Msg() { return msg_; }
  const TMsgMessage& Msg() const { return msg_; }

  // Leaves the text in the file as it is.
  IoResult WriteHeader() { return WriteRawHeader(msg_.Header); }
  IoResult WriteRawHeader(const NetMail& header);
  IoResult Close() { return file_.Close(); }

 private:
  explicit TMsgFile(File file) : file_(std::move(file)) {}
  static Result<TMsgFile> ReadMessage(const Path& path, OpenMode mode);

  File file_;
  TMsgMessage msg_;
  bool loaded_ = false;
};

}  // namespace gorvan
