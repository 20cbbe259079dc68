// Turning the operator's command text and values from strangers into an argument list, such that no value can ever add
// an argument, an option or a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

struct Command {
  std::string Program;
  std::vector<std::string> Arguments;

  // The words joined by blanks, for the log.
  std::string Text() const;
};

// Splits at blanks and tabs. Text in double or single quotes stays one word and loses the quotes.
std::vector<std::string> SplitCommandWords(std::string_view text);

// A file name that no program can take for an option or a list file: a leading "-", "@" or "!" gets "./" in front.
std::string AsFileArgument(std::string_view name);

// The operator's text is split first and the placeholders in it are then filled once. A value is never split, cut or
// searched for further placeholders, and never becomes text that a shell reads.
//
//   CommandBuilder(packer, "-z @1 <@2").FillFileName("@1", archive).FillFileName("@2", banner).Build()
class CommandBuilder {
 public:
  CommandBuilder(std::string program, std::string_view operatorText)
      : program_(std::move(program)), text_(operatorText) {}

  // Placeholders are found in any letter case; of two that begin alike, the one filled first wins.
  CommandBuilder& Fill(std::string_view placeholder, std::string value);
  CommandBuilder& FillFileName(std::string_view placeholder, std::string_view name);
  // Each occurrence takes the next value, and nothing when they are used up.
  CommandBuilder& FillInTurn(std::string_view placeholder, std::vector<std::string> values);

  // One more argument after the operator's text.
  CommandBuilder& Append(std::string value);
  CommandBuilder& AppendFileName(std::string_view name);

  // The command, which goes through /bin/sh when the operator's text holds ">", "<" or "|" or when the program is a
  // .BAT or .BTM script. The shell does not search as SearchPath does, so give the program as that found it.
  Command Build() const;
  // The command without a shell, whatever the text holds.
  Command BuildDirect() const;
  // The operator's text as a script for /bin/sh, of one or more lines. The program is not used.
  Command BuildScript() const;
  // The operator's text with the values in it, only for showing.
  std::string FilledText() const;

 private:
  struct Placeholder {
    std::string Name;
    std::vector<std::string> Values;
    bool InTurn = false;
  };
  class Filler;

  Command PrepareBatchCall(const std::vector<std::string>& leadingWords) const;

  std::string program_;
  std::string text_;
  std::vector<Placeholder> placeholders_;
  std::vector<std::string> appended_;
};

}  // namespace gorvan
