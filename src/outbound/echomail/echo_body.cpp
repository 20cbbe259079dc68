#include "outbound/echomail/echo_body.h"

#include "msgbase/kludge_lines.h"
#include "outbound/echomail/seen_by.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::string_view kTidKludge = "\x01TID:";

bool IsSeenByLine(std::string_view line) { return line.starts_with(kSeenByPrefix); }

bool MayClose(std::string_view line) { return line.empty() || IsSeenByLine(line) || IsKludgeLine(line); }

void AddLine(std::string& text, std::string_view line) {
  text += line;
  text += '\r';
}

}  // namespace

EchoBody::EchoBody(std::string_view text) {
  for (std::string_view rest = text; !rest.empty();) lines_.push_back(TakeLine(rest));

  std::size_t closing = lines_.size();
  while (closing > 0 && MayClose(lines_[closing - 1])) --closing;
  tail_ = lines_.size();
  for (std::size_t index = closing; index < lines_.size(); ++index) {
    if (IsSeenByLine(lines_[index])) {
      tail_ = index;
      return;
    }
  }
  for (std::size_t index = closing; index < lines_.size(); ++index) {
    if (IsPathLine(lines_[index])) {
      tail_ = index;
      return;
    }
  }
}

std::vector<std::string_view> EchoBody::ClosingSeenBys() const {
  std::vector<std::string_view> lines;
  for (std::size_t index = tail_; index < lines_.size(); ++index) {
    if (IsSeenByLine(lines_[index])) lines.push_back(lines_[index]);
  }
  return lines;
}

std::string EchoBody::StoredText(bool hideSeenBy, std::string_view infoBlock) const {
  std::string text;
  bool infoWritten = infoBlock.empty();
  for (std::size_t index = 0; index < lines_.size(); ++index) {
    const std::string_view line = lines_[index];
    if (!infoWritten && !IsKludgeLine(line)) {
      text += infoBlock;
      infoWritten = true;
    }
    if (index >= tail_ && IsSeenByLine(line)) {
      if (hideSeenBy) AddLine(text, Concat(kKludgeMark, line));
    } else {
      AddLine(text, line);
    }
  }
  if (!infoWritten) text += infoBlock;
  return text;
}

std::string EchoBody::ExportText(std::string_view seenByLines, const netaddress& own) const {
  std::string text;
  for (std::size_t index = 0; index < tail_; ++index) {
    if (!lines_[index].starts_with(kTidKludge)) AddLine(text, lines_[index]);
  }
  text += seenByLines;

  std::vector<std::string_view> path;
  std::string after;
  for (std::size_t index = tail_; index < lines_.size(); ++index) {
    const std::string_view line = lines_[index];
    if (IsPathLine(line)) {
      path.push_back(line);
    } else if (IsKludgeLine(line) && !line.starts_with(kTidKludge)) {
      AddLine(after, line);
    }
  }
  return Concat(text, ExtendedPath(path, own), after);
}

}  // namespace gorvan
