#pragma once

#include <string>
#include <string_view>

namespace gorvan {

// What a search of a file list looks for. Case never matters.
class NameMask {
 public:
  // A mask of MatchFileMask, except that "*.*" is every name, however long.
  static NameMask Pattern(std::string_view mask);
  // This name and no other, even when it holds wildcards.
  static NameMask Literal(std::string_view name);

  bool Matches(std::string_view upperCaseName) const;

  bool IsLiteral() const { return literal_; }
  // In upper case.
  const std::string& Text() const { return text_; }

 private:
  NameMask(std::string_view text, bool literal);

  std::string text_;
  bool literal_;
  // How many characters at the start of the mask a name must share with it: a cheap way to turn most names down.
  std::size_t fixedLength_;
};

}  // namespace gorvan
