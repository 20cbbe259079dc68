#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

// How a template asks for the end of a part. Both are cleared when a part ends.
struct BreakFlags {
  // This is a good place: end the part here when it is nearly full.
  bool AllowBreak = false;
  // End the part after the next thing that is written.
  bool ForceBreak = false;
};

// The body of a message to post, and the places where it is cut into parts. It is held in memory, so writing cannot
// fail and nothing is left behind; the cuts are kept beside the text, so no line of it can pass for one.
//
// Whoever writes ends his own lines. CR, LF and CR LF are each kept as one CR; NUL and ^Z are dropped.
class MessageText {
 public:
  // With 0 it is never cut, whatever the flags ask. Poster::OpenMsgText gives one with the size of the setup.
  explicit MessageText(std::size_t maxMsgSizeKB = 0) : limit_(maxMsgSizeKB * 1024) {}

  // Adds a line, or a piece of one. A part that is nearly full ends when what is added ends a line.
  void WriteMsgLine(std::string_view line);
  void WriteMsgLine(std::string_view line, BreakFlags& flags);
  // Adds any number of lines, as WriteMsgLine would one by one.
  void WriteMsgText(std::string_view text);

  // All of it, uncut.
  std::string_view Whole() const { return text_; }
  // At least 1. A text that ends at a cut has an empty last part.
  std::size_t PartCount() const { return breaks_.size() + 1; }
  std::string_view ReadMsgPart(std::size_t index) const;

 private:
  void Append(std::string_view piece);
  bool IsNearlyFull(std::size_t margin) const;
  void EndPart();

  std::size_t limit_;
  std::string text_;
  // Where the second and later parts begin.
  std::vector<std::size_t> breaks_;
  bool afterCr_ = false;
};

}  // namespace gorvan
