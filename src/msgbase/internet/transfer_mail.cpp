#include "msgbase/internet/transfer_mail.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "msgbase/fts_date.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/six_bit.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan::internet {
namespace {

using enum InternetMessageType;

constexpr std::string_view kId = "GORVAN_MSG_ID:";
constexpr std::string_view kOrig = "GORVAN_MSG_ORIG_ADDRS:";
constexpr std::string_view kDest = "GORVAN_MSG_DEST_ADDRS:";
constexpr std::string_view kFrom = "GORVAN_MSG_FROM:";
constexpr std::string_view kTo = "GORVAN_MSG_TO:";
constexpr std::string_view kSubject = "GORVAN_MSG_SUBJ:";
constexpr std::string_view kDate = "GORVAN_MSG_DATE:";
constexpr std::string_view kFlags = "GORVAN_MSG_FLAGS:";
constexpr std::string_view kFileName = "GORVAN_FILE_NAME:";
constexpr std::string_view kFileSize = "GORVAN_FILE_SIZE:";
constexpr std::string_view kFileTime = "GORVAN_FILE_TIME:";
constexpr std::string_view kFileCrc = "GORVAN_FILE_CRC:";
// These two count only with their blank.
constexpr std::string_view kAck = "GORVAN_ACK: ";
constexpr std::string_view kErr = "GORVAN_ERR: ";

struct PartKeys {
  std::string_view Crc;
  std::string_view Begin;
  std::string_view End;
};
constexpr PartKeys kMsgPart{"GORVAN_MSG_PART_CRC:", "GORVAN_MSG_PART_BEGIN:", "GORVAN_MSG_PART_END"};
constexpr PartKeys kFilePart{"GORVAN_FILE_PART_CRC:", "GORVAN_FILE_PART_BEGIN:", "GORVAN_FILE_PART_END"};

constexpr std::size_t kHexDigits = 8;

std::uint32_t HexValue(std::string_view text) {
  const std::string_view digits = text.substr(0, kHexDigits);
  return digits.size() == kHexDigits && IsHexStr(digits) ? HexToLong(digits) : 0;
}

std::uint16_t WordValue(std::string_view text) { return ParseNumber<std::uint16_t>(text).value_or(0); }

MessageId IdValue(std::string_view text) {
  return {HexValue(text), HexValue(text.substr(std::min(kHexDigits + 1, text.size())))};
}

// The reading of one body.
struct Reading {
  gvSMTPobj& Mail;
  const netaddress& MainAddress;
  std::string_view Rest;
  // Of the key line at hand.
  std::string_view Value;

  std::string_view NextLine() { return SplitFirstWord(Rest, '\r'); }

  void Answer(InternetMessageType kind) {
    Mail.MsgType = kind;
    Mail.Id = IdValue(Value);
  }

  // One line past the limit is enough to show a part as too large.
  void DecodePartLine(std::string_view line) {
    if (Mail.PartData.size() <= kMostPartBytes) Mail.PartData += Decode6BitLine(line);
  }

  void Part(const PartKeys& keys) {
    if (&keys == &kFilePart) Mail.MsgType = imt_File;
    Mail.PartNo = WordValue(SplitFirstWord(Value, '/'));
    Mail.PartCount = WordValue(Value);
    Mail.PartData.clear();
    for (std::string_view line = NextLine(); line != keys.End; line = NextLine()) {
      DecodePartLine(line);
      if (Rest.empty()) break;
    }
  }
};

struct KeyLine {
  std::string_view Key;
  void (*Read)(Reading&);
};

constexpr std::array<KeyLine, 18> kKeyLines{{
    {kId, [](Reading& r) { r.Mail.Id = IdValue(r.Value); }},
    {kErr, [](Reading& r) { r.Answer(imt_Err); }},
    {kAck, [](Reading& r) { r.Answer(imt_Ack); }},
    {kFrom, [](Reading& r) { r.Mail.MsgFrom = r.Value; }},
    {kTo, [](Reading& r) { r.Mail.MsgTo = r.Value; }},
    {kSubject, [](Reading& r) { r.Mail.MsgSubj = r.Value; }},
    {kDate, [](Reading& r) { r.Mail.MsgDate = r.Value; }},
    {kFlags, [](Reading& r) { r.Mail.MsgFlags = MsgAttributes::FromWord(WordValue(r.Value)); }},
    {kOrig, [](Reading& r) { r.Mail.MsgOrig = ParseAddress(r.Value, r.MainAddress); }},
    {kDest, [](Reading& r) { r.Mail.MsgDest = ParseAddress(r.Value, r.MainAddress); }},
    {kMsgPart.Crc, [](Reading& r) { r.Mail.PartCrc = HexValue(r.Value); }},
    {kMsgPart.Begin, [](Reading& r) { r.Part(kMsgPart); }},
    {kFileName, [](Reading& r) { r.Mail.XferFileName = r.Value; }},
    {kFileSize, [](Reading& r) { r.Mail.XferFileSize = ValInt(r.Value); }},
    {kFileCrc, [](Reading& r) { r.Mail.XferFileCrc = HexValue(r.Value); }},
    {kFileTime, [](Reading& r) { r.Mail.XferFileTime = ValInt(r.Value); }},
    {kFilePart.Crc, [](Reading& r) { r.Mail.PartCrc = HexValue(r.Value); }},
    {kFilePart.Begin, [](Reading& r) { r.Part(kFilePart); }},
}};

template <typename... Pieces>
std::string Line(std::string_view key, const Pieces&... value) {
  return Concat(key, ' ', OnOneLine(Concat(value...)), '\r');
}

// The point is always there, so that the receiver does not take his own.
std::string AddressLine(std::string_view key, const netaddress& address) {
  return Line(key, address.Zone, ':', address.Net, '/', address.Node, '.', address.Point);
}

}  // namespace

std::string_view InternetMsgTypeName(InternetMessageType kind) {
  switch (kind) {
    case imt_File:
      return "File attach";
    case imt_Normal:
      return "Normal msg";
    case imt_Ack:
      return "Acknowledgement";
    case imt_Err:
      return "Error";
    default:
      return "None";
  }
}

std::string InternetMsgIdText(const MessageId& id) { return Concat(HexLong(id.IdDate), '-', HexLong(id.IdSerial)); }

gvSMTPobj ParseTransferLines(SMTPobj mail, const netaddress& mainAddress) {
  gvSMTPobj parsed{std::move(mail)};
  Reading reading{parsed, mainAddress, parsed.Body, {}};
  while (!reading.Rest.empty()) {
    const std::string_view line = reading.NextLine();
    const auto* known = std::find_if(kKeyLines.begin(), kKeyLines.end(),
                                     [&](const KeyLine& row) { return StartsWithNoCase(line, row.Key); });
    if (known == kKeyLines.end()) continue;
    reading.Value = TrimmedView(line.substr(known->Key.size()));
    known->Read(reading);
  }
  return parsed;
}

bool PartCrcOk(const gvSMTPobj& mail) { return StrCrc32(mail.PartData) == mail.PartCrc; }

bool IsSoundPart(const gvSMTPobj& mail) {
  return mail.PartNo >= 1 && mail.PartNo <= mail.PartCount && mail.PartData.size() <= kMostPartBytes && PartCrcOk(mail);
}

std::string TransferHeaderLines(const MessageId& id, const PacketRecord& hdr) {
  FlavourTypeSet flavours = hdr.Flavours;
  flavours.Clear(FlavourType::Direct);
  flavours.Clear(FlavourType::Hold);
  return Concat(Line(kId, InternetMsgIdText(id)), AddressLine(kOrig, hdr.Orig), AddressLine(kDest, hdr.Dest),
                Line(kFrom, hdr.FromName), Line(kTo, hdr.ToName), Line(kSubject, hdr.Subject),
                Line(kDate, FtsDateText(hdr.TimeStamp)), Line(kFlags, FlavoursToAttribute(flavours).ToWord()));
}

std::string TransferFileLines(std::string_view name, std::int64_t size, FileTime time) {
  const auto stamp = static_cast<std::int32_t>(DateToDos(UnpackFileTime(time)));
  return Concat(Line(kFileName, name), Line(kFileSize, size), Line(kFileTime, stamp));
}

std::string TransferPartLines(InternetMessageType kind, std::int64_t partNo, std::int64_t partCount,
                              std::string_view bytes) {
  const PartKeys& keys = kind == imt_File ? kFilePart : kMsgPart;
  std::string lines = Line(keys.Crc, HexLong(StrCrc32(bytes))) + Line(keys.Begin, partNo, '/', partCount);
  for (std::size_t at = 0; at < bytes.size(); at += kSixBitLineBytes) {
    lines.append(Encode6BitLine(bytes.substr(at))) += '\r';
  }
  lines.append(keys.End) += '\r';
  return lines;
}

std::string TransferReplyLine(InternetMessageType kind, const MessageId& answered) {
  return Concat(kind == imt_Ack ? kAck : kErr, InternetMsgIdText(answered), '\r');
}

std::string MailDateText(FileTime now, int utcOffset, pop_style client) {
  const GVDateTime date = UnpackFileTime(now);
  const std::string time = FormatTime(date, "%hh%:%mm%:%ss%");
  const std::string moment = client == pop_style::pop_eudora
                                 ? Concat(FormatDate(date, "%Ddd% %Mmm% %dd% "), time, FormatDate(date, " %yyyy%"))
                                 : Concat(FormatDate(date, "%Ddd%, %dd% %Mmm% %yyyy% "), time);
  return Concat(moment, utcOffset > 0 ? " +" : " -", IntStr2(std::abs(utcOffset)), "00");
}

std::string MailMessageIdText(FileTime now, std::string_view ownAddress, std::uint32_t serial) {
  const std::size_t at = ownAddress.find('@');
  return Concat(FormatPackedDate(now, "%yyyy%%mm%%dd%"), FormatPackedTime(now, "%hh%%mm%"), '.', HexLong(serial),
                at == std::string_view::npos ? ownAddress : ownAddress.substr(at));
}

}  // namespace gorvan::internet
