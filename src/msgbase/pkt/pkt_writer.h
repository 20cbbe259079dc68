#pragma once

#include <string>
#include <unordered_map>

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

 private:
  TPktFile* PacketFor(const PacketRecord& hdr);
  void CloseAll();
  void LogFailure(std::string_view text, std::string_view path, IoResult failure);

  const Config& config_;
  Log& log_;
  // By target.
  std::unordered_map<std::string, TPktFile> open_;
  // A packet has lost messages that Write had accepted.
  bool lostMessages_ = false;
};

}  // namespace gorvan
