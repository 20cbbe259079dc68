// The interface of everything that reads and writes an area's file list, and the registry that picks one by BBS type.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filebase/file_record.h"
#include "filebase/name_mask.h"

namespace gorvan {

// With neither UseBase nor UseAreaList, and for a directory that is no area of the BBS, the list is the directory's own
// FILES.BBS.
struct ListOptions {
  // Use the file base of the BBS package, or the list in the package's own layout that it names for the area.
  bool UseBase = false;
  // The same, and for all other packages the plain list that they name for the area.
  bool UseAreaList = false;
  // Make missing files and directories.
  bool CreateMissing = false;
};

// Where a new entry goes in a text list. File bases have their own order.
enum class Placement {
  ByMask,  // in name order among the entries that match the insert mask, else where one was dropped, else at the end
  AtEnd,
};

enum class Removal { KeepEntry, RemoveEntry };

// How a change to a list went. Both failures are logged, and leave the list as it was.
enum class [[nodiscard]] ListWrite{
    Written,
    // The entry cannot be put into this kind of list, whatever is tried again.
    Refused,
    // A file of the list could not be read or written.
    Failed,
};

// One update of a list.
struct ListChange {
  // The files whose entries are dropped.
  std::vector<std::string> RemoveNames;
  std::optional<filerecord> NewEntry;
  std::string InsertMask;
  Placement Where = Placement::ByMask;
  // The file echo that NewEntry came from.
  std::string EchoTag;
};

// The file list of one area directory. Between a successful Open and Close (or the destructor) it may be searched and
// written any number of times:
//
//   for (auto entry = list.FindFirst("*.*"); entry; entry = list.FindNext()) ...
class TFDBHandler {
 public:
  static constexpr std::size_t kMaxRemoveNames = 100;

  TFDBHandler() = default;
  TFDBHandler(const TFDBHandler&) = delete;
  TFDBHandler& operator=(const TFDBHandler&) = delete;
  virtual ~TFDBHandler() = default;

  [[nodiscard]] virtual bool Open() = 0;
  virtual void Close() = 0;

  // Names a file whose entry every later AddFile drops. Names past kMaxRemoveNames are ignored.
  void AddRemoveName(std::string_view name);
  void ClearRemoveNames() { removeNames_.clear(); }

  // Adds the entry in place of any of the same name. Depending on the setup, the echo's tag goes into the description
  // and is the uploader's name.
  virtual ListWrite AddFile(std::string_view insertMask, Placement where, const filerecord& entry,
                            std::string_view echoTag);

  // The first and the further entries that match a NameMask::Pattern.
  virtual std::optional<filerecord> FindFirst(std::string_view mask);
  virtual std::optional<filerecord> FindNext();
  // The next matching entry from the current position. A removal drops every entry of that name and starts the list
  // over.
  virtual std::optional<filerecord> Find(const NameMask& mask, Removal removal) = 0;

 protected:
  // Makes the next Find start at the first entry.
  virtual void Rewind() = 0;
  virtual ListWrite WriteEntries(ListChange change) = 0;

  // A change that drops the entries named so far and this one.
  ListChange ChangeRemoving(std::string_view name) const;

 private:
  std::vector<std::string> removeNames_;
  std::optional<NameMask> findMask_;
};

// Makes a handler, not yet open, for a host directory.
using TFDBHandlerClass = std::function<std::unique_ptr<TFDBHandler>(std::string_view areaDir, ListOptions)>;

// Starts out empty; see RegisterFileListHandler.
class FDBRegistry {
 public:
  // Replaces an earlier registration for the type.
  void RegisterFDBHandler(std::uint8_t bbsType, TFDBHandlerClass handlerClass);
  // Null when nothing is registered for the type.
  std::unique_ptr<TFDBHandler> CreateFDBHandler(std::uint8_t bbsType, std::string_view areaDir,
                                                ListOptions options) const;

 private:
  std::array<TFDBHandlerClass, 256> classes_;
};

}  // namespace gorvan
