#include "shared/programs/command.h"

#include <optional>
#include <utility>

#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kShell = "/bin/sh";

// Follows which quote, if any, is open in a text that is read from left to right.
class Quoting {
 public:
  // True when the character opens or closes a quote.
  bool Take(char c) {
    if ((c != '"' && c != '\'') || (open_ != 0 && open_ != c)) return false;
    open_ = open_ == 0 ? c : '\0';
    return true;
  }
  bool IsOpen() const { return open_ != 0; }
  bool IsSingle() const { return open_ == '\''; }

 private:
  char open_ = 0;
};

// A shell command whose values are positional parameters, which the shell expands but never reads as commands.
class Script {
 public:
  void AddText(std::string_view text) { text_ += text; }

  // The value stays one word whichever quote is open around it.
  void AddValue(std::string value, const Quoting& quoting = {}) {
    values_.push_back(std::move(value));
    const std::size_t number = values_.size();
    if (quoting.IsSingle()) {
      text_ += Concat("'\"${", number, "}\"'");
    } else if (quoting.IsOpen()) {
      // Also inside a $(...) between the quotes, where a bare parameter would be split.
      text_ += Concat("${", number, "+\"${", number, "}\"}");
    } else {
      text_ += Concat("\"${", number, "}\"");
    }
  }

  Command ToCommand() const {
    Command command{std::string(kShell), {"-c", text_, "sh"}};
    command.Arguments.insert(command.Arguments.end(), values_.begin(), values_.end());
    return command;
  }

 private:
  std::string text_;
  std::vector<std::string> values_;
};

}  // namespace

// Hands out the values of the placeholders during one reading of the operator's text.
class CommandBuilder::Filler {
 public:
  explicit Filler(const std::vector<Placeholder>& placeholders)
      : placeholders_(placeholders), used_(placeholders.size()) {}

  bool StartsWithPlaceholder(std::string_view text) const { return Match(text).has_value(); }

  // When the text begins with a placeholder, takes that off and gives its value.
  std::optional<std::string> Take(std::string_view& text) {
    const std::optional<std::size_t> index = Match(text);
    if (!index) return std::nullopt;
    const Placeholder& placeholder = placeholders_[*index];
    text.remove_prefix(placeholder.Name.size());
    const std::size_t turn = placeholder.InTurn ? used_[*index]++ : 0;
    return turn < placeholder.Values.size() ? placeholder.Values[turn] : "";
  }

  std::string Fill(std::string_view word) {
    std::string filled;
    while (!word.empty()) {
      if (const auto value = Take(word)) {
        filled += *value;
      } else {
        filled += word.front();
        word.remove_prefix(1);
      }
    }
    return filled;
  }

 private:
  std::optional<std::size_t> Match(std::string_view text) const {
    for (std::size_t index = 0; index < placeholders_.size(); ++index) {
      const std::string& name = placeholders_[index].Name;
      if (!name.empty() && StartsWithNoCase(text, name)) return index;
    }
    return std::nullopt;
  }

  const std::vector<Placeholder>& placeholders_;
  std::vector<std::size_t> used_;
};

std::string Command::Text() const {
  std::string text = Program;
  for (const std::string& argument : Arguments) (text += ' ') += argument;
  return text;
}

std::vector<std::string> SplitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  Quoting quoting;
  bool inWord = false;
  for (const char c : text) {
    if ((c == ' ' || c == '\t') && !quoting.IsOpen()) {
      inWord = false;
      continue;
    }
    if (!std::exchange(inWord, true)) words.emplace_back();
    if (!quoting.Take(c)) words.back() += c;
  }
  return words;
}

std::string AsFileArgument(std::string_view name) {
  return Concat(name.starts_with('-') || name.starts_with('@') || name.starts_with('!') ? "./" : "", name);
}

CommandBuilder& CommandBuilder::Fill(std::string_view placeholder, std::string value) {
  placeholders_.push_back({std::string(placeholder), {std::move(value)}});
  return *this;
}

CommandBuilder& CommandBuilder::FillFileName(std::string_view placeholder, std::string_view name) {
  return Fill(placeholder, AsFileArgument(name));
}

CommandBuilder& CommandBuilder::FillInTurn(std::string_view placeholder, std::vector<std::string> values) {
  placeholders_.push_back({std::string(placeholder), std::move(values), true});
  return *this;
}

CommandBuilder& CommandBuilder::Append(std::string value) {
  appended_.push_back(std::move(value));
  return *this;
}

CommandBuilder& CommandBuilder::AppendFileName(std::string_view name) { return Append(AsFileArgument(name)); }

Command CommandBuilder::BuildDirect() const {
  Command command{program_};
  Filler filler(placeholders_);
  for (const std::string& word : SplitCommandWords(text_)) {
    std::string filled = filler.Fill(word);
    // A placeholder without a value leaves no argument behind; the operator's own "" does.
    if (!filled.empty() || word.empty()) command.Arguments.push_back(std::move(filled));
  }
  command.Arguments.insert(command.Arguments.end(), appended_.begin(), appended_.end());
  return command;
}

Command CommandBuilder::Build() const {
  const bool isScript = EndsWithNoCase(program_, ".BAT") || EndsWithNoCase(program_, ".BTM");
  if (text_.find_first_of("<>|") != std::string::npos) {
    return isScript ? PrepareBatchCall({std::string(kShell), program_}) : PrepareBatchCall({program_});
  }
  Command command = BuildDirect();
  if (isScript) command.Arguments.insert(command.Arguments.begin(), std::exchange(command.Program, kShell));
  return command;
}

Command CommandBuilder::BuildScript() const { return PrepareBatchCall({}); }

std::string CommandBuilder::FilledText() const { return Filler(placeholders_).Fill(text_); }

Command CommandBuilder::PrepareBatchCall(const std::vector<std::string>& leadingWords) const {
  Script script;
  for (const std::string& word : leadingWords) {
    script.AddValue(word);
    script.AddText(" ");
  }

  Filler filler(placeholders_);
  Quoting quoting;
  for (std::string_view rest = text_; !rest.empty();) {
    if (auto value = filler.Take(rest)) {
      script.AddValue(std::move(*value), quoting);
      continue;
    }
    const bool escapes = rest.front() == '\\' && !quoting.IsSingle();
    // Before a placeholder a backslash is DOS's separator, and must not escape the quote that guards the value.
    const bool separates = escapes && filler.StartsWithPlaceholder(rest.substr(1));
    const std::string_view piece = rest.substr(0, escapes && !separates ? 2 : 1);
    script.AddText(separates ? "/" : piece);
    quoting.Take(piece.front());
    rest.remove_prefix(piece.size());
  }

  for (const std::string& value : appended_) {
    script.AddText(" ");
    script.AddValue(value, quoting);
  }
  return script.ToCommand();
}

}  // namespace gorvan
