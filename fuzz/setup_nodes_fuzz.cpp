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

constexpr Key kKeys[] = {Key::Enter, Key::Esc, Key::Down, Key::Up, Key::Right, Key::End, Key::Ins, Key::Del,
                         Key::F2,    Key::F3,  Key::F4,   Key::F5, Key::F6,    Key::F7,  Key::F10, Key::Tab};

<<<<<<< Updated upstream
=======
class KeyTerminal final : public test::ScriptedTerminal {
 public:
  explicit KeyTerminal(std::string_view keys) : keys_(keys) {}

  // The screen is copied once for each key, not for each change.
  void Show(const ScreenImage& image, const ScreenCursor& /*cursor*/) override { shown_ = &image; }

  // Every offer to create a directory is declined.
  std::optional<Key> ReadKey() override {
    if (keys_.empty()) return std::nullopt;
    const auto code = static_cast<std::uint8_t>(keys_.front());
    keys_.remove_prefix(1);
    if (shown_ != nullptr) ScriptedTerminal::Show(*shown_, {});
    if (Shows("Create directory?")) return TypedKey('N');
    return code < ' ' ? kKeys[code % std::size(kKeys)] : TypedKey(static_cast<char>(code));
  }

 private:
  std::string_view keys_;
  const ScreenImage* shown_ = nullptr;
};

std::string_view TakePart(std::string_view& input) {
  const std::string_view part = input.substr(0, input.find("||"));
  input.remove_prefix(std::min(input.size(), part.size() + 2));
  return part;
}

// So that a short input fills many records.
std::string FilledWith(std::string_view bytes, std::size_t size) {
  std::string filled(size, '\0');
  for (std::size_t at = 0; at < size && !bytes.empty(); ++at) filled[at] = bytes[at % bytes.size()];
  return filled;
}

>>>>>>> Stashed changes
void Fuzz(std::string_view input) {
  const std::string_view keys = TakePart(input);
  const std::string_view index = TakePart(input);
  const test::TempDir dir(test::RamDisk());
  dir.Write("NODEFILE.IDX", index);
  dir.Write("NODEFILE.GVN", FilledWith(input, input.size() % 16 * sizeof(NodeMGRrec)));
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
  Require(!dir.Exists("NODEFILE.GVN") || dir.Read("NODEFILE.GVN").size() % sizeof(NodeMGRrec) == 0);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gorvan::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
