// File bases have twelve characters for a name, in one of several forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

enum class NameForm {
  AsItIs,        // "FOO.ZIP"
  Padded,        // "FOO     .ZIP", with a dot only where the name has one
  PaddedDotted,  // the same, but the ninth character is always a dot
  PaddedDotless  // "FOO     ZIP"
};

// The name as it is stored. What does not fit is cut off.
std::string PaddedName83(std::string_view name, NameForm form);

// A name in one of the padded forms as it is written elsewhere: without blanks, and without a final dot.
std::string PlainName83(std::string_view padded);

// Tells which entries of a base are those of some files.
//
// A name that has to be cut is known by what is left of it, unless another file in the area's directory is stored the
// same way: the entry may well be that file's.
class StoredNames {
 public:
  StoredNames(const std::vector<std::string>& names, NameForm form, const std::string& areaDir);

  // Takes the name field of an entry.
  bool Has(std::string_view stored) const;
  bool IsKept(std::string_view stored) const { return !Has(stored); }

 private:
  NameForm form_;
  std::vector<std::string> keys_;
};

// The name field of an entry as a file name.
std::string NameFromField(std::string_view stored, NameForm form);

}  // namespace gorvan
