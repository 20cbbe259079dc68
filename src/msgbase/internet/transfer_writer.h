#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/internet/mail_sender.h"
#include "msgbase/poster.h"

namespace gorvan::internet {

// Turns a posted message into mails: its text, and then each attached file. A failure has been logged.
class TransferWriter {
 public:
  TransferWriter(const Config& config, Log& log, Poster& poster, MailSender& sender)
      : config_(config), log_(log), poster_(poster), sender_(sender) {}

  [[nodiscard]] bool PostInternetMsg(const PacketRecord& hdr, const MessageText& text);

  [[nodiscard]] bool SendFileToAddress(const Path& file, std::string_view address);
  [[nodiscard]] bool SendFileToNode(const Path& file, bool encode, const NodeMGRrec& node);

 private:
  bool PostFile(PacketRecord hdr, const Path& file);
  std::optional<std::vector<Path>> FilesToSend(const PacketRecord& hdr);
  bool CanSend(const Path& path, bool encode);
  std::int64_t PartCountOf(std::int64_t fileSize) const;

  bool SendPlainText(const PacketRecord& hdr, const MessageText& text);
  bool SendTextParts(const PacketRecord& hdr, const MessageText& text);
  bool SendPlainFile(const PacketRecord& hdr, const Path& path);
  bool SendFileParts(const PacketRecord& hdr, const Path& path);
  void Dispose(const Path& file, FlavourTypeSet flavours);

  SMTPobj NewInternetMail(const PacketRecord& hdr, std::uint32_t serial) const;
  bool SendTransferMail(const PacketRecord& hdr, std::uint32_t serial, std::string_view partLines);

  const Config& config_;
  Log& log_;
  Poster& poster_;
  MailSender& sender_;
};

}  // namespace gorvan::internet
