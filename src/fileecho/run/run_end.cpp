/*
 * Turns the counters of a run into log lines, flag files and an exit code, and reports the
 * exception that cut a run short. RunCoreExitProc calls the run and then HaltWithErrorlevel, which
 * reads the same counters that the run has been filling, so work done before a FatalError still
 * shapes the exit code. Another exception skips the counters and gives the fatal code. The log is
 * closed last, because the handlers still write to it.
 */
#include "fileecho/run/run_end.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "shared/environment.h"
#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
#include "shared/run_error.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// These numbers leave the program as its exit code, so a changed value changes what the calling
// script sees.
enum ExitCode { kHatched = 7, kImported = 8, kReports = 9, kNetmailAndReports = 10, kNetmail = 11 };

// WasActive walks this table of member pointers, so a new counter makes a run "Active" only once
// it is entered here.
constexpr int RunCounters::*kActivities[] = {
    &RunCounters::FileFindFound,   &RunCounters::ReportsPosted,   &RunCounters::NotifyPosted,
    &RunCounters::FilesImported,   &RunCounters::FilesHatched,    &RunCounters::DupeFiles,
    &RunCounters::MagicActions,    &RunCounters::FilesExported,   &RunCounters::BadTics,
    &RunCounters::MgrRequests,     &RunCounters::UnknownAreaTics, &RunCounters::EchoesAutoAdded,
    &RunCounters::NewFilesFound,   &RunCounters::FilesRequested,  &RunCounters::ServiceRequests,
    &RunCounters::NetmailScanned,  &RunCounters::InetSentCount,   &RunCounters::InetRcvdCount,
    &RunCounters::InetAckCount,    &RunCounters::InetErrCount,    &RunCounters::InetCorruptCount,
    &RunCounters::InetResentCount, &RunCounters::InetFreqCount,   &RunCounters::InetDupeCount,
};

bool WasActive(const RunCounters& counters) {
  return std::any_of(std::begin(kActivities), std::end(kActivities), [&](auto count) { return counters.*count != 0; });
}

// Both the report flag file and the exit code ask this, so the two agree on what counts as a
// report.
bool PostedReports(const RunCounters& counters) { return counters.FileFindReplies > 0 || counters.ReportsPosted > 0; }

// Builds one column of a statistics line: label "Import" with value "5" becomes " Import   [5  ]",
// so that the brackets of successive lines stand below each other.
std::string Item(std::string_view label, std::string_view value) {
  return Concat(' ', PadRightBlanks(label, 9), '[', PadRightBlanks(value, 3), ']');
}

std::string Item(std::string_view label, int count) { return Item(label, IntStr(count)); }

// Maps an exception to a run-time error number. An IoError brings its own code, and a type that is
// not recognised here falls through to the unhandled exception.
int RunErrorOf(const std::exception& error) {
  if (const auto* io = dynamic_cast<const IoError*>(&error)) return io->Code();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return kHeapOverflowError;
  if (dynamic_cast<const std::out_of_range*>(&error) || dynamic_cast<const std::length_error*>(&error)) {
    return kRangeCheckError;
  }
  return kUnhandledException;
}

std::string RunErrorTextOf(const std::exception& error) {
  // The whole IoError is handed over instead of its code alone, which picks the overload made for
  // it.
  if (const auto* io = dynamic_cast<const IoError*>(&error)) return RunErrorText(*io);
  return RunErrorText(RunErrorOf(error));
}

// Only an IoError knows where it was thrown.
std::string ErrorAddressOf(const std::exception& error) {
  const auto* io = dynamic_cast<const IoError*>(&error);
  const auto address = reinterpret_cast<std::uintptr_t>(io ? io->ThrownAt() : nullptr);
  // The address is narrowed to its low 32 bits and split after four hex digits: 0x00401234 reads
  // "0040:1234". Without an IoError the null pointer gives zeros.
  return HexLong(static_cast<std::uint32_t>(address)).insert(4, ":");
}

void ReportRunError(const std::exception& error, Log& log, Console& console) {
  // The run may have been stopped in the middle of coloured output, so the colour is reset before
  // anything is shown.
  console.ResetColour();
  log.Show("");
  log.WriteLog(0, LogSet::Main, '!', RunErrorTextOf(error) + ", program aborted.");
  log.WriteLog(0, LogSet::Main, '!', "Error address : " + ErrorAddressOf(error));
}

}  // namespace

void LogRunStatistics(const RunCounters& counters, std::int64_t elapsedSeconds, Log& log) {
  log.Show("");
  // A cost other than zero, even a negative one, brings out the line when no file was counted.
  if (counters.FilesImported + counters.FilesExported + counters.FilesHatched > 0 || counters.CostIn != 0) {
    log.WriteLog(0, LogSet::Main, '#',
                 Concat("File :", Item("Import", counters.FilesImported), Item("Export", counters.FilesExported),
                        Item("Hatched", counters.FilesHatched), Item("In cost", RealStr(counters.CostIn))));
  }
  if (counters.NewFilesFound + counters.MagicActions + counters.EchoesAutoAdded > 0 || counters.CostOut != 0) {
    log.WriteLog(0, LogSet::Main, '#',
                 Concat("File :", Item("Autoadd", counters.EchoesAutoAdded), Item("Magic", counters.MagicActions),
                        Item("New files", counters.NewFilesFound), Item("Out cost", RealStr(counters.CostOut))));
  }
  // Minutes are not carried into hours: 3725 seconds show as "62:05".
  log.WriteLog(0, LogSet::Main, '%',
               Concat(WasActive(counters) ? "Active (" : "Nothing to do (", ZeroPadded(elapsedSeconds / 60, 2), ':',
                      ZeroPadded(elapsedSeconds % 60, 2), ')'));
}

void CreateRunFlagFiles(const RunCounters& counters, const Config& config, Log& log) {
  // The two flags are independent, so a run that wrote netmail and posted reports leaves both.
  if (counters.NetmailWritten > 0) CreateFlagFile(config.Setup().NetmailFlagFile, config, log);
  if (PostedReports(counters)) CreateFlagFile(config.Setup().ReportFlagFile, config, log);
}

void CreateFlagFile(std::string_view name, const Config& config, Log& log) {
  // An empty setting means that no such flag is wanted, which is no error.
  if (name.empty()) return;
  // Variables are expanded before the path is translated, so a variable may supply part of the
  // directory.
  const Path flag = Path::Exact(config.HostPath(ExpandEnvVars(name)));
  Result<File> made = RewriteFileEx(flag);
  // Failing to create the file and failing to close it end in the same log line, since result
  // holds whichever error occurred.
  if (const IoResult result = made ? made->Close() : made.Error(); !result) {
    log.WriteLog(0, LogSet::Main, '?', UnableText("create", flag, result));
  }
}

int HaltWithErrorlevel(const RunCounters& counters, int otherwise) {
  // Work was left waiting, or a program could not be run: a batch that went by what was done would not see it.
  if (counters.Failures > 0) return kFatalExitCode;
  // The order of the tests is the precedence, as only one code can be given. With 2 netmails
  // written, 1 report posted and 5 files imported the result is 10, and the imports do not show in
  // it.
  if (counters.NetmailWritten > 0) return PostedReports(counters) ? kNetmailAndReports : kNetmail;
  if (PostedReports(counters)) return kReports;
  if (counters.FilesImported > 0) return kImported;
  return counters.FilesHatched > 0 ? kHatched : otherwise;
}

int RunCoreExitProc(const std::function<int()>& run, const RunCounters& counters, Log& log, Console& console) {
  // Stays in force when the general handler below runs, as that one sets no code.
  int exitCode = kFatalExitCode;
  try {
    const int ending = run();
    exitCode = HaltWithErrorlevel(counters, ending);
  } catch (const FatalError& error) {
    // The text of a FatalError may span several lines, and each becomes a log entry of its own.
    for (const std::string_view line : SplitWords(error.what(), {'\n'})) log.WriteLog(0, LogSet::Main, '!', line);
    // The fatal code is only the fallback here: if netmail was written before the error and no
    // failure or report was counted, the program ends with 11.
    exitCode = HaltWithErrorlevel(counters, kFatalExitCode);
  } catch (const std::exception& error) {
    ReportRunError(error, log, console);
  }
  log.CloseLog();
  return exitCode;
}

}  // namespace gorvan
