/*
 * Turns a header and a text into stored messages. The header is copied and cleaned, the options
 * pick a writer, and the parts of the text go to it in order, with kludges unless the text is to
 * stay as it is. A count of open batches brackets the writing: when it falls to zero, the packets
 * and the writers in the map are closed and their losses noted. A write may be accepted and still
 * be lost at that close, so only the outermost Finish can confirm it.
 */
#include "msgbase/poster.h"

#include <tuple>
#include <utility>

#include "config/config.h"
#include "msgbase/kludge_lines.h"
#include "msgbase/msg/msg_area_writer.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::string_view kContHeader = "\r*** Continued from previous page ***\r\r\r";
constexpr std::string_view kContTrailer = "\r*** Continued on next page ***\r";

class NullWriter final : public MsgWriter {
 public:
  bool Write(const MsgPart&) override { return true; }
};

// For what becomes a line of the text, where a line end would let a stranger add kludges of his own.
std::string_view FirstLineOf(std::string_view text) {
  text = UpToNul(text);
  return TakeLine(text);
}

FileTime DateOf(const PacketRecord& hdr, const Clock& clock) {
  return hdr.DateWritten != 0 ? hdr.DateWritten : clock.NowPacked();
}

}  // namespace

// A base is checked only by the field that locates it: Hudson with board 0 fails whatever its path
// says. Netmail is refused, as is a value that no case names.
bool MsgBaseTargetValid(MsgBaseType base, std::string_view areaTag, std::string_view path, std::uint16_t board) {
  switch (base) {
    case MsgBaseType::Hudson:
    case MsgBaseType::EzyCom:
    case MsgBaseType::GoldBase:
      return board != 0;
    case MsgBaseType::Pkt:
      return !areaTag.empty();
    case MsgBaseType::Msg:
    case MsgBaseType::Squish:
    case MsgBaseType::Jam:
    case MsgBaseType::PCBoard:
    case MsgBaseType::Internet:
      return !path.empty();
    case MsgBaseType::WildCat:
    case MsgBaseType::Null:
      return true;
    case MsgBaseType::Netmail:
      break;
  }
  return false;
}

Poster::Batch::Batch(Poster& poster) : poster_(&poster) { ++poster.openBatches_; }

Poster::Batch::~Batch() { std::ignore = Finish(); }

bool Poster::Batch::Finish() {
  // Clearing the pointer makes a batch count down only once, so the destructor does nothing after
  // an explicit Finish. With two batches nested, the inner one takes the count from 2 to 1 and
  // returns true with nothing closed; the outer one gets the verdict of CloseWriters.
  Poster* poster = std::exchange(poster_, nullptr);
  return poster == nullptr || --poster->openBatches_ > 0 || poster->CloseWriters();
}

Poster::Poster(const Config& config, Log& log, RunCounters& counters, std::uint32_t serialOffset)
    : config_(config),
      log_(log),
      counters_(counters),
      serial_(log.GetClock(), serialOffset),
      netmail_(config, log, counters, lastMsgName_),
      packets_(config, log) {
  RegisterWriter(MsgBaseType::Msg, std::make_unique<MsgAreaWriter>(log, counters));
  RegisterWriter(MsgBaseType::Null, std::make_unique<NullWriter>());
  defaultNetmailFlavours_.Set(FlavourType::KillSent, !config.Setup().KeepSentNetmail);
}

void Poster::RegisterWriter(MsgBaseType base, std::unique_ptr<MsgWriter> writer) { writers_[base] = std::move(writer); }

MessageText Poster::OpenMsgText() const { return MessageText(config_.Setup().MaxMsgKB); }

bool Poster::PostMessage(const PacketRecord& hdr, const MessageText& text, const PostOptions& options) {
  netmail_.BeginMessage();
  if (options.Base == MsgBaseType::Internet || (options.Base == MsgBaseType::Netmail && !hdr.EMail.empty())) {
    return internet_ ? internet_(PreparedHeader(hdr, MsgBaseType::Internet), text) : Unsupported();
  }
  MsgWriter* writer = WriterFor(options);
  if (writer == nullptr) return Unsupported();

  Batch batch(*this);
  const bool written = PostParts(*writer, PreparedHeader(hdr, options.Base), text, options);
  // Inside an outer batch Finish is true here, so a loss at the close shows only in that batch's
  // own Finish.
  return batch.Finish() && written;
}

bool Poster::WriteMsgToPacket(const PacketRecord& hdr, const MessageText& text, std::string_view kludges) {
  const PacketRecord prepared = PreparedHeader(hdr, MsgBaseType::Pkt);
  Batch batch(*this);
  const bool written = packets_.Write(
      {.Header = prepared, .Date = DateOf(hdr, log_.GetClock()), .Kludges = kludges, .Body = text.Whole()});
  return batch.Finish() && written;
}

bool Poster::CommitTempMsgFile(std::uint16_t number) { return netmail_.CommitTempMsgFile(number); }

MsgWriter* Poster::WriterFor(const PostOptions& options) {
  // Pkt is tested before Echo, so echomail and netmail alike can go to packets. A base without a
  // registered writer gives null, which PostMessage reports as unsupported.
  if (options.Base == MsgBaseType::Pkt) return &packets_;
  if (!options.Echo) return &netmail_;
  const auto found = writers_.find(options.Base);
  return found == writers_.end() ? nullptr : found->second.get();
}

bool Poster::PostParts(MsgWriter& writer, PacketRecord hdr, const MessageText& text, const PostOptions& options) {
  // Only one file is committed afterwards.
  if (hdr.TempName && &writer == &netmail_) {
    return DispatchMsgPart(writer, {.Header = hdr, .Body = text.Whole()}, options);
  }

  // Kept apart because hdr.Subject is overwritten for later parts, and each new subject must be
  // made from the first one, not from the previous result.
  const auto subject = hdr.Subject;
  for (std::size_t index = 0; index < text.PartCount(); ++index) {
    MsgPart part{.Header = hdr, .Body = text.ReadMsgPart(index)};
    if (index > 0) {
      hdr.Subject = PartSubject(subject, index);
      // The files go with the first part alone; otherwise every further part would attach them
      // again.
      hdr.Flavours.Clear(FlavourType::Attach);
      part.ContHeader = kContHeader;
    }
    // Of three parts the first gets only the trailer, the second both lines and the third only the
    // header.
    if (index + 1 < text.PartCount()) part.ContTrailer = kContTrailer;
    if (!DispatchMsgPart(writer, part, options)) return false;
  }
  return true;
}

bool Poster::DispatchMsgPart(MsgWriter& writer, MsgPart part, const PostOptions& options) {
  part.Date = DateOf(part.Header, log_.GetClock());
  // Leaves before a serial is drawn and without looking at Tear; only the date has been filled in.
  if (options.Origin == kTextAsItIs) return writer.Write(part);

  const std::string kludges = KludgeBlockText(config_.Setup(), part.Header, options.Echo, serial_.Next());
  const std::string tearOrigin = TearOriginText(config_.Setup(), part.Header.Orig, options.Tear, options.Origin);
  part.Kludges = kludges;
  part.TearOrigin = tearOrigin;

  // A tear or origin line counts only at the start of a line.
  std::string endedBody;
  // A body "Hi" before a tear line becomes "Hi\r"; an empty body needs no CR, as the tear line
  // then comes first.
  if (!tearOrigin.empty() && !part.Body.empty() && !part.Body.ends_with('\r')) {
    endedBody = Concat(part.Body, '\r');
    part.Body = endedBody;
  }
  return writer.Write(part);
}

PacketRecord Poster::PreparedHeader(const PacketRecord& hdr, MsgBaseType base) {
  PacketRecord prepared = hdr;
  prepared.ToName = UpToNul(hdr.ToName);
  prepared.FromName = UpToNul(hdr.FromName);
  prepared.Subject = UpToNul(hdr.Subject);
  prepared.ReplyId = FirstLineOf(hdr.ReplyId);
  prepared.AreaTag = FirstLineOf(hdr.AreaTag);
  prepared.TimeStamp = log_.GetClock().NowPacked();
  // The name is made once for the whole message, so that all its parts land in the same packet.
  if (base == MsgBaseType::Pkt && hdr.Target.empty()) {
    const GORVANcfg& setup = config_.Setup();
    const std::string_view directory = setup.OutboundPath.empty() ? setup.InboundPath : setup.OutboundPath;
    prepared.Target = MakeUniquePktName(config_.HostDirectory(directory));
  }
  return prepared;
}

bool Poster::Unsupported() {
  log_.WriteLog(0, LogSet::Main, '!', "Unsupported message base!");
  return false;
}

bool Poster::CloseWriters() {
  const bool packetsClosed = packets_.Close();
  bool basesClosed = true;
  // Close stands to the left of the && so that a writer is still closed after an earlier one has
  // failed.
  for (const auto& entry : writers_) basesClosed = entry.second->Close() && basesClosed;
  lastLosses_ = {.Bases = !basesClosed, .Packets = packets_.LostTargets()};
  return packetsClosed && basesClosed;
}

}  // namespace gorvan
