/*
 * Keeps one text queue per system, in which each file to send takes a line of words parted by
 * blanks. Adding and looking up both derive the queue's name from the address through the same
 * function, so they meet in the same file. They also share the layout of the line: the path is its
 * third word, which is what the search compares. A path that would break into several words is
 * therefore refused.
 */
#include "outbound/mailers/dbridge_queue.h"

#include <algorithm>

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// A point's name holds nothing but its point number, so points of that number under different
// nodes share a queue: point 5 gives "Q-POINT.005". Otherwise 2:5020/1 gives "Q-0023VG.001", as
// 5020 = 3 * 1296 + 31 * 36 + 16.
std::optional<std::string> QueueFileName(const netaddress& address) {
  if (address.Point != 0) {
    const std::optional<std::string> point = Base36Str3(address.Point);
    return point ? std::optional("Q-POINT." + *point) : std::nullopt;
  }
  const std::optional<std::string> zone = Base36Str3(address.Zone);
  const std::optional<std::string> net = Base36Str3(address.Net);
  const std::optional<std::string> node = Base36Str3(address.Node);
  if (!zone || !net || !node) return std::nullopt;
  return Concat("Q-", *zone, *net, '.', *node);
}

// Crash wins when hold is set as well. Each code is two words, which makes the path the third.
std::string_view FlavourCode(FlavourTypeSet flavours) {
  if (flavours.Has(FlavourType::Crash)) return "C T ";
  return flavours.Has(FlavourType::Hold) ? "H T " : "N T ";
}

// Taken as unsigned, bytes from 0x80 up count as letters; as negative values they would be
// refused.
bool IsOneWord(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' '; });
}

std::optional<std::string> QueueLine(const Attachment& file, FlavourTypeSet flavours) {
  const std::string path = AbsolutePath(file.File.Text());
  const std::string name = file.File.Name();
  if (name.empty() || !IsOneWord(path)) return std::nullopt;
  const std::string_view kill = file.Then == AfterSending::Delete ? " K" : "";
  return Concat(FlavourCode(flavours), path, ' ', name, kill, '\n');
}

}  // namespace

std::optional<std::string> Base36Str3(std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr std::size_t kBase = kDigits.size();
  // A 16-bit value can exceed three digits, whose range ends at 36 * 36 * 36 - 1 = 46655.
  if (value >= kBase * kBase * kBase) return std::nullopt;
  return std::string{kDigits[value / (kBase * kBase)], kDigits[value / kBase % kBase], kDigits[value % kBase]};
}

std::optional<Path> DBridgeQueueFile(std::string_view directory, const netaddress& address) {
  const std::optional<std::string> queueName = QueueFileName(address);
  return queueName ? std::optional(Path::Exact(directory, *queueName)) : std::nullopt;
}

// One append gives the mailer all the lines or none. The caller sends the files another way when this fails, so lines
// whose close failed must not stay and send them twice.
IoResult AddDBridgeQueueEntry(std::string_view directory, const netaddress& address, std::span<const Attachment> files,
                              FlavourTypeSet flavours) {
  const std::optional<Path> queueFile = DBridgeQueueFile(directory, address);
  if (!queueFile || files.empty()) return IoResult(IoResult::kPathNotFound);
  std::string lines;
  // The lines are all built before the queue is opened, so one unfit path leaves it untouched.
  for (const Attachment& file : files) {
    const std::optional<std::string> line = QueueLine(file, flavours);
    if (!line) return IoResult(IoResult::kPathNotFound);
    lines += *line;
  }
  Result<File> queue = File::OpenForAppending(*queueFile);
  if (!queue) return queue.Error();
  const std::int64_t size = queue->Size();
  if (IoResult appended = queue->Append(lines); !appended) return appended;
  IoResult closed = queue->Close();
  if (!closed) (void)TruncateFile(*queueFile, size);
  return closed;
}

bool IsInDBridgeQueue(std::string_view directory, const netaddress& address, const Path& file) {
  const std::optional<std::string> queueName = QueueFileName(address);
  if (!queueName) return false;
  // A queue that cannot be read counts as empty, and the answer is then false.
  const std::string queue = ReadWholeFile(Path::Exact(directory, *queueName)).ValueOr({});
  const std::string path = AbsolutePath(file.Text());
  for (const std::string_view line : SplitWords(queue, {'\n'})) {
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.size() >= 3 && words[2] == path) return true;
  }
  return false;
}

}  // namespace gorvan
