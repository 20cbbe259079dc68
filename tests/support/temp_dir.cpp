/*
 * Gives a test a directory of its own and plain file operations in it, built on the standard
 * library and POSIX calls. The constructor makes a uniquely named directory and sets root_, and
 * the destructor removes the tree. Operations that take a name first turn it into a full path with
 * operator/, so a relative name lands below root_ and an absolute one is used as it stands.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "shared/text/strings.h"

namespace gorvan::test {
namespace {

namespace fs = std::filesystem;

void Require(bool done, const std::string& what) {
  if (!done) throw std::runtime_error("cannot " + what);
}

auto OpenStream(const std::string& path, const char* mode) {
  const auto close = [](std::FILE* open) { std::fclose(open); };
  std::unique_ptr<std::FILE, decltype(close)> stream(std::fopen(path.c_str(), mode), close);
  Require(stream != nullptr, "open " + path);
  return stream;
}

}  // namespace

TempDir::TempDir() : TempDir(fs::temp_directory_path().string()) {}

TempDir::TempDir(std::string_view parent) {
  // mkdtemp writes the chosen letters over the six X's in place, so it needs a writable string.
  // canonical throws when the parent does not exist.
  std::string name = (fs::canonical(parent) / "gvnXXXXXX").string();
  Require(::mkdtemp(name.data()) != nullptr, "make " + name);
  root_ = name + '/';
}

TempDir::~TempDir() {
  // A destructor that throws ends the program, so a failed removal is passed over.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
  return name.starts_with('/') ? std::string(name) : std::string(root_).append(name);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::string path = *this / name;
  fs::create_directories(fs::path(path).parent_path());
  const auto stream = OpenStream(path, "wb");
  // fwrite is asked for one item as long as the data, so 1 means that all of it was taken. For no
  // bytes it would return 0, which is not a failure.
  Require(bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, stream.get()) == 1, "write " + path);
  return path;
}

std::string TempDir::WriteScript(std::string_view name, std::string_view shellText) const {
  std::string path = Write(name, std::string("#!/bin/sh\n").append(shellText) + '\n');
  fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
  return path;
}

std::string TempDir::MakeDir(std::string_view name) const {
  std::string path = *this / name;
  // "in" and "in/" both give a path with one slash at the end.
  if (path.ends_with('/')) path.pop_back();
  fs::create_directories(path);
  return path + '/';
}

std::string TempDir::Read(std::string_view name) const {
  const std::string path = *this / name;
  const auto stream = OpenStream(path, "rb");
  std::string bytes(fs::file_size(path), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream.get()));
  return bytes;
}

// The link itself is looked at, so one that points nowhere still exists.
bool TempDir::Exists(std::string_view name) const { return fs::exists(fs::symlink_status(*this / name)); }

void TempDir::Remove(std::string_view name) const { fs::remove_all(*this / name); }

void TempDir::SetTime(std::string_view name, FileTime time) const {
  const timespec times[] = {{time, 0}, {time, 0}};
  Require(::utimensat(AT_FDCWD, (*this / name).c_str(), times, 0) == 0, "set the time of " + *this / name);
}

std::map<std::string, std::string> TempDir::Contents() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    const std::string name = entry.path().string().substr(root_.size());
    if (entry.is_regular_file() && !name.starts_with("temp/") && !name.ends_with(".log")) {
      files[name] = ReplaceTextNoCase(Read(name), root_, "/");
    }
  }
  return files;
}

std::vector<std::string> TempDir::List(std::string_view name) const {
  std::vector<std::string> names;
  std::error_code missing;
  // With an error code the iterator starts at its end instead of throwing, which gives the empty
  // list for a missing directory.
  for (const auto& entry : fs::directory_iterator(*this / name, missing)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> TempDir::ListShown(std::string_view name) const {
  std::vector<std::string> names = List(name);
  std::erase_if(names, [](const std::string& listed) { return listed.starts_with('.'); });
  return names;
}

std::string RamDisk() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path().string(); }

}  // namespace gorvan::test
