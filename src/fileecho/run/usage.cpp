/*
 * Prints a fixed table of help lines and, on an interactive terminal, stops for a key whenever the
 * screen is full. ShowUsage counts the lines written and leaves the question to AskToGoOn, whose
 * answer decides whether the rest is shown.
 */
#include "fileecho/run/usage.h"

#include "shared/paging.h"

namespace gorvan {
namespace {

// Paging counts each entry as one screen row, so an entry wide enough to wrap would push the top
// of the page out of view.
constexpr std::string_view kUsage[] = {
    "Usage: GORVAN <commands> [switches]",
    "",
    "Commands:",
    "",
    "   Announce  Generate new file reports",
    "   FileFind  Scan message base for file information requests",
    "   Scan      Export echomail and netmail",
    "   Echo      Process inbound echomail",
    "   File      Process inbound TIC files and create new file announcements",
    "   Mgr       Process AreaMgr requests",
    "   Notify    Send notify lists to all your up and downlinks",
    "   Bill      Send out all pending bills",
    "   FakeMgr   Process a fake AreaMgr (conferences) request",
    "   FakeZiv   Process a fake AreaZiv (fileechos) request",
    "   Credit    Increase or decrease a node's credit",
    "   ReRequest Re-send uplink request messages",
    "   ReLink    Re-link all fileechos from uplinks",
    "   Rp        External request processor",
    "",
    "Switches:",
    "",
    "   -Crash,-Hold  Set crash or hold bit on all netmail",
    "   -NoCrc        Do not perform a CRC check on all incoming files",
    "   -NoSize       Do not perform a Size check on all incoming files",
    "   -NoNew        Do not scan BBS file areas for new files",
    "   -NoDupe       Skip dupe checking when importing/hatching files",
    "   -NoKill       Do not delete old .TIC and queue files",
    "   -File         Used to specify an alternative template for the Notify",
    "                 command",
    "   -Groups       Used to specify the groups to include in a Notify",
    "                 message",
    "   -TossBad      Process files in bad tic directory",
    "   -NoSpaceChk   Do not check for sufficient disk space",
    "   -NoMagic      Do not process any Magic filename entries",
    "   -SRIF         Used with the Rp command to signal that the next",
    "                 option passed on the commandline is an SRIF file",
};

// The prompt is erased before the answer is returned, so the next help line takes its place. The
// wait is given a limit of one minute.
KeyAnswer AskToGoOn(Console& console) {
  console.ShowPrompt("Press any key to continue, [ESC] to abort");
  const KeyAnswer answer = WaitForKey(std::chrono::minutes(1));
  console.ErasePrompt();
  return answer;
}

}  // namespace

void ShowUsage(Console& console) {
  // The count starts here and not at zero, to allow for the rows already taken above the help
  // text.
  constexpr int kLineBelowBanner = 4;
  // Both conditions are needed: redirected output must run through without waiting for a key.
  const bool paged = console.IsTerminal() && IsInteractive();
  // One row is kept free for the prompt.
  const int pageLength = GetScreenHeight() - 1;
  int line = kLineBelowBanner;
  for (const std::string_view text : kUsage) {
    console.WriteLine(text);
    // On a screen of 25 rows pageLength is 24: counting from 4, the first stop comes after 20
    // lines, and later pages, counting from 1, hold 23. Unpaged output never gets past this line.
    if (++line != pageLength || !paged) continue;
    if (AskToGoOn(console) == KeyAnswer::Abort) return;
    line = 1;
  }
}

}  // namespace gorvan
