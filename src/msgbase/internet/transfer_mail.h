// The mails of the transfer. Their bodies are "GORVAN_" key lines, with one encoded part of a netmail or a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/flavours.h"
#include "msgbase/internet/client/mail.h"
#include "msgbase/packet_record.h"
#include "shared/address.h"
#include "shared/records/internet_setup.h"

namespace gorvan::internet {

enum class InternetMessageType : std::uint8_t { imt_None, imt_File, imt_Normal, imt_Ack, imt_Err };

std::string_view InternetMsgTypeName(InternetMessageType kind);

// What a mail is acknowledged by.
struct MessageId {
  // When the message was posted, so the same in all its mails. 0: not a transfer mail.
  std::uint32_t IdDate = 0;
  // Consecutive for the parts of one netmail or file.
  std::uint32_t IdSerial = 0;

  constexpr std::uint64_t Key() const { return std::uint64_t{IdDate} << 32 | IdSerial; }
};

// "5B9E2A7C-0000002A".
std::string InternetMsgIdText(const MessageId& id);

inline constexpr std::size_t kMostPartBytes = 32000;
inline constexpr std::int64_t kMostParts = 65535;

// A mail that was read, with what its key lines say. An answer has the identifier of the mail it answers.
struct gvSMTPobj : SMTPobj {
  InternetMessageType MsgType = InternetMessageType::imt_Normal;
  MessageId Id;

  netaddress MsgOrig;
  netaddress MsgDest;
  ShortString<35> MsgSubj;
  ShortString<35> MsgTo;
  ShortString<35> MsgFrom;
  ShortString<35> MsgDate;
  MsgAttributes MsgFlags;

  std::string XferFileName;
  std::uint32_t XferFileSize = 0;
  std::uint32_t XferFileTime = 0;  // a DOS stamp
  std::uint32_t XferFileCrc = 0;

  std::uint16_t PartNo = 0;  // from 1
  std::uint16_t PartCount = 0;
  std::uint32_t PartCrc = 0;
  std::string PartData;
};

// Keys may come in any order and any case, and other lines are passed over. A number that cannot be read is 0; what an
// address lacks is taken from the main address.
gvSMTPobj ParseTransferLines(SMTPobj mail, const netaddress& mainAddress);

bool PartCrcOk(const gvSMTPobj& mail);
// Besides having its CRC, it is one of the parts it speaks of, and not too large.
bool IsSoundPart(const gvSMTPobj& mail);

// Writing a body: the header lines, for a file also the file lines, and then the part.

std::string TransferHeaderLines(const MessageId& id, const PacketRecord& hdr);
std::string TransferFileLines(std::string_view name, std::int64_t size, FileTime time);
// The kind is imt_File or imt_Normal.
std::string TransferPartLines(InternetMessageType kind, std::int64_t partNo, std::int64_t partCount,
                              std::string_view bytes);
// The whole body of an imt_Ack or imt_Err.
std::string TransferReplyLine(InternetMessageType kind, const MessageId& answered);

// The texts of the mail header.

std::string MailDateText(FileTime now, int utcOffset, pop_style client);
std::string MailMessageIdText(FileTime now, std::string_view ownAddress, std::uint32_t serial);

}  // namespace gorvan::internet
