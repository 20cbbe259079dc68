#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/message_text.h"
#include "reports/templates/block_kind.h"
#include "reports/templates/template_engine.h"

namespace gorvan {

// Draws the text of an open template and feeds its blocks. Whatever the template is like, every operation ends.
//
//   TemplateWriter writer(engine, text);
//   while (const auto block = writer.WriteUntilBlock()) {
//     if (block == BlockKind::Area || block == BlockKind::File) {
//       writer.WriteFiles(files.size(), [&](std::size_t i) { engine.Context().CurrentFile = files[i]; });
//     } else if (block == BlockKind::Request) {
//       writer.WriteBlock(failures.size(), [&](std::size_t i) { ... });
//     } else {
//       break;  // the text ends here
//     }
//   }
//
// The pieces in which a block begins and ends are not written.
class TemplateWriter {
 public:
  using Sink = std::function<void(std::string_view piece)>;
  // Puts the next record into the engine's context; false when there is none left.
  using LoadNext = std::function<bool()>;
  // Puts the record with that index, from 0, into the context. It may be asked for one record several times.
  using Load = std::function<void(std::size_t index)>;

  // Into a message, which is cut where @ALLOWBREAK and @FORCEBREAK ask.
  TemplateWriter(TemplateEngine& engine, MessageText& text);
  // Anywhere else; see CrToCrLf.
  TemplateWriter(TemplateEngine& engine, Sink sink);

  // The pieces go to `copy` as well, until it is replaced by an empty one.
  void CopyTo(Sink copy) { copy_ = std::move(copy); }

  // For a text about one file: all of it, with what is inside blocks once.
  void WriteAll();
  // Up to the next block, which one of the four below must then deal with. Nothing at the end of the template.
  std::optional<BlockKind> WriteUntilBlock();

  // Each of these ends the block that has just begun. A block that gets no record gives no text.

  // Once for each record. Blocks inside it are written as plain text.
  void WriteBlock(const LoadNext& loadNext);
  void WriteBlock(std::size_t count, const Load& load);
  // Once for each record, calling `writeInner` for each block that begins inside, which must in turn end that block.
  void WriteOuterBlock(const LoadNext& loadNext, const std::function<void(BlockKind inner)>& writeInner);
  // For a list of files: an area block once for each run of files with the same FileEcho, and the block inside it once
  // for each file of the run. Any other block once for each file.
  void WriteFiles(std::size_t count, const Load& load);
  void SkipBlock();

 private:
  enum class Stop { BlockBegan, PassEnded, TemplateEnded };

  Stop WriteToStop();

  TemplateEngine& engine_;
  Sink sink_;
  Sink copy_;
};

// Text for a file, with an LF after every CR.
std::string CrToCrLf(std::string_view text);

}  // namespace gorvan
