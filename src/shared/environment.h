// What a run learns from outside its arguments.
#pragma once

#include <string>
#include <string_view>

namespace gorvan {

// The value of an environment variable; empty when it is not set.
std::string GetEnv(std::string_view name);

// Replaces the first name between two delimiters, upper-cased, by that variable's value.
std::string ExpandEnvVars(std::string_view text, char delimiter = '%');

// The file of the running program, and its directory, which ends in "/".
std::string ProgramPath();
std::string ProgramDirectory();

inline constexpr std::string_view kSetupFileName = "setup.gvn";

// The system directory, absolute and ending in "/": the current directory or else the program's when it holds the setup
// file, otherwise the one that the variable GORVAN names, otherwise the current directory. Where none holds it, that is
// where a new one is made, so it is never the program's.
std::string FindConfigDir(std::string_view programDirectory = ProgramDirectory());
// For the operator whose setup file was not found: where FindConfigDir looked, and how to point a program at a station.
std::string ConfigDirSearchText(std::string_view programDirectory = ProgramDirectory());

}  // namespace gorvan
