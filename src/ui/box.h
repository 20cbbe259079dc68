// Framed boxes with items and hot keys: what windows, lists and the record manager are built on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_kit.h"

namespace gorvan {

struct ItemRecord {
  // On the screen, not in the box.
  int X = 0;
  int Y = 0;
  std::string Caption;
  // The key line while the item is current.
  std::string HelpLine;
  int HelpTopic = 0;
  // 0 for the box's ItemWidth.
  int Width = 0;
  // Stands before the caption and is never highlighted.
  std::string Prefix;
};

class BoxOBJ {
 public:
  BoxOBJ(DialogKit& kit, const ScreenRect& corners, std::string_view title);
  BoxOBJ(const BoxOBJ&) = delete;
  BoxOBJ& operator=(const BoxOBJ&) = delete;
  virtual ~BoxOBJ() = default;

  ScreenRect Corners;
  // On the right and on the left of the top border, where 30 characters of each are shown.
  std::string Title;
  std::string Header;
  // For F1 on an item without a topic of its own.
  int HelpTopic = 0;
  WindowColours Colours;
  std::vector<ItemRecord> Items;
  // That of the longest caption.
  int ItemWidth = 0;

  // The place is counted from the top-left corner. At most 100 items.
  virtual void AddItem(int dx, int dy, std::string_view caption, std::string_view helpLine = {}, int helpTopic = 0);
  int ItemCount() const { return static_cast<int>(Items.size()); }
  void SetHelpTopic(int topic) { HelpTopic = topic; }

  // Fits the corners around one column of items, in the middle of the layout.
  void Centre();

  void ClearArea();
  // Frame and items, and for an active box the title and the header. The inside is not cleared.
  void Draw(bool active);
  void DrawActive() { Draw(true); }
  void DrawInactive() { Draw(false); }
  // The frame, and for an active box the title and the header: what Draw draws but the items.
  void DrawFrame(bool active);
  // As it was drawn last.
  bool Active() const { return active_; }
  // The header alone, with the border behind it up to the title.
  void DrawHeader();

  DialogKit& Kit() const { return kit_; }

 protected:
  int WidthOf(const ItemRecord& item) const { return item.Width != 0 ? item.Width : ItemWidth; }

 private:
  DialogKit& kit_;
  bool active_ = true;
};

struct HotKey {
  Key Trigger{};
  // Called with the place below and the box's field colour.
  std::function<void(int column, int row, Colour colour)> Handler;
  // The field that the key belongs to, if any.
  int Column = 0;
  int Row = 0;
  int Width = 0;
  // The key works in the record manager's view of a record, and not while a window runs.
  bool InRecordView = false;
};

class KeyObj : public BoxOBJ {
 public:
  using BoxOBJ::BoxOBJ;

  // At most 20.
  virtual void AddKey(HotKey key);

 protected:
  // Calls the first handler of the key that works in that place. False when there is none.
  bool RunHotKey(Key key, bool inRecordView);

 private:
  void CallHandler(const HotKey& key, Colour colour);

  std::vector<HotKey> hotKeys_;
};

}  // namespace gorvan
