/*
 * Reads environment variables, finds the path of the running executable and picks the directory
 * that a run works from. FindConfigDir accepts the current directory or the program's only if it
 * holds the setup file as a regular file. ConfigDirSearchText looks the places up afresh, so it
 * describes the search correctly only while the current directory and GORVAN are unchanged.
 */
#include "shared/environment.h"

#ifdef __FreeBSD__
#include <sys/param.h>
#include <sys/sysctl.h>
#endif
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

#include "shared/files/directory.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

bool HoldsSetupFile(std::string_view directory) {
  const std::optional<DirEntry> entry = FindEntry(JoinPath(directory, kSetupFileName));
  return entry && entry->IsRegularFile();
}

}  // namespace

std::string GetEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

std::string ExpandEnvVars(std::string_view text, char delimiter) {
  const std::size_t open = text.find(delimiter);
  const std::size_t close = open == std::string_view::npos ? open : text.find(delimiter, open + 1);
  if (close == std::string_view::npos) return std::string(text);
  // The result is not scanned again. With HOME set to /root, "a%home%b" becomes "a/rootb"; if HOME
  // is not set it becomes "ab". A text with fewer than two delimiters has already been returned
  // unchanged.
  return Concat(text.substr(0, open), GetEnv(UpperStr(text.substr(open + 1, close - open - 1))),
                text.substr(close + 1));
}

// The first argument has no directory when the program was found along PATH, so the system is asked.
std::string ProgramPath() {
  // readlink writes no final NUL. The array starts out zeroed and is one byte longer than the call
  // may fill, so the path is terminated at any length.
  std::array<char, PATH_MAX + 1> path{};
#ifdef __FreeBSD__
  const int request[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
  std::size_t size = PATH_MAX;
  const bool known = ::sysctl(request, std::size(request), path.data(), &size, nullptr, 0) == 0;
#else
  const bool known = ::readlink("/proc/self/exe", path.data(), PATH_MAX) > 0;
#endif
  return known ? path.data() : CurrentDirectory();
}

std::string ProgramDirectory() { return Path::Exact(ProgramPath()).Directory(); }

std::string FindConfigDir(std::string_view programDirectory) {
  std::string current = CurrentDirectory();
  if (HoldsSetupFile(current)) return current;
  if (HoldsSetupFile(programDirectory)) return AsDirectory(programDirectory);
  const std::string named = GetEnv("GORVAN");
  // The named directory is taken without a look for the setup file in it.
  return named.empty() ? current : AbsolutePath(ResolveFileCase(AsDirectory(named)));
}

std::string ConfigDirSearchText(std::string_view programDirectory) {
  const std::string named = GetEnv("GORVAN");
  return Concat("Looked for ", kSetupFileName, " in the current directory ", CurrentDirectory(),
                ", in the program's directory ", AsDirectory(programDirectory), " and in the directory of GORVAN",
                named.empty() ? std::string(", which is not set") : Concat(", ", named),
                ".\nStart the program in the station's directory, or set GORVAN to that directory.");
}

}  // namespace gorvan
