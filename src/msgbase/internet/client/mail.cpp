#include "msgbase/internet/client/mail.h"

#include <algorithm>
#include <array>

#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

constexpr std::size_t kValueLimit = 255;
constexpr std::size_t kHeaderLinesLimit = 2000;
constexpr std::string_view kContinuationIndent = "      ";
constexpr CharSet kLineEnds{'\r', '\n', '\0'};
constexpr CharSet kBlanks{' ', '\t'};

std::string_view TakeMailLine(std::string_view& rest) {
  const auto end = std::find_if(rest.begin(), rest.end(), [](char c) { return kLineEnds.Has(c); });
  const std::string_view line = rest.substr(0, end - rest.begin());
  rest.remove_prefix(line.size());
  if (!rest.empty()) rest.remove_prefix(rest.starts_with("\r\n") || rest.starts_with("\n\r") ? 2 : 1);
  return line;
}

// A header line and the lines that continue it, those trimmed.
struct HeaderField {
  std::string_view Line;
  std::vector<std::string_view> Continuations;

  bool Is(std::string_view key) const { return StartsWithNoCase(Line, key); }
  std::string_view FirstValue() const { return TrimmedView(Line.substr(Line.find(':') + 1), kBlanks); }

  std::string Value() const {
    std::string value(FirstValue());
    for (const std::string_view more : Continuations) value.append(value.empty() ? "" : " ").append(more);
    return value.substr(0, kValueLimit);
  }
};

HeaderField TakeField(std::string_view firstLine, std::string_view& rest) {
  HeaderField field{firstLine, {}};
  while (!rest.empty() && kBlanks.Has(rest.front())) {
    field.Continuations.push_back(TrimmedView(TakeMailLine(rest), kBlanks));
  }
  return field;
}

// Fills a list of header lines until it is full.
class HeaderLines {
 public:
  explicit HeaderLines(std::vector<std::string>& lines) : lines_(lines) {}

  void Add(const HeaderField& field) {
    AddLine(std::string(field.Line));
    for (const std::string_view more : field.Continuations) AddLine(Concat(kContinuationIndent, more));
  }

 private:
  void AddLine(std::string line) {
    size_ += line.size();
    if (size_ + lines_.size() <= kHeaderLinesLimit) lines_.push_back(std::move(line));
  }

  std::vector<std::string>& lines_;
  std::size_t size_ = 0;
};

// A name may hold brackets of its own, so the address is in the last pair.
void SplitMailbox(std::string_view value, std::string& name, std::string& address) {
  const std::size_t open = value.rfind('<');
  const bool bracketed = open != std::string_view::npos;
  name = bracketed ? Trimmed(value.substr(0, open)) : "";
  address = bracketed ? CutAtChar(value.substr(open + 1), '>') : std::string(value);
}

struct PlainField {
  std::string_view Key;
  std::string SMTPobj::*Member;
};
constexpr std::array<PlainField, 4> kPlainFields{{
    {"X-UIDL:", &SMTPobj::HdrXUidl},
    {"ORGANIZATION:", &SMTPobj::HdrOrganization},
    {"DATE:", &SMTPobj::HdrDate},
    {"SUBJECT:", &SMTPobj::HdrSubject},
}};

bool ReadKnownField(const HeaderField& field, SMTPobj& mail) {
  const auto* plain =
      std::find_if(kPlainFields.begin(), kPlainFields.end(), [&](const PlainField& row) { return field.Is(row.Key); });
  if (plain != kPlainFields.end()) {
    mail.*plain->Member = field.Value();
  } else if (field.Is("MESSAGE-ID:")) {
    mail.HdrMessageId = TrimmedView(field.Value(), {'<', '>'});
  } else if (field.Is("FROM:")) {
    SplitMailbox(field.Value(), mail.HdrFromName, mail.HdrFrom);
  } else if (field.Is("TO:")) {
    SplitMailbox(field.Value(), mail.HdrToName, mail.HdrTo);
  } else if (field.Is("X-MAILER:")) {
    mail.HdrXMailer = field.FirstValue().substr(0, kValueLimit);
  } else {
    return false;
  }
  return true;
}

void ReadHeader(std::string_view& rest, SMTPobj& mail) {
  HeaderLines received(mail.ReceivedLines);
  HeaderLines others(mail.OtherHeaders);
  for (std::string_view line = TakeMailLine(rest); !line.empty(); line = TakeMailLine(rest)) {
    const HeaderField field = TakeField(line, rest);
    if (!ReadKnownField(field, mail)) (field.Is("RECEIVED:") ? received : others).Add(field);
  }
}

}  // namespace

SMTPobj ParseMail(std::string_view text) {
  SMTPobj mail;
  ReadHeader(text, mail);
  while (!text.empty()) {
    const std::string_view line = TakeMailLine(text);
    if (mail.Body.size() + line.size() >= kLongTextLimit) break;
    mail.Body.append(line) += '\r';
  }
  return mail;
}

std::string OnOneLine(std::string_view value) { return ReplaceCharsInSet(value, kLineEnds, ' '); }

}  // namespace gorvan::internet
