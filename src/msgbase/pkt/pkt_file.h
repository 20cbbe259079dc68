#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "msgbase/pkt/pkt_header.h"
#include "msgbase/pkt/pkt_message.h"
#include "shared/files/file.h"

namespace gorvan {

// A packet that is being written, with other writers denied. It is a complete packet, closing word and all, after every
// operation, also after one that failed. To read a packet, see PktReader.
class TPktFile {
 public:
  // A packet without messages. An existing file is never replaced: that failure IsNameTaken.
  static Result<TPktFile> CreateNew(const Path& path, const TPktHeaderInfo& info, FileTime now);
  // Opens a packet to add to it. One that is missing, or shorter than a header, is begun anew with `info`. Where its
  // last whole message ends is found by reading it through, unless `knownEnd` says so for a packet that is as this
  // process left it.
  static Result<TPktFile> CreateAppend(const Path& path, const TPktHeaderInfo& info, FileTime now,
                                       std::optional<std::int64_t> knownEnd = std::nullopt);
  // Where the closing word is.
  std::int64_t End() const { return end_; }

  // As it is in the file.
  const TPktHeaderInfo& Info() const { return info_; }
  IoResult WriteHeader(const TPktHeaderInfo& info, FileTime now);

  // Adds the message whole or not at all. Each of its texts ends at a NUL: what follows would be read as a further
  // message.
  IoResult WritePackedMessage(const TPktMessage& message);

  // After a failure the messages added since opening are taken out again.
  IoResult Close();
  // Close for after a failed write: a packet that was begun here and has no message is erased.
  IoResult Abandon();

 private:
  explicit TPktFile(File file) : file_(std::move(file)) {}
  static Result<TPktFile> Prepare(Result<File> file, const TPktHeaderInfo& info, FileTime now,
                                  std::optional<std::int64_t> knownEnd = std::nullopt);

  IoResult Begin(const TPktHeaderInfo& info, FileTime now);
  IoResult FindEnd(std::optional<std::int64_t> knownEnd);
  IoResult WriteEnd();
  void TakeBack(const Path& path) const;

  File file_;
  TPktHeaderInfo info_;
  // Where the next message goes, and where the first one went.
  std::int64_t end_ = 0;
  std::int64_t endAtOpen_ = 0;
  bool begunHere_ = false;
  // Kept for its capacity.
  std::string image_;
};

}  // namespace gorvan
