#pragma once

#include <string>
#include <vector>

#include "shared/text/code_page.h"
#include "ui/terminal/painter.h"

namespace gorvan {

// For output that goes to a file or a pipe: whenever a key is asked for, the rows drawn since the last time are
// written as lines of plain text.
class PlainPainter final : public Painter {
 public:
  PlainPainter(ScreenSize size, TerminalEncoding encoding) : encoding_(encoding), image_(size), drawn_(size.Rows) {}

  std::string Enter(ScreenSize) override { return {}; }
  std::string Paint(const ScreenImage& image, const ScreenCursor& cursor) override;
  std::string Resize(ScreenSize) override { return {}; }
  std::string Settle() override;
  std::string LeaveCleared() override { return {}; }
  std::string Leave() override { return {}; }

 private:
  std::string LineOf(int row) const;

  TerminalEncoding encoding_;
  ScreenImage image_;
  std::vector<bool> drawn_;
};

}  // namespace gorvan
