#include "msgbase/internet/transfer_writer.h"

#include <algorithm>

#include "msgbase/internet/log_lines.h"
#include "msgbase/kludge_lines.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

// The most that fits, encoded and with its key lines, into the body that a receiver reads.
constexpr std::size_t kMostTextBytes = InternetRec::RawBytesIn(InternetRec::kMostMessageKB);

std::string WithoutKludges(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    if (!Contains(line, kKludgeMark)) kept.append(line) += '\r';
  }
  return kept;
}

// The parts of a text that hold something, cut further where one is too large for a mail: after a line if possible.
std::vector<std::string> EncodedPartsOf(const MessageText& text) {
  std::vector<std::string> parts;
  for (std::size_t index = 0; index < text.PartCount(); ++index) {
    const std::string lines = WithoutKludges(text.ReadMsgPart(index));
    for (std::string_view rest = lines; !rest.empty(); rest.remove_prefix(parts.back().size())) {
      const std::string_view most = rest.substr(0, kMostTextBytes);
      const std::size_t lastLineEnd = most.rfind('\r');
      parts.emplace_back(lastLineEnd == std::string_view::npos ? most : most.substr(0, lastLineEnd + 1));
    }
  }
  return parts;
}

// The subject of a file attach names files, and stays as it is.
PacketRecord HeaderOfPart(PacketRecord hdr, std::size_t index) {
  if (!hdr.Flavours.Has(FlavourType::Attach)) hdr.Subject = PartSubject(hdr.Subject, index);
  return hdr;
}

}  // namespace

bool TransferWriter::PostInternetMsg(const PacketRecord& hdr, const MessageText& text) {
  poster_.SetLastMsgName(std::string(TransportName(config_.Setup().Internet.ClientKind)));
  // Whoever is told of a failure will post the message again, so nothing goes unless all of it can.
  const std::optional<std::vector<Path>> files = FilesToSend(hdr);
  if (!files || !(hdr.Encode ? SendTextParts(hdr, text) : SendPlainText(hdr, text))) return false;
  for (const Path& file : *files) {
    if (!(hdr.Encode ? SendFileParts(hdr, file) : SendPlainFile(hdr, file))) return false;
  }
  for (const Path& file : *files) Dispose(file, hdr.Flavours);
  return true;
}

bool TransferWriter::SendFileToAddress(const Path& file, std::string_view address) {
  const GORVANcfg& setup = config_.Setup();
  PacketRecord hdr = InitPacketRecord(setup.MainAddress(), setup.MainAddress(), file.Text(), "", setup.SysOpName);
  hdr.EMail = address;
  if (hdr.EMail == address) return PostFile(hdr, file);
  // What is left of an address that was cut is somebody else's.
  LogUnusableAddress(log_, address);
  return false;
}

bool TransferWriter::SendFileToNode(const Path& file, bool encode, const NodeMGRrec& node) {
  const GORVANcfg& setup = config_.Setup();
  PacketRecord hdr = InitPacketRecord(setup.MainAddress(), node.Address, file.Text(), node.SysOp, setup.SysOpName);
  hdr.EMail = node.InternetAddress;
  hdr.Encode = encode;
  return PostFile(hdr, file);
}

bool TransferWriter::PostFile(PacketRecord hdr, const Path& file) {
  hdr.Flavours.Set(FlavourType::Attach);
  hdr.AttachedFiles = {file.Text()};
  return poster_.PostMessage(hdr, poster_.OpenMsgText(), {.Base = MsgBaseType::Internet});
}

std::optional<std::vector<Path>> TransferWriter::FilesToSend(const PacketRecord& hdr) {
  std::vector<Path> files;
  if (!hdr.Flavours.Has(FlavourType::Attach)) return files;
  files.assign(hdr.AttachedFiles.begin(), hdr.AttachedFiles.end());
  if (files.empty()) {
    for (const std::string_view word : SplitWords(hdr.Subject, {' '})) {
      if (const Path file = config_.HostPath(word); NameExists(file)) files.push_back(file);
    }
  }
  const bool sendable =
      std::all_of(files.begin(), files.end(), [&](const Path& file) { return CanSend(file, hdr.Encode); });
  return sendable ? std::optional(files) : std::nullopt;
}

bool TransferWriter::CanSend(const Path& path, bool encode) {
  const Result<File> file = File::Open(path, OpenMode::Read);
  if (!Check(log_, file.Error(), "read " + path.Text())) return false;
  if (!encode || PartCountOf(file->Size()) <= kMostParts) return true;
  LogMailError(log_, "File too large for internet mail: " + path.Text());
  return false;
}

std::int64_t TransferWriter::PartCountOf(std::int64_t fileSize) const {
  const std::int64_t partSize = config_.Setup().Internet.RawBytesPerMail();
  return (fileSize + partSize - 1) / partSize;
}

bool TransferWriter::SendPlainText(const PacketRecord& hdr, const MessageText& text) {
  std::size_t sent = 0;
  for (std::size_t index = 0; index < text.PartCount(); ++index) {
    const std::string lines = WithoutKludges(text.ReadMsgPart(index));
    if (lines.empty()) continue;
    const std::optional<std::uint32_t> serial = sender_.NextMessageSerial();
    if (!serial) return false;
    SMTPobj mail = NewInternetMail(HeaderOfPart(hdr, sent), *serial);
    mail.Body = sent++ == 0 ? lines : '\r' + lines;
    if (!sender_.SendInternetMessage(mail)) return false;
  }
  return true;
}

bool TransferWriter::SendTextParts(const PacketRecord& hdr, const MessageText& text) {
  const std::vector<std::string> parts = EncodedPartsOf(text);
  if (parts.empty()) return true;
  if (std::ssize(parts) > kMostParts) {
    LogMailError(log_, "Message too large for internet mail");
    return false;
  }
  const std::optional<std::uint32_t> first = sender_.NextMessageSerial(parts.size());
  if (!first) return false;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const std::string lines = TransferPartLines(InternetMessageType::imt_Normal, index + 1, parts.size(), parts[index]);
    if (!SendTransferMail(HeaderOfPart(hdr, index), *first + index, lines)) return false;
  }
  return true;
}

bool TransferWriter::SendPlainFile(const PacketRecord& hdr, const Path& path) {
  const std::optional<std::uint32_t> serial = sender_.NextMessageSerial();
  if (!serial) return false;
  SMTPobj mail = NewInternetMail(hdr, *serial);
  mail.HdrSubject = path.Name();
  mail.Attachment = path;
  return sender_.SendInternetMessage(mail);
}

// An empty file has no parts, and so gives no mail.
bool TransferWriter::SendFileParts(const PacketRecord& hdr, const Path& path) {
  const std::string reading = "read " + path.Text();
  const Result<File> file = File::Open(path, OpenMode::Read);
  if (!Check(log_, file.Error(), reading)) return false;
  const std::int64_t size = file->Size();
  const std::int64_t partSize = config_.Setup().Internet.RawBytesPerMail();
  const std::int64_t count = PartCountOf(size);
  if (count == 0) return true;
  const std::optional<std::uint32_t> first = sender_.NextMessageSerial(count);
  if (!first) return false;

  const std::string fileLines = TransferFileLines(path.Name(), size, file->GetFileTime());
  std::string bytes;
  for (std::int64_t index = 0; index < count; ++index) {
    bytes.resize(std::min(partSize, size - index * partSize));
    if (!Check(log_, file->ReadAt(index * partSize, bytes), reading)) return false;
    const std::string lines = fileLines + TransferPartLines(InternetMessageType::imt_File, index + 1, count, bytes);
    if (!SendTransferMail(hdr, *first + index, lines)) return false;
  }
  return true;
}

// The file has been sent, whether or not this works.
void TransferWriter::Dispose(const Path& file, FlavourTypeSet flavours) {
  if (flavours.Has(FlavourType::Zapp)) {
    Check(log_, EraseFileEx(file), "erase " + file.Text());
  } else if (flavours.Has(FlavourType::Truncate)) {
    Check(log_, TruncateFile(file), "truncate " + file.Text());
  }
}

SMTPobj TransferWriter::NewInternetMail(const PacketRecord& hdr, std::uint32_t serial) const {
  SMTPobj mail = sender_.NewMail(hdr.EMail, serial);
  mail.HdrToName = hdr.ToName;
  mail.HdrFromName = hdr.FromName;
  mail.HdrSubject = hdr.Subject;
  return mail;
}

bool TransferWriter::SendTransferMail(const PacketRecord& hdr, std::uint32_t serial, std::string_view partLines) {
  const MessageId id{static_cast<std::uint32_t>(hdr.TimeStamp), serial};
  SMTPobj mail = NewInternetMail(hdr, serial);
  mail.Body = Concat(TransferHeaderLines(id, hdr), partLines);
  mail.KeepLines = true;
  return sender_.SendInternetMessage(mail, id);
}

}  // namespace gorvan::internet
