// The node manager and the link screens on damaged files. The input is keys, an index and the bytes of the records,
// with "||" between them.
#include <string>
#include <string_view>

#include "config/setup_defaults.h"
#include "key_terminal.h"
#include "require.h"
#include "setup/links/area_links.h"
#include "setup/nodes/node_manager.h"
#include "shared/fatal_error.h"
#include "support/recording_log.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

// Drives three setup screens in turn, the node manager, the link summary and the area links, over
// one temporary directory with files built from the input. They share one terminal, so the keys
// that one screen leaves drive the next, and when the keys run out the remaining screens are
// skipped. The checks on the files run in either case.
constexpr Key kKeys[] = {Key::Enter, Key::Esc, Key::Down, Key::Up, Key::Right, Key::End, Key::Ins, Key::Del,
                         Key::F2,    Key::F3,  Key::F4,   Key::F5, Key::F6,    Key::F7,  Key::F10, Key::Tab};

void Fuzz(std::string_view input) {
  const std::string_view keys = TakePart(input);
  const std::string_view index = TakePart(input);
  const test::TempDir dir(test::RamDisk());
  dir.Write("NODEFILE.IDX", index);
  // The length of the input sets the number of records, from 0 to 15: 35 bytes give 35 % 16 = 3.
  dir.Write("NODEFILE.GVN", FilledWith(input, input.size() % 16 * sizeof(NodeMGRrec)));
  // The index has room for three entries but the data file below holds two records, so an entry
  // can lack its record.
  dir.Write("FAREAS.IDX", FilledWith(index, 3 * sizeof(FileMGRidx)));
  dir.Write("FAREAS.GVN", FilledWith(input, 2 * sizeof(FileMGRrec)));

  test::RecordingLog recorder;
  Config config(dir.Root(), DefaultSetup(), recorder.log);
  KeyTerminal terminal(keys, kKeys);
  DialogKit kit(terminal);
  SetupSession session{kit, config, recorder.log};
  try {
    EditNodeManager(session);
    auto links = RecordFrom<ExportArray>(input);
    ShowLinkSummary(session, links, 1, 1, ExportArray::kCapacity, true);
    EditAreaLinks(session, links, "Links", 5, LinkKind::FileEcho, 0);
  } catch (const FatalError&) {
    // The keys are used up.
  }
  Require(dir.Read("FAREAS.GVN").size() == 2 * sizeof(FileMGRrec));
  // Nodes can be added or deleted, so only whole records are required, or no file at all.
  Require(!dir.Exists("NODEFILE.GVN") || dir.Read("NODEFILE.GVN").size() % sizeof(NodeMGRrec) == 0);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gorvan::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
