// The input is in turn an archive, a FILE_ID.DIZ, and the name of an archive or of a member.
#include "archive/archive_type.h"
#include "archive/file_id_diz.h"
#include "archive/work_files.h"
#include "config/gvn_setup.h"
#include "config/setup_defaults.h"
#include "require.h"
#include "shared/text/long_text.h"
#include "support/recording_log.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

// Only the last archiver slot is replaced; the other slots keep what DefaultSetup gave them, so
// detection has one more signature to try.
GORVANcfg SetupWithUc2() {
  GORVANcfg setup = DefaultSetup();
  ArcRecord& uc2 = setup.ExternalPrograms.Archivers.back();
  uc2.Signature = "55 43 32";
  uc2.Extension = "UC2";
  return setup;
}

// A member arrives in the directory under a plain name, or not at all.
void MoveMember(const test::TempDir& dir, std::string_view name) {
  const WorkDirectory work(dir.MakeDir("members"));
  const WorkDirectory inbound(dir.MakeDir("in"));
  dir.Write("in/a.pkt", "taken");
  if (!CreateFileWith(Path::Exact(work.Location(), name), "member")) return;
  test::RecordingLog logs;
  // A failed move becomes an empty list, so the loop checks nothing, but the check after it still
  // holds.
  for (const Path& moved :
       MoveWorkFiles(work, inbound.Location(), OnClash::TakeFreeName, logs.log).value_or(std::vector<Path>{})) {
    Require(moved.Directory() == inbound.Location() && IsPlainFileName(moved.Name()));
  }
  // The file that was waiting in the inbound must survive a member of the same name.
  Require(dir.Read("in/a.pkt") == "taken");
}

void Exercise(std::string_view input) {
  static const test::TempDir dir(test::RamDisk());
  static const GORVANcfg setup = SetupWithUc2();
  const WorkDirectory work(dir.MakeDir("work"));

  // The same file serves twice: as the archive to detect here, and as the description that
  // ReadFileIdDiz finds in the work directory.
  const ArchiveType type = DetectArchiveType(setup, Path::Exact(dir.Write("work/FILE_ID.DIZ", input)));
  Require(type.IsUnknown() ? !type.AvProtected : setup.Archiver(type.Archiver) != nullptr);

  const std::string description = ReadFileIdDiz(work, 45, 0).value();
  Require(description.size() <= kDescriptionLimit && description.find_first_of("\n\x1A") == std::string::npos);
  if (!description.empty()) Require(WriteFileIdDiz(work, description, 45));

  // The view is given its length of 2 because the NUL would otherwise end it. "a/b" becomes "a"; a
  // name without either byte is taken whole.
  const std::string_view name = input.substr(0, input.find_first_of(std::string_view("/\0", 2)));
  // The two numbers run from 1 to 8 and from 1 to 7. Ten bytes of input with a three-byte name
  // give 3 and 4.
  const std::string converted = ConvertedArchiveName(setup, name, 1 + input.size() % 8, 1 + name.size() % 7);
  Require(!IsPlainFileName(name) || IsPlainFileName(converted));
  MoveMember(dir, name);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
