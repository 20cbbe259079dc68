#include "shared/console.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "shared/identity.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::string_view kClearScreen = "\x1B[2J\x1B[H";
constexpr std::string_view kEraseLine = "\r\x1B[K";
constexpr std::string_view kYellow = "\x1B[1;33m";
constexpr std::string_view kLightCyan = "\x1B[1;36m";
constexpr std::string_view kPlain = "\x1B[0m";

}  // namespace

std::string AnsiColour(std::uint8_t attribute) {
  return Concat("\x1B[", attribute >> 3, ';', 30 + (attribute & 7), ";40m");
}

Console::Console() : Console(std::cout, ::isatty(STDOUT_FILENO) == 1) {}

void Console::WriteLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](unsigned char c) { return c < ' ' || c == '\x7F'; }, ' ');
  line += '\n';
  // Flushed at once, to stay in order with what child programs write.
  out_ << line << std::flush;
}

void Console::Control(std::string_view sequence) {
  if (isTerminal_) out_ << sequence;
}

void Console::ShowPrompt(std::string_view text) { out_ << text << std::flush; }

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
