/*
 * Turns file names into the twelve-character forms of the file bases and back, and tells which
 * stored entries belong to a given set of files. Each given name goes through the same cutting and
 * padding as a stored one and back to a plain name, which gives its key. StoredNames keeps the
 * keys that can be told apart from other files in the directory, and Has compares a stored field
 * with them without regard to case.
 */
#include "filebase/bases/stored_names.h"

#include <algorithm>

#include "shared/files/directory.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kNameLength = 12;
constexpr std::size_t kDotPosition = 8;

std::string KeyOf(std::string_view name, NameForm form) { return NameFromField(PaddedName83(name, form), form); }

bool AnotherFileHasKey(std::string_view name, std::string_view key, NameForm form, const std::string& areaDir) {
  const std::vector<std::string> files = ListNames(Path::Exact(areaDir)).ValueOr({});
  return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    return !EqualsNoCase(file, name) && EqualsNoCase(KeyOf(file, form), key);
  });
}

}  // namespace

std::string PaddedName83(std::string_view name, NameForm form) {
  if (form == NameForm::AsItIs) return std::string(name.substr(0, kNameLength));
  std::string padded(name);
  // "FOO.ZIP" has its dot at 3, so five blanks move it to position 8. A name without a dot gives
  // npos, which is larger than 8, and is padded at its end.
  if (const std::size_t dot = name.find('.'); dot <= kDotPosition) padded.insert(dot, kDotPosition - dot, ' ');
  padded.resize(kNameLength, ' ');
  if (form == NameForm::PaddedDotted) padded[kDotPosition] = '.';
  if (form == NameForm::PaddedDotless) padded.erase(kDotPosition, 1);
  return padded;
}

std::string PlainName83(std::string_view padded) {
  std::string name(padded.substr(0, kNameLength));
  // Puts back the dot that the dotless form leaves out: "FOO     ZIP" becomes "FOO     .ZIP", and
  // without its blanks "FOO.ZIP".
  if (name.size() > kDotPosition && name[kDotPosition] != '.') {
    name.insert(kDotPosition, 1, '.');
    name.resize(std::min(name.size(), kNameLength));
  }
  std::erase_if(name, [](char c) { return c == ' ' || c == '\0'; });
  if (name.ends_with('.')) name.pop_back();
  return name;
}

std::string NameFromField(std::string_view stored, NameForm form) {
  return form == NameForm::AsItIs ? std::string(stored) : PlainName83(stored);
}

StoredNames::StoredNames(const std::vector<std::string>& names, NameForm form, const std::string& areaDir)
    : form_(form) {
  for (const std::string& name : names) {
    std::string key = KeyOf(name, form);
    // A name that survives unchanged needs no look at the directory. An empty key is dropped, as
    // it would match entries with a blank name.
    if (!key.empty() && (key == name || !AnotherFileHasKey(name, key, form, areaDir))) keys_.push_back(std::move(key));
  }
}

bool StoredNames::Has(std::string_view stored) const {
  const std::string name = NameFromField(stored, form_);
  return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& key) { return EqualsNoCase(key, name); });
}

}  // namespace gorvan
