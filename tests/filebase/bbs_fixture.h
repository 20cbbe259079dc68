/*
 * Gives the file list tests their builders for expected bytes and a station that runs the real
 * list operations on a drive under "c/". Adds, walks and lookups share one FileLists object, made
 * on first use, so what it remembers carries over from call to call as in a real run. Settings
 * belong before that first call; later changes go through the opened station. Write() and Files()
 * go straight to the disk and play the part of another program.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filebase/directory_list.h"
#include "support/bbs_station.h"

namespace gorvan::test {

// 1997-01-02 03:04:06, and the midnight before it.
inline constexpr FileTime kFileTime = 852174246;
// 3 * 3600 + 4 * 60 + 6 = 11046 seconds less than kFileTime, as read back from lists that keep
// only the day.
inline constexpr FileTime kFileDay = 852163200;

// Lines of a description are separated by '\r'. Date and checksum are fixed, so that expected
// images can contain them.
inline filerecord Entry(std::string name, std::string description, std::int64_t size = 1000) {
  return {
      .Name = std::move(name), .Size = size, .Date = kFileTime, .Crc = 0xA1B2C3D4, .LongDesc = std::move(description)};
}

// Gives the lowest width bytes, lowest first: LittleEndian(354, 3) is 62 01 00 in hex. The width
// may be at most 4, as a shift by 32 or more is undefined.
inline std::string LittleEndian(std::uint32_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> 8 * i);
  return bytes;
}
inline std::string Word(std::uint32_t value) { return LittleEndian(value, 2); }
// Long(-1) wraps to four bytes of 0xFF, the usual end mark in these bases.
inline std::string Long(std::uint32_t value) { return LittleEndian(value, 4); }
// Puts one length byte in front, so the text may have at most 255 characters.
inline std::string Counted(std::string_view text) { return Concat(static_cast<char>(text.size()), text); }

// Texts at their offsets, on a background.
using Fields = std::map<std::size_t, std::string>;
// Fields are laid down by rising offset, so a later one covers the end of an earlier one. Each
// must fit: one that runs past the end makes the image longer, and an offset beyond the end
// throws.
inline std::string Image(std::size_t size, const Fields& fields = {}, char background = '\0') {
  std::string image(size, background);
  for (const auto& [offset, bytes] : fields) image.replace(offset, bytes.size(), bytes);
  return image;
}

using FileSet = std::map<std::string, std::string>;

// The operations on lists as the import and the robots use them. The first one begins the run.
class Bbs : public BbsStation {
 public:
  // With these settings a second line is written as " +Two".
  explicit Bbs(std::uint8_t type = 0) : BbsStation(type) {
    setup.ContinuationChar = '+';
    setup.ContinuationIndent = 1;
    setup.ContinuationGap = 0;
    setup.DescPrefix = "";
  }

  // Begin() runs here once, so a test that must change the disk or plant faults after the start
  // calls this first.
  FileLists& Lists() {
    if (!lists_) lists_.emplace(Begin(), log);
    return *lists_;
  }

  // Opens a new list object for each add, and names to remove are handed over before Open(). False
  // means that either opening or writing failed. "ECHO" is the tag seen in area tags and uploader
  // fields.
  bool Add(const filerecord& entry, const std::vector<std::string>& removed = {}, std::string_view mask = "",
           Placement where = Placement::ByMask) {
    FilesBBSobj list(Lists(), AreaDir(area), {.UseBase = true, .CreateMissing = true});
    for (const std::string& name : removed) list.AddRemoveName(name);
    return list.Open() && list.AddFile(mask, where, entry, "ECHO") == ListWrite::Written;
  }

  std::vector<filerecord> Walk(std::string_view mask = "*.*") {
    std::vector<filerecord> entries;
    FilesBBSobj list(Lists(), AreaDir(area), {.UseBase = true});
    EXPECT_TRUE(list.Open());
    // Entries are copied, so they outlast the list object.
    for (auto entry = list.FindFirst(mask); entry; entry = list.FindNext()) entries.push_back(*entry);
    return entries;
  }

  std::vector<std::string> Names(std::string_view mask = "*.*") {
    std::vector<std::string> names;
    for (const filerecord& entry : Walk(mask)) names.push_back(entry.Name);
    return names;
  }

  // Gives "Description not found" as the text when there is no entry. With RemoveEntry the text is
  // returned and the entry taken out.
  std::string Describe(std::string_view name, DescriptionLookup lookup = {}) {
    return Lists().GetFileDescription(AreaDir(area), name, lookup).Text;
  }

  void Write(const FileSet& files) const {
    for (const auto& [name, bytes] : files) dir.Write("c/" + name, bytes);
  }

  // Every file on the BBS's drive.
  FileSet Files() const {
    // Keys are paths relative to "c/" in their case on disk. Comparing the whole set also catches
    // temporary files left behind.
    FileSet files;
    for (const DirEntry& entry : ListTree(dir / "c/").ValueOr({})) {
      if (!entry.IsDirectory()) files[entry.Name] = dir.Read("c/" + entry.Name);
    }
    return files;
  }

  // The area that the operations work on.
  std::uint16_t area = 7;

 private:
  std::optional<FileLists> lists_;
};

}  // namespace gorvan::test
