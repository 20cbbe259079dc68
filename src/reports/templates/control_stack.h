#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "reports/templates/block_kind.h"

namespace gorvan::apl {

struct BlockRecord {
  BlockKind Kind{};
  // Where each further pass begins.
  std::size_t ResumeLine = 0;
  bool EndReached = false;
};

// The tests and blocks that are open, which is what @ELSE and @END act on.
class ControlStack {
 public:
  enum class Closed { Nothing, Test, Pass };

  // Set by the writer that feeds blocks. Without it, what is inside a block is plain text.
  bool BlocksEnabled = false;
  // The writer is feeding the innermost block that it knows, so further ones are plain text too.
  bool InnerLoop = false;
  // The writer is passing over a block that has no records.
  bool SkippingBlock = false;

  // No text is wanted here.
  bool Suppressed() const;

  bool CanOpenTest() const;
  void OpenTest(bool holds);
  // For something that does nothing but has an @END of its own.
  void OpenTransparent() { open_.push_back({Type::Transparent}); }
  // True when it is one that the writer must feed.
  bool OpenBlock(BlockKind kind, std::size_t resumeLine);

  // False when no test is open.
  bool Else();
  // A block stays open, with EndReached set, until it is resumed or ended.
  Closed End();

  std::size_t BlockDepth() const { return blocks_.size(); }
  // There must be one.
  const BlockRecord& InnermostBlock() const { return blocks_.back(); }
  bool IsInside(BlockKind kind) const;
  // When the innermost block has reached its end: begins its next pass and gives the line to go on with.
  std::optional<std::size_t> ResumeBlock();
  // Leaves the innermost block and whatever is still open in it.
  void EndBlock();

 private:
  enum class Type { Test, Transparent, Block };
  struct Construct {
    Type Is{};
    bool Skips = false;
  };

  std::vector<Construct> open_;
  // One for each Block in open_.
  std::vector<BlockRecord> blocks_;
};

}  // namespace gorvan::apl
