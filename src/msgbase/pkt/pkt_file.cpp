/*
 * Creates packets or opens them for adding, and keeps the end of the last whole message in end_.
 * Both ways of opening hand a locked file to Prepare, which either begins the packet with a header
 * or finds where its messages end. Each message is then written over the old closing word together
 * with a new one, and end_ moves only if that write succeeded. endAtOpen_ and begunHere_ remember
 * how the packet was found, so that a failed close can take back what was added.
 */
#include "msgbase/pkt/pkt_file.h"

#include <tuple>
#include <utility>

#include "msgbase/kludge_lines.h"
#include "msgbase/pkt/pkt_reader.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

constexpr auto kFirstMessageOffset = static_cast<std::int64_t>(kPktHeaderSize);
constexpr auto kClosingWordSize = static_cast<std::int64_t>(kClosingWord.size());

Result<File> CreateLocked(const Path& path) {
  Result<File> file = File::CreateExclusive(path);
  if (!file) return file;
  const IoResult locked = file->Lock(OpenMode::Exclusive);
  if (locked) return file;
  // Whoever got in between making and locking is writing the packet now.
  if (!locked.IsInUse()) DiscardFile(path);
  return locked;
}

// For after a failure, when there is nothing more to be done about another. The closing word comes back by lengthening
// the file, which works on a full disk too.
void CutBack(File& file, std::int64_t end) {
  // Cutting to `end` comes first, so that the two bytes gained by lengthening are zeros and not
  // remains of the failed write.
  if (!file.Truncate(end) || !file.Truncate(end + kClosingWordSize)) std::ignore = file.WriteAt(end, kClosingWord);
}

}  // namespace

Result<TPktFile> TPktFile::CreateNew(const Path& path, const TPktHeaderInfo& info, FileTime now) {
  return Prepare(CreateLocked(path), info, now);
}

Result<TPktFile> TPktFile::CreateAppend(const Path& path, const TPktHeaderInfo& info, FileTime now,
                                        std::optional<std::int64_t> knownEnd) {
  Result<File> file = File::Open(path, OpenMode::Exclusive);
  // The file may come into being between these steps: if another program makes it first, the name
  // is taken and it is opened after all.
  if (file.Error().IsMissing()) file = CreateLocked(path);
  if (file.Error().IsNameTaken()) file = File::Open(path, OpenMode::Exclusive);
  return Prepare(std::move(file), info, now, knownEnd);
}

Result<TPktFile> TPktFile::Prepare(Result<File> file, const TPktHeaderInfo& info, FileTime now,
                                   std::optional<std::int64_t> knownEnd) {
  if (!file) return file.Error();
  TPktFile packet(*std::move(file));
  const IoResult prepared =
      packet.file_.Size() < kFirstMessageOffset ? packet.Begin(info, now) : packet.FindEnd(knownEnd);
  if (!prepared) {
    // After a failed Begin this erases the file. After a failed FindEnd it only lets the file go,
    // because begunHere_ is not set.
    std::ignore = packet.Abandon();
    return prepared;
  }
  return packet;
}

IoResult TPktFile::Begin(const TPktHeaderInfo& info, FileTime now) {
  begunHere_ = true;
  // Set before writing, as WriteEnd needs end_. A file that was too short, of 57 bytes at most, is
  // wholly covered by the 60 written here.
  end_ = endAtOpen_ = kFirstMessageOffset;
  const IoResult written = WriteHeader(info, now);
  return written ? WriteEnd() : written;
}

IoResult TPktFile::FindEnd(std::optional<std::int64_t> knownEnd) {
  const auto header = file_.ReadRecordAt<Chars<kPktHeaderSize>>(0);
  if (!header) return IoResult(IoResult::kReadError);
  info_ = DecodePktHeader(BytesOf(*header));
  const std::int64_t size = file_.Size();
  // With a known end of 1000 the file must have exactly 1002 bytes, or it is read through.
  if (knownEnd && *knownEnd + kClosingWordSize == size) {
    end_ = endAtOpen_ = *knownEnd;
    return {};
  }
  const Result<std::int64_t> whole = PktReader::WholeMessagesEnd(file_.Location());
  if (!whole) return whole.Error();
  end_ = endAtOpen_ = *whole;
  // A message that a failed or killed write left unfinished would swallow the next one, so it goes.
  const auto word = file_.ReadRecordAt<Le<std::uint16_t>>(end_);
  if (size == end_ || (size == end_ + kClosingWordSize && word && *word == 0)) return {};
  // With the end at 500, a file of 540 bytes is cut to 500 and then lengthened to 502.
  const IoResult cut = file_.Truncate(end_);
  return cut ? file_.Truncate(end_ + kClosingWordSize) : cut;
}

IoResult TPktFile::WriteHeader(const TPktHeaderInfo& info, FileTime now) {
  const std::string header = EncodePktHeader(info, now);
  const IoResult written = file_.WriteAt(0, header);
  // Decoded from the written bytes, since encoding puts in its own product code and revision, and
  // perhaps the date.
  if (written) info_ = DecodePktHeader(header);
  return written;
}

IoResult TPktFile::WritePackedMessage(const TPktMessage& message) {
  image_ = BytesOf(message.Head);
  for (const std::string_view text :
       {message.ToName.View(), message.FromName.View(), message.Subject.View(), std::string_view(message.Text)}) {
    image_.append(UpToNul(text)) += '\0';
  }
  image_ += kClosingWord;

  const IoResult written = file_.WriteAt(end_, image_);
  if (written) {
    // From 58, an image of 150 bytes moves the end to 206, where its closing word begins.
    end_ += std::ssize(image_) - kClosingWordSize;
  } else {
    CutBack(file_, end_);
  }
  return written;
}

IoResult TPktFile::WriteEnd() { return file_.WriteAt(end_, kClosingWord); }

IoResult TPktFile::Close() {
  const Path path = file_.Location();
  const IoResult closed = file_.Close();
  if (!closed) TakeBack(path);
  return closed;
}

IoResult TPktFile::Abandon() {
  if (end_ != endAtOpen_) return Close();
  if (begunHere_) DiscardFile(file_.Location());
  file_ = {};
  return {};
}

// The lock has gone with the failed close, so another program may have added to the packet since.
void TPktFile::TakeBack(const Path& path) const {
  Result<File> file = File::Open(path, OpenMode::Exclusive);
  // A longer file holds messages of another program, which cutting or erasing would destroy.
  if (!file || file->Size() > end_ + kClosingWordSize) return;
  if (begunHere_) {
    DiscardFile(path);
  } else {
    CutBack(*file, endAtOpen_);
  }
}

}  // namespace gorvan
