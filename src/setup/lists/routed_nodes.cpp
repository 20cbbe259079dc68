#include "setup/lists/routed_nodes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "shared/text/concat.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

constexpr int kMostRoutings = 255;
constexpr int kPatternLength = 23;

// An empty text is the pattern with zone 0. Nothing for a text that is no pattern.
std::optional<netaddressspec> CompletedPattern(std::string_view text, const netaddress& mainAddress) {
  if (text.empty()) return netaddressspec{};
  const std::optional<ParsedAddressSpec> parsed = ParseAddressSpec(text);
  if (!parsed || parsed->HasBadNumber) return std::nullopt;

  netaddressspec pattern = parsed->Spec;
  const auto complete = [](Le<std::int16_t>& part, std::uint16_t own) {
    if (part == netaddressspec::kNotGiven) part = static_cast<std::int16_t>(own);
  };
  if (pattern.Zone == netaddressspec::kAny) pattern.Zone = netaddressspec::kNotGiven;
  complete(pattern.Zone, mainAddress.Zone);
  complete(pattern.Net, mainAddress.Net);
  complete(pattern.Node, mainAddress.Node);
  complete(pattern.Point, mainAddress.Point);
  return pattern;
}

class RoutedNodeView : public RoutingList {
 public:
  RoutedNodeView(SetupSession& session, std::vector<netaddressspec>& patterns)
      : RoutingList(session.Kit, "Routed nodes", 25), mainAddress_(session.Setup().MainAddress()), patterns_(patterns) {
    ColumnHeader = "   #  Routed nodes";
    for (std::size_t count = patterns.size(); count > 0; --count) AddLine("");
  }

 private:
  std::string TextOf(int entry) const { return AddressSpecToStr(patterns_[entry - 1], mainAddress_); }

  std::string EntryText(int entry) const override {
    return NumberPrefix(entry) + PadRight(TextOf(entry), kAddressWidth);
  }

  EditResult EditEntry(int entry, bool isNew) override {
    if (isNew) patterns_.emplace_back();
    netaddressspec& pattern = patterns_[entry - 1];
    if (const auto edited = AskPattern(entry, isNew)) pattern = *edited;
    if (pattern.Zone == 0) return EditResult::Dropped;
    return std::count(patterns_.begin(), patterns_.end(), pattern) > 1 ? EditResult::Redundant : EditResult::Kept;
  }

  // Nothing unless the text was changed: it does not show all that a pattern holds, so "2:28*" would come back as
  // "2:*".
  std::optional<netaddressspec> AskPattern(int entry, bool isNew) {
    WindowBox window(Kit(), {27, 8, 53, 12}, FormTitle(entry, isNew));
    window.Open();
    StrOBJ field(Kit(), TextOf(entry), window.Corners.X1 + 2, window.Corners.Y1 + 2, kPatternLength,
                 Replicate('S', kPatternLength));
    field.Edit();
    if (field.GetValue() == TextOf(entry)) return std::nullopt;

    const auto pattern = CompletedPattern(field.GetValue(), mainAddress_);
    if (!pattern) OkBox(Kit(), "Invalid address");
    return pattern;
  }

  void RemoveEntry(int entry) override { patterns_.erase(patterns_.begin() + entry - 1); }

  netaddress mainAddress_;
  std::vector<netaddressspec>& patterns_;
};

}  // namespace

RoutingList::RoutingList(DialogKit& kit, std::string_view title, int width) : EditingList(kit, title, width) {
  MaxEntries = kMostRoutings;
}

std::string RoutingList::FormTitle(int entry, bool isNew) {
  return Concat(isNew ? "New entry " : "Edit entry ", entry);
}

void RoutingList::RefuseEntry() { WarningBox(Kit(), "It is not possible to enter more than 255 routings"); }

void EditRoutedNodes(SetupSession& session, RouteTable& table, std::uint8_t via) {
  std::vector<netaddressspec> stored = RoutedNodes(table, via);
  stored.resize(std::min<std::size_t>(stored.size(), kMostRoutings));
  std::vector<netaddressspec> patterns = stored;
  RoutedNodeView(session, patterns).Run(1);
  if (patterns == stored) return;

  SetRoutedNodes(table, patterns, via);
  if (const std::size_t dropped = patterns.size() - RoutedNodes(table, via).size(); dropped > 0) {
    WarningBox(session.Kit, Concat("There is room for ", table.RouteTo.size(), " routed nodes in all/The last ",
                                   dropped, " of this list could not be stored"));
  }
}

}  // namespace gorvan
