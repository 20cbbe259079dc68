// The virus scanner, the conversion program and the commands of magic names.
#include "archive/archives.h"
#include "archive/work_files.h"
#include "config/config.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

// As commands get it, which add the separator themselves.
std::string BareDirectory(std::string_view directory) { return std::string(TrimmedRightView(directory, {'/'})); }

}  // namespace

// Looks at the setup alone, so true here can still end in NoScanner when VirusScan does not find
// the program.
bool Archives::HasVirusScanner() const { return !Setup().ExternalPrograms.VirusScanner.Program.empty(); }

ScanResult Archives::VirusScan(const WorkDirectory& work) {
  const ProgramRec& scanner = Setup().ExternalPrograms.VirusScanner;
  const std::optional<std::string> program = FindProgram(scanner.Program);
  if (!program) return ScanResult::NoScanner;
  if (!DirExists(Path::Exact(work.Location()))) return ScanResult::NoDirectory;
  // HasPrograms is also true when the directory cannot be listed, so in doubt the scanner runs.
  if (!Setup().AlwaysScan && !HasPrograms(work)) return ScanResult::Clean;

  const Command command = CommandBuilder(*program, scanner.Params).Fill("@1", BareDirectory(work.Location())).Build();
  // The limit itself still counts as clean: with a VirusExitLimit of 1, exit code 1 gives Clean
  // and 2 gives Infected.
  return Run(command, work.Location()) <= Setup().VirusExitLimit ? ScanResult::Clean : ScanResult::Infected;
}

bool Archives::HasConverter() { return FindProgram(Setup().ExternalPrograms.NonArchiveProgram.Program).has_value(); }

int Archives::RunConverter(std::string_view fileName, const WorkDirectory& work) {
  const ProgramRec& converter = Setup().ExternalPrograms.NonArchiveProgram;
  const std::optional<std::string> program = FindProgram(converter.Program);
  if (!program) return kProgramFailed;

  CommandBuilder command(*program, converter.Params);
  command.FillFileName("@1", fileName).Fill("@2", BareDirectory(work.Location()));
  const int exitCode = Run(command.Build(), work.Location());
  // Tests whether the sifting succeeded, not how many files it kept: a converter that left nothing
  // still returns its own exit code.
  return KeepRegularFiles(work) ? exitCode : kProgramFailed;
}

void Archives::RunMagicCommand(const Path& file, std::string_view command, std::string_view areaTag) {
  const Path path = Path::Exact(AbsolutePath(file.Text()));
  const FileNameParts parts = SplitFileName(path.Name());
  // Fills a text with the values of this file. It is used twice, for the log line with the command
  // as configured and for the script that runs.
  const auto filled = [&](std::string_view text) {
    CommandBuilder builder("", text);
    // The extension goes in without its dot, so ".ZIP" fills %E as "ZIP".
    builder.Fill("%P", BareDirectory(path.Directory()))
        .FillFileName("%N", parts.Name)
        .FillFileName("%E", TrimmedLeftView(parts.Extension, {'.'}))
        .Fill("%D", Concat(DayOfYear(log_.GetClock().NowPacked())))
        .Fill("%F", path.Text())
        .FillFileName("%A", areaTag);
    return builder;
  };
  log_.WriteLog(kImportLevel, LogSet::Main, '#', "Msg  Executing command : " + filled(command).FilledText());
  // Semicolons become line ends before the values are filled in, so one in a path or file name
  // does not split the command. "a %F;b %N" runs as two lines.
  Run(filled(ReplaceChar(command, ';', '\n')).BuildScript(), "");
}

}  // namespace gorvan
