// The first byte is the BBS type and the second holds choices; then come a file name, a tag, a description and the
// contents of damaged files, separated by the byte 255.
#include <cstdlib>
#include <tuple>

#include "filebase/adders/auto_add.h"
#include "filebase/directory_list.h"
#include "require.h"
#include "shared/text/strings.h"
#include "support/bbs_station.h"

namespace gorvan {
namespace {

constexpr int kTypes = 35;

// AutoAdd writes the same bytes to all of these, whatever the BBS type, so it need not know which
// of them the type reads.
constexpr std::string_view kAreaFiles[] = {"FILECFG.DAT", "FILECFG.PRO", "SFFAREA.DAT", "FBOARDS.DAT",  "FBASES.DAT",
                                           "FAREAS.DAT",  "FILES.RA",    "FAREA.DAT",   "FA000000.DAT", "FILEAREA.CTL"};

std::vector<filerecord> Walk(TFDBHandler& list) {
  std::vector<filerecord> entries;
  for (auto entry = list.FindFirst("*.*"); entry; entry = list.FindNext()) entries.push_back(*entry);
  return entries;
}

// Whatever a stranger sends adds at most one entry, and leaves the one that was there as it is.
void AddAndRead(TFDBHandler& list, const filerecord& entry, std::string_view tag) {
  // The name starts with the byte that separates the parts of the input, so no name cut from the
  // input can be equal to it.
  Require(list.AddFile("", Placement::AtEnd,
                       {.Name = "\xFF"
                                "KEPT.ZIP",
                        .LongDesc = "one\rtwo"},
                       "TAG") == ListWrite::Written);
  // The description is compared as the list gives it back, not as it was passed in, since a list
  // may store the line break in its own way.
  const std::string kept = Walk(list).at(0).LongDesc;
  std::ignore = list.AddFile("????????.???", Placement::ByMask, entry, tag);
  Require(Walk(list).size() <= 2);
  Require(list.FindFirst("\xFF"
                         "KEPT.ZIP")
              .value()
              .LongDesc == kept);
}

// Lays the bytes over each file of the BBS, or cuts it to their length.
void Damage(const test::BbsStation& station, std::string_view bytes, bool cut) {
  for (const DirEntry& file : ListTree(station.dir / "c/").ValueOr({})) {
    if (file.IsDirectory()) continue;
    std::string contents = station.dir.Read(file.Location.Text());
    // With "xy" over "ABCDEF" the file becomes "AB" when cut and "xyCDEF" otherwise. Bytes that
    // are longer than the file make it grow.
    station.dir.Write(file.Location.Text(),
                      cut ? contents.substr(0, bytes.size()) : contents.replace(0, bytes.size(), bytes));
  }
}

void AutoAdd(test::BbsStation& station, std::string_view tag, std::string_view description, std::string_view contents) {
  for (std::string_view name : kAreaFiles) station.dir.Write(Concat("c/CFG/", name), contents);
  // The template is area 1, which Run has added to the station before.
  FileMGRrec echo{.TemplateBbsArea = 1};
  echo.Tag = tag;
  echo.Description = description;
  echo.DestDir = "C:\\NEW\\";
  AddAreaToBbs(station.Open(), station.log, echo);
  for (const FileAreaRecord& area : station.Open().FileAreas().Areas()) Require(!Contains(area.ListPath, ".."));
}

void Run(std::uint8_t type, std::uint8_t choices, std::string_view rest) {
  // Each SplitFirstWord takes its part off the front of rest, so the order of these three calls is
  // the layout of the input, and what remains is the contents for the damaged files. The size runs
  // from 1 to 2 to the power of 39, past what 32 bits hold, hence the 64-bit one.
  const filerecord entry{.Name = std::string(SplitFirstWord(rest, '\xFF')), .Size = std::int64_t{1} << choices % 40};
  const std::string_view tag = SplitFirstWord(rest, '\xFF');
  const std::string_view description = SplitFirstWord(rest, '\xFF');

  test::BbsStation station(type);
  // The header and setup are filled in before Begin, which hands the station's configuration to
  // the lists. The record size runs from 230 to 485.
  station.header.BbsRecordSize = 230 + choices;
  station.AddBbsArea(1, "C:\\BASE");
  station.setup.AreaTagStyle = static_cast<AreaTagStyleType>(choices % 5);
  station.setup.ContinuationChar = choices % 2 ? '+' : ' ';
  station.setup.ContinuationIndent = choices % 3;
  FileLists lists(station.Begin(), station.log);
  Require(lists.CleanDescription(description).size() <= description.size());

  FilesBBSobj list(lists, station.AreaDir(1), {.UseBase = true, .CreateMissing = true});
  Require(list.Open());
  AddAndRead(list, {.Name = entry.Name, .Size = entry.Size, .LongDesc = std::string(description)}, tag);
  // The damage comes after the checks of AddAndRead, which need a sound list. The calls that
  // follow only have to cope with the files, so their results are not checked.
  Damage(station, rest, choices % 7 == 0);
  Walk(list);
  lists.GetFileDescription(station.AreaDir(1), entry.Name, {.RemoveEntry = true});
  std::ignore = list.AddFile("", Placement::ByMask, entry, tag);
  AutoAdd(station, tag, description, rest);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes are needed for the type and the choices; anything shorter is ignored.
  if (size >= 2) gorvan::Run(data[0] % gorvan::kTypes, data[1], {reinterpret_cast<const char*>(data) + 2, size - 2});
  return 0;
}
