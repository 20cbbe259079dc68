// Buffered reading and writing, for text and for runs of records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/files/file.h"

namespace gorvan {

// Reads a file by lines, characters and blocks from a position that can be moved. A read error throws IoError.
//
// CR, LF, NUL and the pairs CR LF and LF CR each end a line. ^Z is an ordinary character.
class TextReader {
 public:
  static constexpr std::size_t kLineLimit = 255;
  static constexpr std::size_t kWholeLine = std::string::npos;

  explicit TextReader(File file) : file_(std::move(file)) {}

  // The next line without its end; nothing at the end of the file. Characters past the limit are passed over.
  std::optional<std::string> TextReadLine(std::size_t limit = kLineLimit);
  std::optional<char> TextReadChar();
  // Fewer than `count` bytes only at the end of the file.
  std::string TextBlockRead(std::size_t count);

  std::int64_t TextFilePos() const { return position_; }
  bool TextAtEnd() { return Ahead().empty(); }

  // A negative offset changes nothing.
  void TextSeek(std::int64_t offset);

  IoResult Close() { return file_.Close(); }

 private:
  // The buffered bytes from the position on, read when there are none. Empty at the end of the file.
  std::string_view Ahead();
  std::string ReadUntilLineEnd(std::size_t limit);
  void SkipLineEnd();

  File file_;
  std::string buffer_;
  std::int64_t bufferStart_ = 0;
  std::int64_t position_ = 0;
};

// Adds to the end of a file through a buffer. The first failure sticks, so checking Close checks every write.
// What is still buffered is lost when the writer is destroyed without Close.
class TextWriter {
 public:
  explicit TextWriter(File file) : file_(std::move(file)) {}

  void Write(std::string_view bytes);
  // The text and a line feed.
  void WriteLine(std::string_view text);
  template <StoredRecord T>
  void WriteRecord(const T& record) {
    Write(BytesOf(record));
  }

  // The number of bytes handed to this writer.
  std::int64_t Written() const { return written_; }

  IoResult Flush();
  IoResult Close();

  // The file itself, with everything written so far in it (unless that failed, which Flush and Close then report).
  File& Flushed();

 private:
  void Store(std::string_view bytes);

  File file_;
  std::string buffer_;
  std::int64_t written_ = 0;
  IoResult status_;
};

// Opens a text file for reading.
Result<TextReader> ResetTextEx(const Path& path, IfMissing ifMissing = IfMissing::Fail);
// Opens a text file empty, making it and its directories when missing.
Result<TextWriter> RewriteTextEx(const Path& path);
// Opens a text file for appending, making it and its directories when missing.
Result<TextWriter> AppendTextEx(const Path& path);

}  // namespace gorvan
