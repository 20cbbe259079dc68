#pragma once

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/archives.h"
#include "archive/work_files.h"
#include "shared/files/file_operations.h"
#include "support/station.h"

namespace gorvan::test {

// Contents by relative path.
using Files = std::map<std::string, std::string>;

// A station whose setup can still be changed through `live`.
class ArchiveStation : public testing::Test, public Station {
 protected:
  static constexpr int kZip = 5;

  WorkDirectory Work(const Files& files) {
    WorkDirectory work = archives.MakeTempDir().value();
    for (const auto& [name, bytes] : files) dir.Write(work.Location() + name, bytes);
    return work;
  }

  void Shell(const std::string& directory, const std::string& script) {
    ASSERT_EQ(RunAndWait({"/bin/sh", {"-c", script}}, {.WorkDirectory = directory, .Quiet = true}), 0) << script;
  }

  // Made by zip itself, after a script has had its way with the files. Links are stored as links.
  std::string ZipBytes(const Files& files, const std::string& script = "true") {
    const WorkDirectory work = Work(files);
    Shell(work.Location(), script + " && zip -qry ../made.zip .");
    std::string bytes = dir.Read("temp/made.zip");
    dir.Remove("temp/made.zip");
    return bytes;
  }
  Path Zip(std::string_view name, const Files& files) { return Path::Exact(dir.Write(name, ZipBytes(files))); }

  // Everything but directories.
  Files FilesOf(const WorkDirectory& work) {
    Files files;
    for (const DirEntry& entry : *ListTree(work.Location())) {
      if (entry.IsLink || !entry.IsDirectory())
        files[entry.Name] = entry.IsLink ? "link" : dir.Read(entry.Location.Text());
    }
    return files;
  }
  Files Unzipped(const Path& archive, const UnpackOptions& options = {}) {
    const std::optional<WorkDirectory> work = archives.RunArchiver({kZip}, archive, options);
    return work ? FilesOf(*work) : Files{{"not unpacked", ""}};
  }

  // A program that notes its arguments, each in brackets, and then does what the script says.
  std::string Recorder(std::string_view name, const std::string& script = "") {
    return dir.WriteScript(name, "printf '[%s]' \"$@\" >>" + dir / "calls\n" + script);
  }
  std::string Calls() const { return dir.Exists("calls") ? dir.Read("calls") : ""; }

  Archives archives{Open(), log};
  GORVANcfg& live = Open().Setup();
  ArcRecord& zip = live.ExternalPrograms.Archivers[kZip - 1];
};

}  // namespace gorvan::test
