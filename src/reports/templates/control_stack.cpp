/*
 * Keeps a stack of what is open in a template and tells from it whether text is wanted. A block
 * that is to be fed has an entry in blocks_ as well, so the two stacks must grow and shrink
 * together. @END only marks such a block; the caller then takes another pass with ResumeBlock or
 * leaves with EndBlock.
 */
#include "reports/templates/control_stack.h"

#include <algorithm>

namespace gorvan::apl {
namespace {

constexpr std::ptrdiff_t kMaxTests = 10;
constexpr std::size_t kMaxBlocks = 10;

}  // namespace

bool ControlStack::Suppressed() const {
  return SkippingBlock || std::any_of(open_.begin(), open_.end(), [](const Construct& each) { return each.Skips; });
}

bool ControlStack::CanOpenTest() const {
  return std::count_if(open_.begin(), open_.end(), [](const Construct& each) { return each.Is == Type::Test; }) <
         kMaxTests;
}

void ControlStack::OpenTest(bool holds) { open_.push_back({Type::Test, !holds}); }

bool ControlStack::OpenBlock(BlockKind kind, std::size_t resumeLine) {
  if (!InnerLoop && Suppressed()) {
    // As a test, so that an @ELSE in it does not reach the one that is skipping.
    OpenTest(false);
    return false;
  }
  // A block that is not fed still gets an entry, or its @END would close something further out.
  if (InnerLoop || !BlocksEnabled || blocks_.size() == kMaxBlocks) {
    OpenTransparent();
    return false;
  }
  open_.push_back({Type::Block});
  blocks_.push_back({kind, resumeLine});
  return true;
}

bool ControlStack::Else() {
  const auto test =
      std::find_if(open_.rbegin(), open_.rend(), [](const Construct& each) { return each.Is == Type::Test; });
  if (test == open_.rend()) return false;
  // The test may lie outside the innermost block. A second @ELSE for the same test turns it back.
  test->Skips = !test->Skips;
  return true;
}

ControlStack::Closed ControlStack::End() {
  if (open_.empty()) return Closed::Nothing;
  const Type innermost = open_.back().Is;
  if (innermost == Type::Block) {
    blocks_.back().EndReached = true;
    return Closed::Pass;
  }
  open_.pop_back();
  return innermost == Type::Test ? Closed::Test : Closed::Nothing;
}

bool ControlStack::IsInside(BlockKind kind) const {
  return std::any_of(blocks_.begin(), blocks_.end(), [&](const BlockRecord& block) { return block.Kind == kind; });
}

std::optional<std::size_t> ControlStack::ResumeBlock() {
  if (blocks_.empty() || !blocks_.back().EndReached) return std::nullopt;
  // The next pass has to reach its own @END before the block can be resumed again.
  blocks_.back().EndReached = false;
  return blocks_.back().ResumeLine;
}

void ControlStack::EndBlock() {
  while (open_.back().Is != Type::Block) open_.pop_back();
  open_.pop_back();
  blocks_.pop_back();
}

}  // namespace gorvan::apl
