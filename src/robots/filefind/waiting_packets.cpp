/*
 * Follows packets through a run by the byte range of each request and a mark for its answer. Begin
 * registers a packet, Expect adds a request and hands out the function that marks it answered, and
 * TakeIn moves the file into the waiting directory. Settle comes last: it erases or rewrites the
 * files according to the marks and then forgets the packets.
 */
#include "robots/filefind/waiting_packets.h"

#include <algorithm>

#include "msgbase/pkt/pkt_header.h"
#include "msgbase/pkt/pkt_message.h"
#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/log.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr std::int32_t kFileFindLogLevel = 512;

}  // namespace

WaitingPackets::WaitingPackets(const std::string& systemDirectory, Log& log)
    : directory_(Concat(systemDirectory, kDirectoryName, '/')), log_(log) {}

std::function<bool()> WaitingPackets::Packet::Expect(std::int64_t begin, std::int64_t end) {
  requests_.push_back({.Begin = begin, .End = end});
  // Holds an index, not a pointer, because requests_ may reallocate as it grows. The function must
  // not be called after Settle, which destroys the packet it refers to.
  return [this, index = requests_.size() - 1] { return requests_[index].Answered = true; };
}

std::vector<Path> WaitingPackets::Left() const {
  std::vector<Path> left;
  for (const DirEntry& entry : ListDirectory(Path::Exact(directory_), "*.PKT").ValueOr({})) {
    if (entry.IsRegularFile()) left.push_back(entry.Location);
  }
  return left;
}

WaitingPackets::Packet& WaitingPackets::Begin(const Path& packet) {
  Packet& begun = packets_.emplace_back();
  begun.file_ = packet;
  return begun;
}

bool WaitingPackets::TakeIn(Packet& packet) {
  if (packet.file_.Directory() == directory_) return true;
  if (!MakeDirPath(Path::Exact(directory_))) {
    log_.WriteLog(kFileFindLogLevel, LogSet::Main, '?',
                  Concat("Unable to make ", directory_, " for the FileFind requests of ", packet.file_.Text()));
    return false;
  }
  // IfTaken::Fail keeps packets from earlier runs from being overwritten. With 1 and 2 taken the
  // loop goes on to 3, and the next call starts at 3.
  for (;; ++nextNumber_) {
    const Path place = Path::Exact(Concat(directory_, HexLong(nextNumber_), ".PKT"));
    const IoResult moved = MoveFileTo(packet.file_, place, IfTaken::Fail);
    if (moved) {
      packet.file_ = place;
      return true;
    }
    // Another number would not help with other errors. file_ still names the old place, so Settle
    // deals with the packet there.
    if (!moved.IsNameTaken()) {
      log_.WriteLog(kFileFindLogLevel, LogSet::Main, '?',
                    Concat("Unable to keep the FileFind requests of ", packet.file_.Text(), " in ", directory_, ": ",
                           MoveErrorText(moved)));
      return false;
    }
  }
}

void WaitingPackets::Settle() {
  for (const Packet& packet : packets_) {
    // all_of is true for an empty list, so without this check a packet with no requests would be
    // erased.
    if (!packet.HasRequests()) continue;
    const bool answered = std::all_of(packet.requests_.begin(), packet.requests_.end(),
                                      [](const Packet::Request& request) { return request.Answered; });
    if (!answered) {
      KeepUnanswered(packet);
    } else if (const IoResult erased = EraseFileEx(packet.file_); !erased && !erased.IsMissing()) {
      // Its requests would be answered again.
      log_.WriteLog(kFileFindLogLevel, LogSet::Main, '?', UnableText("erase", packet.file_, erased));
    }
  }
  packets_.clear();
}

// The packet's header and the messages of its unanswered requests, as they came.
void WaitingPackets::KeepUnanswered(const Packet& packet) {
  // The new content is put together in memory first, so a failed read leaves the packet as it was.
  // With requests at 100 to 300, answered, and 300 to 450, open, the header and the 150 bytes from
  // 300 are kept.
  const Result<File> file = File::Open(packet.file_, OpenMode::Read);
  Result<std::string> kept = file ? file->ReadUpTo(0, kPktHeaderSize) : Result<std::string>(file.Error());
  for (const Packet::Request& request : packet.requests_) {
    if (!kept || request.Answered) continue;
    // kept has a value only if the file was opened, so file can be used here.
    const Result<std::string> message = file->ReadUpTo(request.Begin, request.End - request.Begin);
    if (message) {
      *kept += *message;
    } else {
      kept = message.Error();
    }
  }
  IoResult written = kept ? IoResult() : kept.Error();
  if (kept) written = ReplaceFile(packet.file_, *kept + std::string(kClosingWord), Durability::Cached);
  if (!written) {
    // Then it is read again whole, and some of its requests are answered twice.
    log_.WriteLog(kFileFindLogLevel, LogSet::Main, '?', UnableText("rewrite", packet.file_, written));
  }
}

}  // namespace gorvan
