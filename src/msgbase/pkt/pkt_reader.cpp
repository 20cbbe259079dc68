/*
 * Reads a packet from front to back through a buffer that drops what has been taken whenever it is
 * refilled. CreateReadOnly takes the header, and each ReadMessage then takes one message, until
 * ended_ is set. bufferOffset_ and taken_ together give the place reached in the file, and
 * wholeEnd_ follows it only after a message that was not cut.
 */
#include "msgbase/pkt/pkt_reader.h"

#include <algorithm>
#include <utility>

namespace gorvan {
namespace {

constexpr std::int64_t kChunkSize = 64 * 1024;

}  // namespace

Result<PktReader> PktReader::CreateReadOnly(const Path& path) {
  Result<File> file = File::Open(path, OpenMode::Read);
  if (!file) return file.Error();

  PktReader reader(*std::move(file));
  const std::string_view header = reader.Peek(kPktHeaderSize);
  // Tested before the length, because a read error also leaves too few bytes but does not mean a
  // short file.
  if (!reader.readResult_) return reader.readResult_;
  reader.taken_ = header.size();
  reader.hasHeader_ = header.size() == kPktHeaderSize;
  reader.wholeEnd_ = static_cast<std::int64_t>(header.size());
  if (reader.hasHeader_) reader.info_ = DecodePktHeader(header);
  reader.ended_ = reader.damaged_ = !reader.hasHeader_;
  return reader;
}

std::optional<TPktMessage> PktReader::ReadMessage() {
  if (ended_) return std::nullopt;

  const std::string_view head = Peek(sizeof(PktRecord));
  TPktMessage message;
  message.Head = RecordFrom<PktRecord>(head);
  if (head.size() < sizeof(PktRecord) || message.Head.MessageType != kPackedMessageType) {
    // Up to two bytes. None at all, or a single zero, is still a beginning of the closing word and
    // no damage; 02 00 before a head that is too short is damage.
    const std::string_view word = head.substr(0, kClosingWord.size());
    taken_ += word.size();
    ended_ = true;
    damaged_ = readResult_ && !kClosingWord.starts_with(word);
    return std::nullopt;
  }

  taken_ += head.size();
  // The head has been copied by now, so a refill may move the buffer. Once a text is cut, those
  // after it come out empty.
  message.ToName = TakeText(message.IsCut);
  message.FromName = TakeText(message.IsCut);
  message.Subject = TakeText(message.IsCut);
  message.Text = TakeText(message.IsCut);
  ended_ = message.IsCut;
  damaged_ = message.IsCut && readResult_;
  if (!message.IsCut) wholeEnd_ = bufferOffset_ + static_cast<std::int64_t>(taken_);
  return message;
}

Result<std::int64_t> PktReader::WholeMessagesEnd(const Path& path) {
  Result<PktReader> reader = CreateReadOnly(path);
  if (!reader) return reader.Error();
  while (reader->ReadMessage()) {
  }
  // After a read error wholeEnd_ may lie too early, and a caller that cuts the file there would
  // lose good messages.
  if (!reader->readResult_) return reader->readResult_;
  return reader->wholeEnd_;
}

// Drops what has been taken and adds the next chunk. False when there is no more.
bool PktReader::ReadMore() {
  buffer_.erase(0, taken_);
  bufferOffset_ += static_cast<std::int64_t>(std::exchange(taken_, 0));

  const std::size_t held = buffer_.size();
  const std::int64_t offset = bufferOffset_ + static_cast<std::int64_t>(held);
  if (!readResult_ || offset >= size_) return false;
  buffer_.resize(held + static_cast<std::size_t>(std::min(kChunkSize, size_ - offset)));
  readResult_ = file_.ReadAt(offset, std::span(buffer_).subspan(held));
  // Takes away the room that was not filled, lest it be read as part of the packet.
  if (!readResult_) buffer_.resize(held);
  return static_cast<bool>(readResult_);
}

// Fewer bytes at the end of the file. Like that of TakeText, the view is good until the next read.
std::string_view PktReader::Peek(std::size_t count) {
  // One refill is enough, as a chunk is far larger than a header or a message head.
  if (Unread().size() < count) ReadMore();
  return Unread().substr(0, count);
}

std::string_view PktReader::TakeText(bool& isCut) {
  std::size_t searched = 0;
  do {
    const std::string_view unread = Unread();
    if (const std::size_t length = unread.find('\0', searched); length != std::string_view::npos) {
      taken_ += length + 1;
      return unread.substr(0, length);
    }
    // A refill adds behind the unread bytes, so those already searched are skipped and a long text
    // is gone through only once.
    searched = unread.size();
  } while (ReadMore());

  isCut = true;
  const std::string_view rest = Unread();
  taken_ += rest.size();
  return rest;
}

}  // namespace gorvan
