/*
 * Reads the messages of a packet, or of each packet unpacked from a bundle, and queues those that
 * ask the robot for files. Each packet is announced to the waiting packets before it is read, and
 * a queued message registers its byte range there and gets back the function that marks it as
 * answered. After reading, a packet with requests is handed to the waiting packets and one without
 * is erased. The result tells the caller whether the file is done with.
 */
#include "robots/filefind/packet_scan.h"

#include "archive/archives.h"
#include "msgbase/fts_date.h"
#include "msgbase/pkt/pkt_reader.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::int32_t kFileFindLogLevel = 512;
constexpr std::string_view kAreaLine = "AREA:";
constexpr std::string_view kMsgIdLine = "\x01MSGID:";

// For this kind only net and node are shown, so 2:280/100 appears as 280/100.
std::string HeaderAddress(const netaddress& address, TPktType kind) {
  return kind == TPktType::ptType2 ? Concat(address.Net, '/', address.Node) : AddressToStr(address);
}

struct MessageLines {
  std::string AreaTag;  // empty for netmail
  std::string MsgId;
};

// The AREA line can only be the first; a MSGID may stand anywhere, the first line included.
MessageLines ReadLines(std::string_view text) {
  MessageLines read;
  bool first = true;
  while (!text.empty()) {
    // Either character ends a line, so a CR LF pair only yields an extra empty line, which matches
    // nothing.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // The tag stays empty when there is no such line, and an empty tag is looked up as netmail.
    if (first && line.starts_with(kAreaLine)) read.AreaTag = Trimmed(line.substr(kAreaLine.size()));
    if (read.MsgId.empty() && line.starts_with(kMsgIdLine)) read.MsgId = Trimmed(line.substr(kMsgIdLine.size()));
    first = false;
    // The last line may have no end, and remove_prefix must not be given more than the text holds.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return read;
}

class PacketScan {
 public:
  PacketScan(RequestIntake& intake, WaitingPackets& waiting, Log& log)
      : intake_(intake), waiting_(waiting), log_(log) {}

  // False when it cannot be read, or be erased or kept for its replies afterwards.
  bool ScanPacket(const Path& packet) {
    WaitingPackets::Packet& scanned = waiting_.Begin(packet);
    {
      // The reader lives only in this block, so that it is gone before the packet is taken in or
      // erased below.
      Result<PktReader> reader = PktReader::CreateReadOnly(packet);
      if (!reader) {
        log_.WriteLog(0, LogSet::Main, '?', UnableText("read", packet, reader.Error()));
        return false;
      }
      if (reader->HasHeader()) ScanMessages(packet, *reader, scanned);
    }
    // Messages that were passed over do not count here: a packet whose messages were all refused
    // is erased at once.
    if (scanned.HasRequests()) return waiting_.TakeIn(scanned);
    return static_cast<bool>(EraseFileEx(packet));
  }

 private:
  void ScanMessages(const Path& packet, PktReader& reader, WaitingPackets::Packet& scanned) {
    const TPktHeaderInfo& info = reader.Info();
    log_.WriteLog(kFileFindLogLevel, LogSet::Main, '#',
                  Concat("Unpacking ", packet.Name(), " from (", HeaderAddress(info.Orig, info.Kind), ") to (",
                         HeaderAddress(info.Dest, info.Kind), ')'));
    int messages = 0;
    int requests = 0;
    for (;;) {
      // The end of what has been read so far is where the next message begins, so it must be
      // fetched before the read. If it is 58 before and 400 after, the message is registered as 58
      // to 400.
      const std::int64_t begin = reader.WholeEnd();
      const std::optional<TPktMessage> message = reader.ReadMessage();
      if (!message) break;
      ++messages;
      const MessageLines lines = ReadLines(message->Text);
      log_.ShowProgress(
          Concat(packet.Name(), ": ", messages, " -> ", lines.AreaTag.empty() ? "Netmail" : lines.AreaTag));
      // The range is registered only when Take calls the function, so the packet does not wait for
      // a message that was not queued. The call happens inside Take, while WholeEnd still belongs
      // to this message.
      if (Take(*message, lines, [&] { return scanned.Expect(begin, reader.WholeEnd()); })) ++requests;
    }
    log_.WriteLog(kFileFindLogLevel, LogSet::Main, '#',
                  Concat('(', messages, ") message(s) whereof (", requests, ") FileFind request(s)"));
  }

  bool Take(const TPktMessage& packed, const MessageLines& lines,
            const std::function<std::function<bool()>()>& expect) {
    const std::string toName = UpperStr(packed.ToName);
    if (!Contains(toName, "GORVAN")) return false;
    const GORVANcfg& setup = intake_.Setup();
    const FoundMessage message{
        .Area = intake_.Areas().FindPktArea(lines.AreaTag),
        .ToName = toName,
        .FromName = packed.FromName.Str(),
        .Subject = UpperStr(packed.Subject),
        .Origin = {0, packed.Head.OrigNet, packed.Head.OrigNode, 0},
        .FromRobot = Contains(UpperStr(packed.FromName), "GORVAN"),
        .TooOld = FtsDateOlderThan(intake_.Today(), packed.Head.DateTime.View().substr(0, 19), setup.FileFindMaxAge)};
    if (message.TooOld) return false;
    if (!intake_.Accepts(message)) {
      log_.ShowProgress(":Unknown area");
      return false;
    }
    // The range is registered only after the message has been accepted, since each registered
    // range is a request whose reply the packet waits for.
    intake_.Queue(message, lines.MsgId, expect());
    return true;
  }

  RequestIntake& intake_;
  WaitingPackets& waiting_;
  Log& log_;
};

}  // namespace

bool ScanPacketForFileFind(const Path& file, RequestIntake& intake, WaitingPackets& waiting, Archives& archives,
                           Log& log) {
  // A file that is no longer there counts as done with.
  if (!NameExists(file)) return true;
  PacketScan scan(intake, waiting, log);
  if (EndsWithNoCase(file.Text(), ".PKT")) return scan.ScanPacket(file);

  const ArchiveType type = archives.DetectArchiveType(file);
  // Neither a packet nor an archive that can be unpacked, so it is left in place and reported as
  // not done.
  if (!type.IsConfigured()) return false;
  const std::optional<WorkDirectory> work = archives.RunArchiver(type, file, {.Masks = {"*.PKT"}, .Bundle = true});
  if (!work) return false;
  const Result<std::vector<DirEntry>> unpacked = ListTree(Path::Exact(work->Location()));
  if (!unpacked) return false;
  bool allRead = true;
  for (const DirEntry& entry : *unpacked) {
    if (entry.IsRegularFile() && MatchSearchMask("*.PKT", FileNameOf(entry.Name))) {
      // The scan stands before the && so that it runs for every packet. The other way round, the
      // first packet that failed would keep the rest from being scanned.
      allRead = scan.ScanPacket(entry.Location) && allRead;
    }
  }
  return allRead && EraseFileEx(file);
}

}  // namespace gorvan
