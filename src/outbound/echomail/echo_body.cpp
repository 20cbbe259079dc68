/*
 * Splits a message into lines and finds where its closing block of SEEN-BY and PATH lines begins.
 * That one index then steers the other methods: lines before it are body, and lines from it on are
 * hidden, dropped or rebuilt. The lines are views into the caller's text, and the methods build
 * new strings without changing them, so both copies can be made from one object in either order.
 */
#include "outbound/echomail/echo_body.h"

#include "msgbase/kludge_lines.h"
#include "outbound/echomail/seen_by.h"

namespace gorvan {
namespace {

constexpr std::string_view kTidKludge = "\x01TID:";
// Most lines are longer, so that the lines of a text seldom outgrow the room made for them.
constexpr std::size_t kShortLine = 24;
// Enough for a PATH line of its own.
constexpr std::size_t kRoomForOwnPath = 80;

bool IsSeenByLine(std::string_view line) { return line.starts_with(kSeenByPrefix); }

bool MayClose(std::string_view line) { return line.empty() || IsSeenByLine(line) || IsKludgeLine(line); }

void AddLine(std::string& text, std::string_view line) {
  text += line;
  text += '\r';
}

}  // namespace

EchoBody::EchoBody(std::string_view text) : size_(text.size()) {
  lines_.reserve(text.size() / kShortLine + 1);
  for (std::string_view rest = text; !rest.empty();) lines_.push_back(TakeLine(rest));

  // Walks back over blank, SEEN-BY and kludge lines, then forward to the first SEEN-BY, or failing
  // that the first PATH. For "Hi", "", "SEEN-BY: 1/2" and a PATH line, closing stops at 1 and
  // tail_ becomes 2, so the blank line stays in the body. With neither kind of line, tail_ is the
  // line count and the block is empty.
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
  // Each line gains at most a CR, and a hidden SEEN-BY its mark too.
  text.reserve(size_ + infoBlock.size() + 2 * (lines_.size() - tail_) + 1);
  bool infoWritten = infoBlock.empty();
  for (std::size_t index = 0; index < lines_.size(); ++index) {
    const std::string_view line = lines_[index];
    if (!infoWritten && !IsKludgeLine(line)) {
      text += infoBlock;
      infoWritten = true;
    }
    if (index >= tail_ && IsSeenByLine(line)) {
      if (hideSeenBy) {
        text += kKludgeMark;
        AddLine(text, line);
      }
    } else {
      AddLine(text, line);
    }
  }
  // A text that is empty or all kludges has no line to put the block before, so it goes last.
  if (!infoWritten) text += infoBlock;
  return text;
}

std::string EchoBody::ExportText(std::string_view seenByLines, const netaddress& own) const {
  std::vector<std::string_view> path;
  std::vector<std::string_view> after;
  for (std::size_t index = tail_; index < lines_.size(); ++index) {
    const std::string_view line = lines_[index];
    // PATH lines are picked out first because ExtendedPath rebuilds them. Other kludges of the
    // block, apart from TID, are kept and follow the new PATH; old SEEN-BY and blank lines are
    // dropped.
    if (IsPathLine(line)) {
      path.push_back(line);
    } else if (IsKludgeLine(line) && !line.starts_with(kTidKludge)) {
      after.push_back(line);
    }
  }

  std::string text;
  text.reserve(size_ + 1 + seenByLines.size() + kRoomForOwnPath);
  for (std::size_t index = 0; index < tail_; ++index) {
    if (!lines_[index].starts_with(kTidKludge)) AddLine(text, lines_[index]);
  }
  text += seenByLines;
  text += ExtendedPath(path, own);
  for (const std::string_view line : after) AddLine(text, line);
  return text;
}

}  // namespace gorvan
