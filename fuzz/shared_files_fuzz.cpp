// Text files, search masks and the command builder.
#include <cstdint>
#include <cstdlib>

#include "require.h"
#include "shared/files/directory.h"
#include "shared/files/text_file.h"
#include "shared/programs/command.h"
#include "shared/text/strings.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

void ReadLines(std::string_view text) {
  static const test::TempDir dir(test::RamDisk());
  TextReader reader = *ResetTextEx(dir.Write("text", text));
  while (const auto line = reader.TextReadLine()) Require(line->size() <= TextReader::kLineLimit);
  Require(reader.TextFilePos() == std::ssize(text));
}

// Whatever the value, a shell reads the same script, and a program gets the same number of arguments.
void BuildCommands(std::string_view text, std::string_view value) {
  const auto filled = [&](std::string_view with) { return CommandBuilder("program", text).FillFileName("@1", with); };
  Require(filled(value).BuildScript().Arguments.at(1) == filled("x").BuildScript().Arguments.at(1));
  Require(value.empty() || filled(value).Build().Arguments.size() == filled("x").Build().Arguments.size());
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  gorvan::ReadLines(rest);
  const std::string_view first = gorvan::SplitFirstWord(rest, '\n');
  gorvan::MatchSearchMask(first, rest);
  gorvan::BuildCommands(first, rest);
  return 0;
}
