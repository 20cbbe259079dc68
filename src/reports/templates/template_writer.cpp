#include "reports/templates/template_writer.h"

#include <utility>

#include "reports/templates/state.h"

namespace gorvan {

TemplateWriter::TemplateWriter(TemplateEngine& engine, MessageText& text)
    : TemplateWriter(engine, [&text, &state = *engine.state_](std::string_view piece) {
        text.WriteMsgLine(piece, state.Breaks);
      }) {}

TemplateWriter::TemplateWriter(TemplateEngine& engine, Sink sink) : engine_(engine), sink_(std::move(sink)) {}

void TemplateWriter::WriteAll() {
  engine_.state_->Control.InnerLoop = true;
  WriteToStop();
}

std::optional<BlockKind> TemplateWriter::WriteUntilBlock() {
  apl::ControlStack& control = engine_.state_->Control;
  control.BlocksEnabled = true;
  if (WriteToStop() != Stop::BlockBegan) return std::nullopt;
  return control.InnermostBlock().Kind;
}

void TemplateWriter::WriteBlock(const LoadNext& loadNext) {
  apl::ControlStack& control = engine_.state_->Control;
  control.InnerLoop = true;
  WriteOuterBlock(loadNext, nullptr);
  control.InnerLoop = false;
}

void TemplateWriter::WriteBlock(std::size_t count, const Load& load) {
  std::size_t next = 0;
  WriteBlock([&] {
    if (next == count) return false;
    load(next++);
    return true;
  });
}

void TemplateWriter::WriteOuterBlock(const LoadNext& loadNext, const std::function<void(BlockKind)>& writeInner) {
  if (!loadNext()) return SkipBlock();
  apl::ControlStack& control = engine_.state_->Control;
  for (;;) {
    const Stop stop = WriteToStop();
    if (stop == Stop::BlockBegan) {
      writeInner(control.InnermostBlock().Kind);
    } else if (stop == Stop::TemplateEnded || !loadNext()) {
      return control.EndBlock();
    }
  }
}

void TemplateWriter::WriteFiles(std::size_t count, const Load& load) {
  if (engine_.state_->Control.InnermostBlock().Kind != BlockKind::Area) return WriteBlock(count, load);

  const auto areaOf = [&](std::size_t index) {
    load(index);
    return engine_.Context().CurrentFile.FileEcho;
  };
  // The files of the present area that are still to be written.
  std::size_t first = 0;
  std::size_t end = 0;
  const auto nextArea = [&] {
    first = end;
    if (first == count) return false;
    const auto area = areaOf(end++);
    while (end < count && areaOf(end) == area) ++end;
    load(first);
    return true;
  };
  WriteOuterBlock(nextArea, [&](BlockKind) {
    WriteBlock(end - first, [&](std::size_t index) { load(first + index); });
    first = end;
  });
}

void TemplateWriter::SkipBlock() {
  apl::State& state = *engine_.state_;
  state.Control.SkippingBlock = state.Totals.CountingSuspended = true;
  while (!state.Control.InnermostBlock().EndReached && engine_.NextTemplateLine()) {
  }
  state.Control.SkippingBlock = state.Totals.CountingSuspended = false;
  state.Control.EndBlock();
}

TemplateWriter::Stop TemplateWriter::WriteToStop() {
  const apl::ControlStack& control = engine_.state_->Control;
  const std::size_t depth = control.BlockDepth();
  while (const auto piece = engine_.NextTemplateLine()) {
    if (control.BlockDepth() > depth) return Stop::BlockBegan;
    if (depth > 0 && control.InnermostBlock().EndReached) return Stop::PassEnded;
    sink_(*piece);
    if (copy_) copy_(*piece);
  }
  return Stop::TemplateEnded;
}

std::string CrToCrLf(std::string_view text) {
  std::string result;
  for (const char c : text) {
    result += c;
    if (c == '\r') result += '\n';
  }
  return result;
}

}  // namespace gorvan
