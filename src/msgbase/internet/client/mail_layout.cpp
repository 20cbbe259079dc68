#include "msgbase/internet/client/mail_layout.h"

#include <algorithm>

#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/six_bit.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

constexpr std::size_t kWrapWidth = 78;
constexpr std::size_t kAttachmentLineBytes = 45;
constexpr std::int64_t kAttachmentBlock = 1024 * kAttachmentLineBytes;
constexpr std::size_t kPegasusTitleWidth = 52;
constexpr std::string_view kPegasusEndMark = "\x15";

class LineWriter {
 public:
  // LF CR is not a slip: it is the order in which these clients are handed their mail.
  LineWriter(TextWriter& out, pop_style kind)
      : out_(out), lineEnd_(kind == pop_style::pop_soup || kind == pop_style::pop_uucp ? "\n" : "\n\r") {}

  void MailLine(std::string_view line) {
    out_.Write(line);
    out_.Write(lineEnd_);
    length_ += std::ssize(line) + std::ssize(lineEnd_);
  }
  // A mail line that no value in it can end early.
  template <typename... Pieces>
  void HeaderLine(const Pieces&... pieces) {
    MailLine(OnOneLine(Concat(pieces...)));
  }
  void HeaderLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) HeaderLine(line);
  }
  // A line for the client itself, which ends in LF and does not count.
  template <typename... Pieces>
  void TextLine(const Pieces&... pieces) {
    out_.WriteLine(OnOneLine(Concat(pieces...)));
  }

  std::int64_t Length() const { return length_; }

 private:
  TextWriter& out_;
  std::string_view lineEnd_;
  std::int64_t length_ = 0;
};

std::string Sender(const SMTPobj& mail) { return Concat(mail.HdrFromName, " <", mail.HdrFrom, '>'); }

std::string Recipient(const SMTPobj& mail) {
  return mail.HdrToName.empty() ? mail.HdrTo : Concat(mail.HdrToName, " <", mail.HdrTo, '>');
}

void WriteStandardHeader(const SMTPobj& mail, LineWriter& out) {
  out.HeaderLines(mail.ReceivedLines);
  out.HeaderLine("Message-ID: <", mail.HdrMessageId, '>');
  out.HeaderLine("To: ", Recipient(mail));
  out.HeaderLine("Date: ", mail.HdrDate);
  out.HeaderLine("From: ", Sender(mail));
  out.HeaderLine("Subject: ", mail.HdrSubject);
  out.HeaderLine("Organization: ", mail.HdrOrganization);
  out.HeaderLine("X-Mailer: ", mail.HdrXMailer);
  out.HeaderLines(mail.OtherHeaders);
}

void WritePostRoadHeader(const SMTPobj& mail, LineWriter& out) {
  out.TextLine("\x05\x01", Recipient(mail));
  out.TextLine("\x05\x0B", Sender(mail));
  out.TextLine("\x05", '1', Sender(mail));
  out.TextLine("\x05\x0F", mail.HdrSubject);
  out.TextLine("Organization: ", mail.HdrOrganization);
}

void WriteEudoraHeader(const SMTPobj& mail, LineWriter& out) {
  out.HeaderLine(kEudoraSeparator, ' ', mail.HdrDate);
  out.HeaderLine("To: ", Recipient(mail));
  out.HeaderLine("From: ", Sender(mail));
  out.HeaderLine("Subject: ", mail.HdrSubject);
  out.HeaderLines({"Cc:", "Bcc:", "X-Attachments:", "In-Reply-To:", "References:"});
  out.HeaderLines(mail.OtherHeaders);
}

void WritePegasusHeader(const SMTPobj& mail, LineWriter& out) {
  out.MailLine(PadRight(OnOneLine(Concat(mail.HdrTo, ", ", mail.HdrSubject)), kPegasusTitleWidth) + '\r');
  out.HeaderLine("SY:0");
  out.HeaderLine("TO:", mail.HdrTo);
  out.HeaderLine("SU:", mail.HdrSubject);
  out.HeaderLines({"CC:", "EN:0", "CS:0", "RC:0", "DC:0", "UR:0", "SS:0", "SG:0", "MI:1", "EX:0", "TE: 1", "FL:0"});
}

void WriteHeader(const SMTPobj& mail, pop_style kind, std::string_view uucpSystem, LineWriter& out) {
  switch (kind) {
    case pop_style::pop_postroad:
      WritePostRoadHeader(mail, out);
      break;
    case pop_style::pop_nettamer:
      out.TextLine(mail.HdrTo);
      out.TextLine(mail.HdrSubject);
      break;
    case pop_style::pop_eudora:
      WriteEudoraHeader(mail, out);
      break;
    case pop_style::pop_pegasus:
      WritePegasusHeader(mail, out);
      break;
    case pop_style::pop_uucp:
      out.HeaderLine("From ", uucpSystem, '!', DomainOf(mail.HdrFrom), '!', CutAtChar(mail.HdrFrom, '@'), ' ',
                     mail.HdrDate);
      [[fallthrough]];
    default:
      WriteStandardHeader(mail, out);
  }
  out.MailLine("");
}

void WriteBody(const SMTPobj& mail, LineWriter& out) {
  for (std::string_view rest = mail.Body; !rest.empty();) {
    out.MailLine(mail.KeepLines ? SplitFirstWord(rest, '\r') : CutWrappedLine(rest, kWrapWidth));
  }
}

// It is framed like uuencode, but its lines are in the six-bit code.
IoResult WriteAttachment(const Path& path, LineWriter& out) {
  const Result<File> file = File::Open(path, OpenMode::Read);
  if (!file) return file.Error();
  out.MailLine("");
  out.HeaderLine("begin 644 ", path.Name());
  const std::int64_t size = file->Size();
  std::string block;
  for (std::int64_t offset = 0; offset < size; offset += kAttachmentBlock) {
    block.resize(std::min(size - offset, kAttachmentBlock));
    if (IoResult read = file->ReadAt(offset, block); !read) return read;
    for (std::size_t at = 0; at < block.size(); at += kAttachmentLineBytes) {
      out.MailLine(Encode6BitLine(std::string_view(block).substr(at, kAttachmentLineBytes)));
    }
  }
  out.MailLine("`");
  out.MailLine("end");
  return {};
}

}  // namespace

IoResult WriteMailText(const SMTPobj& mail, pop_style kind, std::string_view uucpSystem, TextWriter& out,
                       MailPlace& place) {
  LineWriter lines(out, kind);
  WriteHeader(mail, kind, uucpSystem, lines);
  place.HeaderLength = lines.Length();
  WriteBody(mail, lines);
  if (kind == pop_style::pop_eudora) lines.TextLine("");
  if (!mail.Attachment.Text().empty()) {
    if (IoResult attached = WriteAttachment(mail.Attachment, lines); !attached) return attached;
  }
  if (kind == pop_style::pop_pegasus) lines.MailLine(kPegasusEndMark);
  place.MsgLength = lines.Length();
  return {};
}

std::string DomainOf(std::string_view address) { return std::string(address.substr(address.find('@') + 1)); }

}  // namespace gorvan::internet
