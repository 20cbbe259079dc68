#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "msgbase/pkt/pkt_header.h"
#include "msgbase/pkt/pkt_message.h"
#include "shared/files/file.h"

namespace gorvan {

// Reads a packet from anyone, holding no more of it in memory than the message at hand.
//
//   while (auto message = packet->ReadMessage()) {
//     if (!message->IsCut) Toss(*message);
//   }
//   if (packet->IsDamaged()) SetAside();
class PktReader {
 public:
  // Takes no lock. Only a file that cannot be opened or read is a failure.
  static Result<PktReader> CreateReadOnly(const Path& path);

  // False for a file that is shorter than a header. Its Info is all zero, and it is damaged.
  bool HasHeader() const { return hasHeader_; }
  const TPktHeaderInfo& Info() const { return info_; }
  std::int64_t Size() const { return size_; }

  // Nothing at the closing word, at the end of the file and at damage, and from then on. Names that are too long are
  // cut.
  std::optional<TPktMessage> ReadMessage();
  // Reading has met a message that is cut, or something that is neither a message nor the closing word. A packet that
  // only lacks its closing word has lost nothing, and is not damaged.
  bool IsDamaged() const { return damaged_; }
  // A read error ends reading as well, and cuts the message at hand, but says nothing of the packet.
  IoResult ReadResult() const { return readResult_; }
  // All bytes of the file have been taken.
  bool Eof() const { return bufferOffset_ + static_cast<std::int64_t>(taken_) >= size_; }
  // Where the whole messages read so far end; before the first, where the header ends.
  std::int64_t WholeEnd() const { return wholeEnd_; }

  // Where the last whole message of a packet ends: there its closing word belongs. What follows instead is what a write
  // that failed or was cut short has left. Only a packet that cannot be read is a failure.
  static Result<std::int64_t> WholeMessagesEnd(const Path& path);

 private:
  explicit PktReader(File file) : file_(std::move(file)), size_(file_.Size()) {}

  std::string_view Unread() const { return std::string_view(buffer_).substr(taken_); }
  bool ReadMore();
  std::string_view Peek(std::size_t count);
  std::string_view TakeText(bool& isCut);

  File file_;
  std::int64_t size_;
  TPktHeaderInfo info_;
  std::string buffer_;
  std::int64_t bufferOffset_ = 0;
  std::size_t taken_ = 0;
  std::int64_t wholeEnd_ = 0;
  IoResult readResult_;
  bool hasHeader_ = false;
  bool ended_ = false;
  bool damaged_ = false;
};

}  // namespace gorvan
