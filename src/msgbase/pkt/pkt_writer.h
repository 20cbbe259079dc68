#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "msgbase/msg_writer.h"
#include "msgbase/pkt/pkt_file.h"
#include "shared/log.h"

namespace gorvan {

class Config;

// The Poster's writer for packets: it adds each message to the packet that the header names, and begins that packet
// when it is missing.
class PktWriter final : public MsgWriter {
 public:
  PktWriter(const Config& config, Log& log) : config_(config), log_(log) {}

  bool Write(const MsgPart& part) override;
  bool Close() override;
  // The packets that lost messages which Write had accepted, as the last Close found them.
  const std::vector<std::string>& LostTargets() const { return lostTargets_; }

  // The packet of such a name is made exclusively, so that it is never one that another run has begun meanwhile.
  std::string MakeUniquePktName(std::string_view directory);
  // A name of the same kind whose packet is made now, empty, for a name that must be handed out before anything is
  // written to it. Posting to it begins the packet.
  Result<std::string> ReservePktName(std::string_view directory);

 private:
  TPktFile* PacketFor(const PacketRecord& hdr);
  Result<TPktFile> Open(const PacketRecord& hdr);
  void CloseAll();
  void NoteClosed(std::string_view path, const IoResult& result);
  void LogFailure(std::string_view text, std::string_view path, const IoResult& failure);
  // The copies of a message for several links share it.
  const std::string& DateText(FileTime date);

  const Config& config_;
  Log& log_;
  // By target.
  std::unordered_map<std::string, TPktFile> open_;
  struct Left {
    std::int64_t Size;
    FileTime Time;
    std::int64_t End;
  };
  std::unordered_map<std::string, Left> left_;
  // Unique names whose packets are yet to be made.
  std::unordered_set<std::string> unusedNames_;
  FileTime nextName_ = 0;
  std::optional<FileTime> textDate_;
  std::string dateText_;
  // Packets that have lost messages which Write had accepted.
  std::vector<std::string> losing_;
  std::vector<std::string> lostTargets_;
};

}  // namespace gorvan
