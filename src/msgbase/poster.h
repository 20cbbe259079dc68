#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/kludge_block.h"
#include "msgbase/message_text.h"
#include "msgbase/msg/netmail_folder.h"
#include "msgbase/msg_writer.h"
#include "msgbase/packet_record.h"
#include "msgbase/pkt/pkt_writer.h"
#include "shared/log.h"
#include "shared/records/msg_base_type.h"
#include "shared/run_counters.h"

namespace gorvan {

class Config;

// The default is a netmail with kludges, without tear and origin line.
struct PostOptions {
  // Echomail has no address kludges. What is not echomail goes to the netmail folder whatever Base says, even for
  // Null, unless that is Pkt or Internet.
  bool Echo = false;
  MsgBaseType Base = MsgBaseType::Netmail;
  bool Tear = false;
  // 1 to 20, kRandomOrigin, kNoOrigin or kTextAsItIs.
  std::uint8_t Origin = kNoOrigin;
};

// Whether a configured target can take messages.
bool MsgBaseTargetValid(MsgBaseType base, std::string_view areaTag, std::string_view path, std::uint16_t board);

// The one road by which messages are written.
//
//   PacketRecord hdr = InitPacketRecord(aka, node.Address, "Receipt", node.SysOp, ProgramName);
//   MessageText text = poster.OpenMsgText();
//   text.WriteMsgLine("Thank you.\r");
//   if (!poster.PostMessage(hdr, text, {.Tear = true})) ...
//
// It knows the netmail folder, *.MSG areas, packets and Null; the other kinds of base are registered.
class Poster {
 public:
  // While one lives, bases and packets stay open and locked between postings. What was posted counts as stored only
  // when Finish says so, and only then may the packets be moved or packed. Batches may nest; the outermost closes.
  class Batch {
   public:
    explicit Batch(Poster& poster);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch();

    [[nodiscard]] bool Finish();

   private:
    Poster* poster_;
  };
  // What the last close of a batch may have lost, when Finish said so.
  struct BatchLosses {
    // In the message bases of the registered kinds and *.MSG areas.
    bool Bases = false;
    // The packets, by their paths, that lost what was written to them since they were opened.
    std::vector<std::string> Packets;
  };

  Poster(const Config& config, Log& log, RunCounters& counters,
         std::uint32_t serialOffset = MsgIdSerial::RandomOffset());
  Poster(const Poster&) = delete;
  Poster& operator=(const Poster&) = delete;

  void RegisterWriter(MsgBaseType base, std::unique_ptr<MsgWriter> writer);
  // Those of the run, for the writers to count what they leave waiting.
  RunCounters& Counters() { return counters_; }
  void RegisterInternetWriter(InternetWriter writer) { internet_ = std::move(writer); }

  // An empty text that is cut at the setup's message size.
  MessageText OpenMsgText() const;

  // Posts one message for each part of the text. False, after a log line, when a part could not be stored: the parts
  // before it stay, and the caller must keep what the message was made from.
  [[nodiscard]] bool PostMessage(const PacketRecord& hdr, const MessageText& text, const PostOptions& options = {});
  // The netmail files that the last PostMessage wrote, one for each part; none when it wrote elsewhere.
  std::vector<Path> LastNetmailFiles() const { return netmail_.Written(); }
  // Takes them back, as when what had to go with them could not be written. That cannot be done once the mailer has
  // sent them: false, after a log line, when one of them stays.
  [[nodiscard]] bool WithdrawNetmail(std::span<const Path> files) { return netmail_.Withdraw(files); }
  // Adds the text, uncut, as one message to the packet hdr.Target. The only kludges added are the given ones.
  [[nodiscard]] bool WriteMsgToPacket(const PacketRecord& hdr, const MessageText& text, std::string_view kludges);

  // Lets the mailer see a netmail that was posted with TempName, under the next free number when its own has been
  // taken. After a failure, which is logged, the temporary file is still there.
  [[nodiscard]] bool CommitTempMsgFile(std::uint16_t number);
  // For whoever is about to erase netmail, so that the numbers of those messages are not given out again in this run.
  void ScanHighestMsgNumber() { netmail_.ScanHighestMsgNumber(); }

  // The path of a packet that does not exist, in a directory as it is on disk. It is never given twice in a run.
  std::string MakeUniquePktName(std::string_view directory) { return packets_.MakeUniquePktName(directory); }
  // Such a path whose packet has been made empty already, so that no other run can take the name meanwhile.
  Result<std::string> ReservePktName(std::string_view directory) { return packets_.ReservePktName(directory); }

  const BatchLosses& LastBatchLosses() const { return lastLosses_; }

  // Of the last netmail file written or committed.
  std::uint16_t LastMsgNumber() const { return netmail_.LastMsgNumber(); }
  // What log lines call the last thing written: "<n>.MSG" for a netmail file, else what was set.
  const std::string& LastMsgName() const { return lastMsgName_; }
  void SetLastMsgName(std::string name) { lastMsgName_ = std::move(name); }

  // What the netmail of robots and announcements starts from: KillSent unless the setup keeps sent netmail, and
  // whatever the command line adds.
  FlavourTypeSet& DefaultNetmailFlavours() { return defaultNetmailFlavours_; }
  FlavourTypeSet DefaultNetmailFlavours() const { return defaultNetmailFlavours_; }
  // The flavours of one such message: its own and the defaults.
  FlavourTypeSet WithDefaultNetmailFlavours(FlavourTypeSet own) const {
    return FlavourTypeSet::FromWord(own.ToWord() | defaultNetmailFlavours_.ToWord());
  }

 private:
  MsgWriter* WriterFor(const PostOptions& options);
  bool PostParts(MsgWriter& writer, PacketRecord hdr, const MessageText& text, const PostOptions& options);
  bool DispatchMsgPart(MsgWriter& writer, MsgPart part, const PostOptions& options);
  PacketRecord PreparedHeader(const PacketRecord& hdr, MsgBaseType base);
  bool Unsupported();
  bool CloseWriters();

  const Config& config_;
  Log& log_;
  RunCounters& counters_;
  MsgIdSerial serial_;
  std::string lastMsgName_;
  NetmailFolder netmail_;
  PktWriter packets_;
  std::map<MsgBaseType, std::unique_ptr<MsgWriter>> writers_;
  InternetWriter internet_;
  FlavourTypeSet defaultNetmailFlavours_;
  int openBatches_ = 0;
  BatchLosses lastLosses_;
};

}  // namespace gorvan
