#include "msgbase/message_text.h"

#include "msgbase/kludge_lines.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr char kEndOfFileMark = '\x1A';

// What a part keeps free for its kludges, continuation, tear and origin lines.
constexpr std::size_t kMargin = 600;
constexpr std::size_t kAllowedBreakMargin = 800;

}  // namespace

void MessageText::WriteMsgLine(std::string_view line) {
  BreakFlags none;
  WriteMsgLine(line, none);
}

void MessageText::WriteMsgLine(std::string_view line, BreakFlags& flags) {
  const std::size_t sizeBefore = text_.size();
  Append(line);
  if (limit_ == 0) return;

  const bool endsLine = text_.size() > sizeBefore && text_.back() == '\r';
  if (flags.ForceBreak || (endsLine && IsNearlyFull(flags.AllowBreak ? kAllowedBreakMargin : kMargin))) {
    EndPart();
    flags = {};
  }
}

void MessageText::WriteMsgText(std::string_view text) {
  if (limit_ == 0 || !IsNearlyFull(text.size() + kMargin)) {
    Append(text);
    return;
  }
  while (!text.empty()) {
    const std::string_view before = text;
    TakeLine(text);
    WriteMsgLine(before.substr(0, before.size() - text.size()));
  }
}

std::string_view MessageText::ReadMsgPart(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : breaks_.at(index - 1);
  const std::size_t end = index < breaks_.size() ? breaks_[index] : text_.size();
  return Whole().substr(start, end - start);
}

void MessageText::Append(std::string_view piece) {
  if (piece.empty()) return;
  if (!Contains(piece, '\n') && !Contains(piece, '\0') && !Contains(piece, kEndOfFileMark)) {
    text_ += piece;
    afterCr_ = piece.back() == '\r';
    return;
  }
  for (const char c : piece) {
    if (c == '\0' || c == kEndOfFileMark) continue;
    if (c != '\n') {
      text_ += c;
    } else if (!afterCr_) {
      text_ += '\r';
    }
    afterCr_ = c == '\r';
  }
}

bool MessageText::IsNearlyFull(std::size_t margin) const {
  return limit_ < ReadMsgPart(breaks_.size()).size() + margin;
}

// A line that is ended here is not ended again by an LF that follows.
void MessageText::EndPart() {
  if (!text_.empty() && text_.back() != '\r') {
    text_ += '\r';
    afterCr_ = true;
  }
  breaks_.push_back(text_.size());
}

}  // namespace gorvan
