// Making and changing archives.
#include "archive/archives.h"
#include "archive/work_files.h"
#include "config/config.h"
#include "shared/files/file_crc.h"
#include "shared/files/file_operations.h"
#include "shared/files/own_temporary.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Takes as many names off the front as one command line surely holds.
std::span<const std::string> TakeBatch(std::span<const std::string>& names) {
  constexpr std::size_t kBatchBytes = 96 * 1024;
  constexpr std::size_t kBytesPerArgument = 16;
  std::size_t count = 0;
  // The limit is tested before a name is added, so a list that is not empty gives at least one
  // name, however long, and the loop in PackFiles comes to an end. A batch may pass the limit by
  // its last name: names of 34 bytes count 50 each, and 1967 of them are taken, 98350 bytes
  // against 98304.
  for (std::size_t bytes = 0; count < names.size() && bytes < kBatchBytes; ++count) {
    bytes += names[count].size() + kBytesPerArgument;
  }
  const std::span<const std::string> batch = names.first(count);
  // The caller's span moves on past the batch, which makes the next call continue there.
  names = names.subspan(count);
  return batch;
}

std::string BannerText(const Banner& banner) {
  std::string text;
  // A line that ends in a carriage return is completed with a line feed; any other runs straight
  // on into the next one.
  for (const std::string& line : banner.Lines) text += line.ends_with('\r') ? line + '\n' : line;
  // 0x1A is Ctrl-Z, the end-of-text mark of DOS.
  return text + '\x1A';
}

// Why an archive gets no banner; empty when it does.
std::string_view BannerRefusal(ArchiveType type, const ArcRecord* archiver, const Banner& banner) {
  // The first reason that applies is the one logged. The null test must stay ahead of the look at
  // CommentSwitches.
  if (type.AvProtected && !banner.OverridesAv) return "Msg  Not adding banner to AV protected file";
  if (archiver == nullptr) return "Msg  Unknown archive format; unable to add banner";
  if (archiver->CommentSwitches.empty()) return "Msg  Unable to add banner; no options defined for compression program";
  return {};
}

}  // namespace

std::optional<std::string> Archives::FindPacker(int archiver) {
  const ArcRecord* record = Setup().Archiver(archiver);
  return record ? FindProgram(record->PackProgram) : std::nullopt;
}

// The draft lies in a directory of its own beside the archive, which also catches whatever else an archiver leaves, and
// which the next run clears away when this one is killed. A guarded archive is looked at last just before the rename,
// which leaves another program a few microseconds in which a change of its would be written over.
PackResult Archives::ChangeArchive(const Path& archive, PackMode mode, const ArchiveChange& change,
                                   const AppendGuard* guard) {
  // Without a guard the archive counts as unchanged, so Overtaken cannot be the result.
  const auto unchanged = [&] { return !guard || StateOf(archive) == guard->Was; };
  if (!unchanged()) return PackResult::Overtaken;
  const std::optional<WorkDirectory> beside = Made(MakeWorkDirectoryBeside(archive), archive.Directory());
  if (!beside) return PackResult::Failed;
  // To a name without an extension an archiver would add its own.
  const Path draft = Path::Exact(beside->Location(), Contains(archive.Name(), '.') ? archive.Name() : "ARCHIVE.TMP");

  // Outside Append mode the old archive is not looked up, so neither its contents nor its
  // permissions reach the draft, and the rename replaces it whole.
  const std::optional<DirEntry> old = mode == PackMode::Append ? FindEntry(archive) : std::nullopt;
  // An empty archive is not copied, which leaves the archiver to create the draft itself. Its
  // permissions are still taken over below.
  if (old && old->Size > 0) {
    const IoResult copied = CopyFileTo(archive, draft, IfTaken::Fail);
    // A copy can fail because another program has just replaced or removed the archive. That is
    // told apart first, and reported as Overtaken instead of a failure.
    if (!copied && !unchanged()) return PackResult::Overtaken;
    if (!Checked(copied, "copy", archive)) return PackResult::Failed;
  }
  // Changes the draft alone; when it fails, the archive is still as it was.
  if (!change(draft.Text())) return PackResult::Failed;

  // This also catches a program that reported success but made no file.
  Result<File> made = File::Open(draft, OpenMode::Read);
  if (!Checked(made.Error(), "open", draft)) return PackResult::Failed;
  const IoResult moded = old ? made->CopyModeOf(archive) : IoResult();
  // StillWanted is asked first, so that the comparison of the archive's state comes as close to
  // the rename as possible.
  if (guard && !(guard->StillWanted() && unchanged())) return PackResult::Overtaken;
  // The rename is reached only when the permissions were set, so the archive does not appear under
  // its name with the wrong ones.
  return Checked(moded, "update", draft) && Checked(RenameReplacing(draft, archive), "update", archive)
             ? PackResult::Packed
             : PackResult::Failed;
}

PackResult Archives::PackFiles(const Path& archive, std::string_view directory, std::span<const std::string> names,
                               int archiver, PackMode mode, const AppendGuard* guard) {
  const std::optional<std::string> program = FindPacker(archiver);
  if (!program) return PackResult::NoProgram;
  // Given no names, an archiver packs all that it sees.
  if (names.empty()) return PackResult::Failed;

  return ChangeArchive(
      archive, mode,
      [&](const std::string& draft) {
        // Each batch is added to the same draft, so a later run of the archiver extends what the
        // earlier ones made. One failing batch gives up the whole draft, and the archive gets all
        // the names or none. The loop uses up the span, so this function can do its work only
        // once.
        while (!names.empty()) {
          CommandBuilder command(*program, Setup().Archiver(archiver)->AddSwitches);
          command.Append(draft);
          for (const std::string& name : TakeBatch(names)) command.AppendFileName(name);
          if (Run(command.Build(), directory) != 0) return false;
        }
        return true;
      },
      guard);
}

// The names are paths from the work directory, which is why the archiver runs there. When the
// directory is empty or cannot be listed, the list is empty and PackFiles refuses it.
bool Archives::PackDirectory(const Path& archive, const WorkDirectory& work, int archiver, PackMode mode) {
  std::vector<std::string> names;
  for (DirEntry& file : ListWorkFiles(work).ValueOr({})) names.push_back(std::move(file.Name));
  return PackFiles(archive, work.Location(), names, archiver, mode) == PackResult::Packed;
}

PackResult Archives::PackListedFiles(const Path& archive, const Path& list, int archiver, const AppendGuard* guard) {
  const std::optional<std::string> program = FindPacker(archiver);
  if (!program) return PackResult::NoProgram;

  // The zip of Unix systems knows no list files, so it is given the names.
  if (EqualsNoCase(FileNameOf(*program), "zip")) {
    const std::string text = ReadWholeFile(list).ValueOr({});
    const std::vector<std::string_view> lines = SplitWords(text, {'\r', '\n'});
    return PackFiles(archive, "", std::vector<std::string>(lines.begin(), lines.end()), archiver, PackMode::Append,
                     guard);
  }

  // The list is one argument with a mark before its absolute path, such as "@/tmp/files.lst", or
  // "!/tmp/files.lst" for kArjArchiver.
  const std::string listArgument = Concat(archiver == kArjArchiver ? '!' : '@', AbsolutePath(list.Text()));
  return ChangeArchive(
      archive, PackMode::Append,
      [&](const std::string& draft) {
        CommandBuilder command(*program, Setup().Archiver(archiver)->AddSwitches);
        return Run(command.Append(draft).Append(listArgument).Build(), "") == 0;
      },
      guard);
}

std::optional<ChangedArchive> Archives::AddBanner(ArchiveType type, const Path& archive, FileTime time,
                                                  const Banner& banner) {
  constexpr std::size_t kLongestNotice = 80;
  const ArcRecord* archiver = Setup().Archiver(type.Archiver);
  if (const std::string_view refusal = BannerRefusal(type, archiver, banner); !refusal.empty()) {
    log_.WriteLog(kProgramLevel, LogSet::Main, '!', refusal);
    return std::nullopt;
  }
  const std::optional<std::string> program = FindPacker(type.Archiver);
  // The directory is made only when the program was found, so the one test below covers both.
  const std::optional<WorkDirectory> work = program ? MakeTempDir() : std::nullopt;
  if (!work) return std::nullopt;
  const Path text = Path::Exact(work->Location(), "tmp.out");
  if (!Checked(CreateFileWith(text, BannerText(banner)), "write", text)) return std::nullopt;

  const std::string notice = Concat("Adding banner ", banner.Name, type.AvProtected ? " (loosing AV protection)" : "");
  // The cut applies to the notice without its "Msg  ", so the logged text has at most 85
  // characters.
  log_.WriteLog(kProgramLevel, LogSet::Main, '#', "Msg  " + notice.substr(0, kLongestNotice));
  const PackResult added = ChangeArchive(archive, PackMode::Append, [&](const std::string& draft) {
    CommandBuilder command(*program, archiver->CommentSwitches);
    // The time is set after the archiver has written the draft and before the rename, so the
    // archive has it from the moment it appears. If it cannot be set, the banner is given up too.
    return Run(command.Fill("@1", draft).Fill("@2", text.Text()).Build(), work->Location()) == 0 &&
           SetFileTimeOf(Path::Exact(draft), time);
  });
  if (added != PackResult::Packed) return std::nullopt;
  // Both values are read from the renamed archive, since the banner has changed its size and
  // checksum.
  return ChangedArchive{FindEntry(archive).value_or(DirEntry{}).Size, FileCrc32(archive, log_.GetClock())};
}

}  // namespace gorvan
