// The template editor and the list screens on damaged files. The first byte chooses the screen; keys and the bytes of
// its files follow, with "||" between them.
#include <string>
#include <string_view>

#include "key_terminal.h"
#include "require.h"
#include "setup/lists/pack_manager.h"
#include "setup/lists/uplink_requests.h"
#include "setup/pickers/select_file_areas.h"
#include "setup/pickers/select_file_echo.h"
#include "setup/pickers/select_groups.h"
#include "setup/templates/template_editor.h"
#include "setup/templates/template_preview.h"
#include "shared/fatal_error.h"
#include "support/bbs_station.h"

namespace gorvan {
namespace {

// Runs one of four screens per input on a new station, with keys typed from the first part and
// files made from the rest. The four functions have the same signature, so a table indexed by the
// first byte picks one; each writes its files before it opens its screen. Edit and Route then
// check what was saved, while Select and Preview only have to get through. Running out of keys
// leaves the function at once, so its later checks are made only when the screen closes by itself.
constexpr Key kKeys[] = {Key::Enter,   Key::Esc,       Key::Down,         Key::Up,        Key::Left,
                         Key::Right,   Key::Home,      Key::End,          Key::PgUp,      Key::PgDn,
                         Key::Ins,     Key::Del,       Key::CtrlLeft,     Key::CtrlRight, Key::CtrlPgDn,
                         Key::CtrlEnd, Key::Backspace, Key::Tab,          CtrlKey('N'),   CtrlKey('T'),
                         CtrlKey('Y'), Key::F2,        Key::AltBackspace, Key::AltD,      Key::F10};

void Edit(test::BbsStation& station, SetupSession& session, std::string_view data) {
  // Doubled, so that a short input reaches the longest line.
  const std::string text = Concat(data, data);
  EditFile(session, station.dir.Write("T.apl", text));
  const std::string saved = station.dir.Read("T.apl");
  // An unchanged file may still hold longer lines from the input, so the limit of 255 is required
  // only of text that the editor has rewritten.
  if (saved == text) return;
  for (const std::string_view line : SplitWords(saved, {'\n'})) Require(line.size() <= 255);
}

void Route(test::BbsStation& station, SetupSession& session, std::string_view data) {
  station.dir.Write("system/PACKFILE.GVN", FilledWith(data, 11256));
  EditPackManager(session);
  // Whatever was edited, the route file must keep its fixed size; a shorter or longer one would
  // mean a partial or repeated write.
  Require(station.dir.Read("system/PACKFILE.GVN").size() == 11256);
}

void Select(test::BbsStation& station, SetupSession& session, std::string_view data) {
  // The first byte alone feeds the header, and the area number is then set from the two bytes
  // after it. Bytes 05 01 there give 0x0105 = 261, far more areas than the four records that
  // follow, so the pickers meet a header that disagrees with its file.
  FileAreaHeader header = RecordFrom<FileAreaHeader>(data.substr(0, 1));
  header.HighestArea = RecordFrom<Le<std::uint16_t>>(data, 1);
  station.dir.Write("system/FILEAREA.GVN", Concat(BytesOf(header), FilledWith(data, 4 * sizeof(FileAreaRecord))));
  // One run of bytes serves as three different files, so a single input damages them all.
  for (const char* name : {"GORVAN.DAT", "FAREAS.IDX", "GRPFILE.IDX"}) station.dir.Write(Concat("system/", name), data);
  station.dir.Write("system/FAREAS.GVN", FilledWith(data, 2 * sizeof(FileMGRrec)));

  FileAreasArray areas;
  GroupArray groups;
  SelectFileAreas(session, areas, 0);
  SelectFileAreas(session, ChosenFileArea{}, 0);
  SelectGroups(session, groups, 0);
  SelectFileEcho(session, true).Choose("", false);
  ShowUplinkRequests(session);
}

void Preview(test::BbsStation& station, SetupSession& session, std::string_view data) {
  // The template is fixed and has an area block with a file block in it, so that the preview gets
  // as far as the file list, the only part here that comes from the input.
  station.dir.Write("templates/T.apl", "@AREABEGIN\n@FILEBEGIN\n@FILENAME @FILESIZE\n@END\n@END\n");
  station.dir.Write(station.AreaDir(1) + "A.ZIP", "");
  station.dir.Write(station.AreaDir(1) + "FILES.BBS", data);
  PreviewTemplate(session, "T", TemplateKind::Report);
}

void Fuzz(std::string_view input) {
  constexpr decltype(&Edit) kScreens[] = {Edit, Route, Select, Preview};
  if (input.empty()) return;
  // The byte is taken as unsigned, so the index cannot be negative: 6 % 4 = 2 picks Select.
  const auto screen = kScreens[static_cast<std::uint8_t>(input.front()) % std::size(kScreens)];
  input.remove_prefix(1);
  const std::string_view keys = TakePart(input);

  test::BbsStation station(0);
  station.AddEcho("ECHO", {test::kLink});
  station.AddBbsArea(1);
  Config& config = station.Begin();
  // The viewer's P would print into the current directory.
  std::string typed(keys);
  if (screen == Preview) std::erase_if(typed, [](char key) { return key == 'P' || key == 'p'; });
  KeyTerminal terminal(typed, kKeys);
  DialogKit kit(terminal);
  kit.WorkDir = config.TempDirectory();
  SetupSession session{kit, config, station.log};
  try {
    screen(station, session, input);
  } catch (const FatalError&) {
    // The keys are used up.
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gorvan::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
