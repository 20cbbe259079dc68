/*
 * Lists the file echoes with description and group, and turns the chosen line into a tag. The
 * constructor reads the echoes once, and Choose can then run the same list repeatedly. AddEcho
 * adds to the lines and to tags_ together, so line n belongs to tags_[n - 1].
 */
#include "setup/pickers/select_file_echo.h"

#include <algorithm>

#include "config/keyed/peek_records.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr std::size_t kTextWidth = 30;
constexpr std::size_t kGroupWidth = 5;

std::string Column(std::string_view text) { return PadRight(WithoutColours(text), kTextWidth); }

}  // namespace

SelectFileEcho::SelectFileEcho(SetupSession& session, bool allowAll)
    : ViewMgrOBJ(session.Kit, "Fileecho", 0), groupFirst_(session.Setup().GroupOrderAreas), hasAllLine_(allowAll) {
  const std::string captions = Concat(Column("Fileecho"), ' ', Column("Description"), ' ');
  ColumnHeader = groupFirst_ ? Concat("   Group ", captions) : Concat("   ", captions, "Group");
  KeyHint = "~Esc~/~Enter~-done";
  HideNumbers = true;
  EscReturnsZero = true;

  if (allowAll) AddEcho("", "<all fileechos>", Replicate('-', kTextWidth), Replicate('-', kGroupWidth));
  PeekRecords<FAreasTraits>(session.SystemDir(), [&](const FileMGRrec& echo) {
    AddEcho(echo.Tag, echo.Tag, echo.Description, IntStr(echo.Group));
  });
}

void SelectFileEcho::AddEcho(std::string_view tag, std::string_view shownTag, std::string_view description,
                             std::string_view group) {
  const std::string texts = Concat(Column(shownTag), ' ', Column(description));
  AddLine(groupFirst_ ? Concat("  ", PadRight(group, kGroupWidth), ' ', texts)
                      : Concat("  ", texts, ' ', PadLeft(group, kGroupWidth)));
  tags_.emplace_back(tag);
}

std::string SelectFileEcho::Choose(std::string_view current, bool acceptAll) {
  const auto found =
      std::find_if(tags_.begin(), tags_.end(), [&](const auto& tag) { return EqualsNoCase(tag, current); });
  const auto isRefused = [&](int line) { return line == 1 && hasAllLine_ && !acceptAll; };

  int line = found != tags_.end() ? static_cast<int>(found - tags_.begin()) + 1 : 1;
  do {
    line = Run(line);
  } while (isRefused(line) && EntryCount() > 1);
  return line == 0 || isRefused(line) ? std::string(current) : tags_[line - 1];
}

}  // namespace gorvan
