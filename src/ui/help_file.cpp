#include "ui/help_file.h"

#include <array>
#include <memory>

#include "shared/environment.h"
#include "shared/text/concat.h"
#include "ui/message_box.h"
#include "ui/text_viewer.h"

namespace gorvan {
namespace {

constexpr std::uint16_t kHelpVersion = 9;

struct HelpIndex {
  Le<std::uint16_t> Version;
  std::array<Le<std::int32_t>, 200> Offsets;

  std::int64_t StartOf(int topic) const {
    return topic >= 1 && topic <= std::ssize(Offsets) ? Offsets[topic - 1].Value() : 0;
  }
};
static_assert(sizeof(HelpIndex) == 802);

Result<File> OpenIndex(std::string_view name) {
  if (auto file = File::Open(name, OpenMode::Read)) return file;
  return File::Open(ProgramDirectory() + FileNameOf(name), OpenMode::Read);
}

}  // namespace

void OpenHelpFile(DialogKit& kit, std::string_view indexName, std::string_view textName) {
  CloseHelpFile(kit);
  const auto complain = [&](std::string_view fault) { ShowContinueBox(kit, Concat(FileNameOf(indexName), fault)); };
  const auto indexFile = OpenIndex(indexName);
  if (!indexFile) return complain(" file not found");
  const auto index = indexFile->ReadRecordAt<HelpIndex>(0);
  if (!index) return complain(" is corrupt");
  if (index->Version != kHelpVersion) return complain(" has incorrect version number");

  auto text = ResetTextEx(Concat(indexFile->Location().Directory(), textName));
  if (!text) return;
  kit.HelpHook = [&kit, topics = *index, reader = std::make_shared<TextReader>(*std::move(text))](int topic) {
    ViewTextFile(kit, *reader, topics.StartOf(topic), "Help", ViewMode::Help);
  };
}

void CloseHelpFile(DialogKit& kit) { kit.HelpHook = nullptr; }

}  // namespace gorvan
