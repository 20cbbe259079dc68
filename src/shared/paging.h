// What line output needs to stop after each screenful.
#pragma once

#include <chrono>

namespace gorvan {

// Both standard input and standard output are a terminal.
bool IsInteractive();

// In lines; 25 unless the terminal says otherwise.
int GetScreenHeight();

enum class KeyAnswer { GoOn, Abort };

// Waits for one key, which is not shown. Esc and Ctrl-C abort; any other key goes on, as does the end of the wait.
KeyAnswer WaitForKey(std::chrono::milliseconds limit);

}  // namespace gorvan
