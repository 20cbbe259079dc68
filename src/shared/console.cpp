/*
 * Writes lines, progress texts, prompts and a banner to one stream, and sends escape sequences
 * only when that stream is a terminal. Text passes through Shown, which blanks control characters
 * and converts the encoding, while the fixed sequences bypass it through Control. A flag remembers
 * that a progress text stands on the current line, and the next WriteLine or WriteProgress erases
 * it first.
 */
#include "shared/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <utility>

#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kClearScreen = "\x1B[2J\x1B[H";
constexpr std::string_view kEraseLine = "\r\x1B[K";
constexpr std::string_view kYellow = "\x1B[1;33m";
constexpr std::string_view kLightCyan = "\x1B[1;36m";
constexpr std::string_view kPlain = "\x1B[0m";
// A line that wraps cannot be erased.
constexpr std::size_t kProgressWidth = 79;

}  // namespace

Console::Console() : Console(std::cout, ::isatty(STDOUT_FILENO) == 1, EncodingOfLocale()) {}

Console Console::ForErrors() { return {std::cerr, ::isatty(STDERR_FILENO) == 1, EncodingOfLocale()}; }

bool Console::OutputIsErrors() {
  struct stat output {};
  struct stat errors {};
  // Device and inode together identify a file, so descriptors that agree in both lead to the same
  // place. If either fstat fails, the answer is false.
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(STDERR_FILENO, &errors) == 0 &&
         output.st_dev == errors.st_dev && output.st_ino == errors.st_ino;
}

void Console::FlushOutput() {
  std::cout.flush();
  std::fflush(stdout);
}

void Console::WriteLine(std::string_view text) {
  EraseProgress();
  if (&out_ == &std::cerr) FlushOutput();
  out_ << Shown(text) + '\n';
  if (isTerminal_) out_.flush();
}

void Console::WriteProgress(std::string_view text) {
  if (!isTerminal_) return;
  EraseProgress();
  // The cut comes before the conversion, while a character is still one byte, so 79 bytes are 79
  // columns.
  out_ << Shown(text.substr(0, kProgressWidth)) << std::flush;
  showsProgress_ = true;
}

std::string Console::Shown(std::string_view text) const {
  return Glyphs(ReplaceCharsInSet(text, kControlChars | CharSet{'\x7F'}, ' '), encoding_);
}

void Console::EraseProgress() {
  // The exchange clears the flag in the same step, so a second call erases nothing.
  if (std::exchange(showsProgress_, false)) Control(kEraseLine);
}

void Console::Control(std::string_view sequence) {
  if (isTerminal_) out_ << sequence;
}

void Console::ShowPrompt(std::string_view text) { out_ << Shown(text) << std::flush; }

void Console::ErasePrompt() { Control(kEraseLine); }

void Console::ResetColour() { Control(kPlain); }

void Console::ShowBanner() {
  Control(kClearScreen);
  Control(kYellow);
  WriteLine(Concat(ProgramName, " for ", PlatformText, ' ', VersionText(), " fileecho processor ", BuildStamp()));
  Control(kLightCyan);
  WriteLine("File echoes, robots and reports for FidoNet-technology networks");
  Control(kPlain);
  WriteLine("");
}

}  // namespace gorvan
