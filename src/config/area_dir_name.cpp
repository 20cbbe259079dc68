/*
 * Works out the directory setting for a new file echo, either the base directory as it is or a
 * directory below it named after the tag. The tag is first split and cleaned into a short name and
 * extension, and then, while a directory of that name exists, numbered extensions are tried.
 * Nothing is created here, so a name is free only as of the moment it was checked.
 */
#include "config/area_dir_name.h"

#include <algorithm>

#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr int kMostTries = 255;
constexpr CharSet kNotInNames = CharSet("&*+,./:;<=>?[\\]| \x7F") | kControlChars;

struct DosName {
  std::string Name;
  std::string Extension;
};

std::string Cleaned(std::string_view text, std::size_t width) {
  std::string part(text.substr(0, width));
  std::replace_if(
      part.begin(), part.end(), [](char c) { return kNotInNames.Has(c); }, '_');
  return part;
}

DosName DosNameOf(std::string tag) {
  const std::size_t firstDot = tag.find('.');
  // Dots stay only where they fit: NET.TXT is kept, while COMP.SYS.IBM, with seven characters
  // after its first dot, becomes COMPSYSIBM and is then divided as COMPSYSI.BM.
  if (firstDot != std::string::npos && (firstDot > kNameWidth || tag.size() - firstDot - 1 > kExtensionWidth)) {
    std::erase(tag, '.');
  }
  if (tag.size() > kNameWidth) tag.insert(kNameWidth, ".");

  const std::string_view text = tag;
  // Without a dot the whole tag is the name; the limits here and below keep substr from starting
  // past the end, where it would throw.
  const std::size_t dot = std::min(text.find('.'), text.size());
  DosName dos{Cleaned(text.substr(0, dot), kNameWidth),
              Cleaned(text.substr(std::min(dot + 1, text.size())), kExtensionWidth)};
  // A tag such as "." or ".X" must not name the base directory itself, or a hidden one.
  if (dos.Name.empty()) dos.Name = "_";
  return dos;
}

}  // namespace

std::optional<std::string> UniqueAreaDirName(const Config& config, std::string_view baseDirectory, std::string_view tag,
                                             bool convert) {
  std::string directory = AsDirectory(baseDirectory);
  if (convert) {
    const DosName dos = DosNameOf(std::string(tag));
    const std::string stem = directory + dos.Name;
    directory = dos.Extension.empty() ? stem : Concat(stem, '.', dos.Extension);
    // The number replaces the tag's own extension: when NET.TXT is taken, NET.000 and NET.001
    // follow. The host path serves the check alone, and the result keeps the configured spelling.
    for (int tries = 0; tries < kMostTries && DirExists(config.HostPath(directory)); ++tries) {
      directory = Concat(stem, '.', PadLeft(IntStr(tries), kExtensionWidth, '0'));
    }
    directory += '/';
  }
  if (directory.size() > decltype(FileMGRrec::DestDir)::kCapacity) return std::nullopt;
  return directory;
}

}  // namespace gorvan
