// What all the calls share, and unpacking.
#include "archive/archives.h"

#include "archive/file_id_diz.h"
#include "archive/work_files.h"
#include "config/config.h"
#include "shared/files/file_operations.h"
#include "shared/text/strings.h"

namespace gorvan {

const GORVANcfg& Archives::Setup() const { return config_.Setup(); }

ArchiveType Archives::DetectArchiveType(const Path& file) const { return gorvan::DetectArchiveType(Setup(), file); }

std::string Archives::ConvertedArchiveName(std::string_view fileName, int fromArchiver, int toArchiver) const {
  return gorvan::ConvertedArchiveName(Setup(), fileName, fromArchiver, toArchiver);
}

std::optional<WorkDirectory> Archives::MakeTempDir() {
  const std::string directory = config_.TempDirectory();
  return Made(config_.Temps().MakeTempDir(directory), directory);
}

// Turns a failure into a log line and an empty result. The directory serves only for the wording
// of that line.
std::optional<WorkDirectory> Archives::Made(Result<WorkDirectory> work, std::string_view directory) {
  if (!Checked(work.Error(), "make a work directory in", Path::Exact(std::string(directory)))) return std::nullopt;
  return std::move(*work);
}

// Hands the outcome back, so that a caller can log and branch in one expression.
bool Archives::Checked(const IoResult& result, std::string_view action, const Path& path) const {
  if (!result) log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText(action, path, result));
  return static_cast<bool>(result);
}

std::optional<std::string> Archives::FindProgram(std::string_view configured) {
  if (configured.empty()) return std::nullopt;
  return config_.Programs().SearchPath(config_.TranslatedPath(configured));
}

// The result is 0 for success. The program runs inside the given directory, so relative names in
// its command are resolved there.
int Archives::Run(const Command& command, std::string_view directory, bool repeat) {
  return config_.Programs().RunExternalProgram(
      command, {.WorkDirectory = std::string(directory), .Quiet = Setup().RunRedirect, .Repeat = repeat});
}

// An empty member asks for all.
std::optional<Command> Archives::UnpackCommand(int archiver, const std::string& archive, std::string_view member,
                                               bool bundle) {
  // The unpacker for unknown types has no entry in the table. Its parameters are a pattern in
  // which @1 is replaced by the archive and @2 by the member, while a configured archiver gets
  // switches, archive and member in that fixed order.
  if (archiver == ArchiveType::kExtra) {
    const ProgramRec& unpacker = Setup().ExternalPrograms.UnknownUnpacker;
    const std::optional<std::string> program = FindProgram(unpacker.Program);
    if (!program) return std::nullopt;
    return CommandBuilder(*program, unpacker.Params).Fill("@1", archive).FillFileName("@2", member).Build();
  }

  const ArcRecord* record = Setup().Archiver(archiver);
  // A number without an entry gives no record and so no program, and the return below comes before
  // the record is used again.
  const std::optional<std::string> program = record ? FindProgram(record->UnpackProgram) : std::nullopt;
  if (!program) return std::nullopt;
  // An archiver without switches of its own for bundles falls back on its ordinary ones.
  const bool ownSwitches = bundle && !record->BundleExtractSwitches.empty();
  CommandBuilder command(*program, ownSwitches ? record->BundleExtractSwitches.View() : record->ExtractSwitches.View());
  command.Append(archive);
  if (!member.empty()) command.AppendFileName(member);
  return command.Build();
}

std::optional<WorkDirectory> Archives::Unpack(int archiver, const std::string& archive, std::string_view member,
                                              const UnpackOptions& options) {
  // The command comes first, so that no work directory is made when the program is missing.
  const std::optional<Command> command = UnpackCommand(archiver, archive, member, options.Bundle);
  if (!command) return std::nullopt;
  std::optional<WorkDirectory> work = MakeTempDir();
  if (!work) return std::nullopt;
  if (Run(*command, work->Location(), options.ReportErrors && archiver == ArchiveType::kExtra) != 0) {
    return std::nullopt;
  }
  const Result<std::size_t> kept = KeepRegularFiles(*work, options.Masks);
  // Nothing kept is a failure only when masks were given; without them an archive with no files
  // yields an empty directory.
  if (!kept || (*kept == 0 && !options.Masks.empty())) return std::nullopt;
  return work;
}

// The archive's path is made absolute before unpacking, because the unpacker runs in the work
// directory, where a relative one would point elsewhere. A name with pattern characters gets an
// alias first: A[1].ZIP is unpacked as A_1].ZIP. The inner call finds none of these characters
// left, so the recursion goes one level deep, and the directory of the alias stays in scope until
// it returns.
std::optional<WorkDirectory> Archives::RunArchiver(ArchiveType type, const Path& archive,
                                                   const UnpackOptions& options) {
  // Unpackers take the archive's name as a pattern, by which a stranger could have another file scanned in its place.
  if (const std::string tame = ReplaceCharsInSet(archive.Name(), {'*', '?', '[', '\\'}, '_'); tame != archive.Name()) {
    const std::optional<WorkDirectory> aside = MakeTempDir();
    if (!aside) return std::nullopt;
    const Path alias = Path::Exact(aside->Location(), tame);
    if (!Checked(LinkOrCopyFileTo(archive, alias, IfTaken::Fail), "copy", archive)) return std::nullopt;
    return RunArchiver(type, alias, options);
  }

  // Asking for the description by name saves unpacking the rest, but misses one in lower case or in a subdirectory.
  const std::string path = AbsolutePath(archive.Text());
  if (options.Masks.size() == 1 && options.Masks.front() == kFileIdDiz) {
    // When this attempt fails, the whole archive is unpacked below into another work directory,
    // and the mask then picks the description out of it.
    if (std::optional<WorkDirectory> work = Unpack(type.Archiver, path, kFileIdDiz, options)) return work;
  }
  return Unpack(type.Archiver, path, "", options);
}

}  // namespace gorvan
