#include "shared/files/text_file.h"

namespace gorvan {
namespace {

constexpr std::size_t kReadBlock = 16 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

bool IsLineEndPair(char first, char second) {
  return (first == '\r' && second == '\n') || (first == '\n' && second == '\r');
}

}  // namespace

std::string_view TextReader::Ahead() {
  if (position_ < bufferStart_ || position_ >= bufferStart_ + std::ssize(buffer_)) {
    buffer_.resize(kReadBlock);
    buffer_.resize(*file_.ReadSomeAt(position_, buffer_));
    bufferStart_ = position_;
  }
  return std::string_view(buffer_).substr(position_ - bufferStart_);
}

std::string TextReader::ReadUntilLineEnd(std::size_t limit) {
  std::string text;
  while (text.size() < limit) {
    const std::string_view ahead = Ahead().substr(0, limit - text.size());
    const std::size_t length = std::find_if(ahead.begin(), ahead.end(), IsLineEnd) - ahead.begin();
    text.append(ahead, 0, length);
    position_ += length;
    if (ahead.empty() || length < ahead.size()) break;
  }
  return text;
}

void TextReader::SkipLineEnd() {
  const std::optional<char> end = TextReadChar();
  if (end && !TextAtEnd() && IsLineEndPair(*end, Ahead().front())) ++position_;
}

std::optional<std::string> TextReader::TextReadLine(std::size_t limit) {
  if (TextAtEnd()) return std::nullopt;
  std::string line = ReadUntilLineEnd(limit);
  while (!ReadUntilLineEnd(kReadBlock).empty()) {
  }
  SkipLineEnd();
  return line;
}

std::optional<char> TextReader::TextReadChar() {
  const std::string_view ahead = Ahead();
  if (ahead.empty()) return std::nullopt;
  ++position_;
  return ahead.front();
}

std::string TextReader::TextBlockRead(std::size_t count) {
  std::string block;
  while (block.size() < count && !TextAtEnd()) {
    const std::string_view piece = Ahead().substr(0, count - block.size());
    block += piece;
    position_ += piece.size();
  }
  return block;
}

void TextReader::TextSeek(std::int64_t offset) {
  if (offset >= 0) position_ = offset;
}

void TextWriter::Store(std::string_view bytes) {
  if (status_ && !bytes.empty()) status_ = file_.Append(bytes);
}

void TextWriter::Write(std::string_view bytes) {
  written_ += bytes.size();
  if (bytes.size() >= kWriteBlock) {
    Flushed();
    Store(bytes);
    return;
  }
  buffer_ += bytes;
  if (buffer_.size() >= kWriteBlock) Flushed();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

File& TextWriter::Flushed() {
  Store(buffer_);
  buffer_.clear();
  return file_;
}

IoResult TextWriter::Flush() {
  Flushed();
  return status_;
}

IoResult TextWriter::Close() {
  const IoResult closed = Flushed().Close();
  if (status_) status_ = closed;
  return status_;
}

Result<TextReader> ResetTextEx(const Path& path, IfMissing ifMissing) {
  Result<File> file = ResetFileEx(path, OpenMode::Read, ifMissing);
  if (!file) return file.Error();
  return TextReader(std::move(*file));
}

Result<TextWriter> RewriteTextEx(const Path& path) {
  Result<File> file = RewriteFileEx(path);
  if (!file) return file.Error();
  return TextWriter(std::move(*file));
}

Result<TextWriter> AppendTextEx(const Path& path) {
  Result<File> file = AppendFileEx(path);
  if (!file) return file.Error();
  return TextWriter(std::move(*file));
}

}  // namespace gorvan
