/*
 * Turns the public calls of a list handler into a NameMask or a ListChange for the virtual Find
 * and WriteEntries, and keeps the table of handler factories by BBS type. Names to remove gather
 * here and go along with every change until they are cleared.
 */
#include "filebase/fdb_handler.h"

namespace gorvan {

void TFDBHandler::AddRemoveName(std::string_view name) {
  if (!name.empty() && removeNames_.size() < kMaxRemoveNames) removeNames_.emplace_back(name);
}

ListChange TFDBHandler::ChangeRemoving(std::string_view name) const {
  ListChange change{.RemoveNames = removeNames_};
  if (!name.empty()) change.RemoveNames.emplace_back(name);
  return change;
}

ListWrite TFDBHandler::AddFile(std::string_view insertMask, Placement where, const filerecord& entry,
                               std::string_view echoTag) {
  // The entry's own name is dropped as well, so adding replaces. With an empty name nothing is
  // added, and only the gathered removals are carried out.
  ListChange change = ChangeRemoving(entry.Name);
  if (!entry.Name.empty()) change.NewEntry = entry;
  change.InsertMask = insertMask;
  change.Where = where;
  change.EchoTag = echoTag;
  return WriteEntries(std::move(change));
}

std::optional<filerecord> TFDBHandler::FindFirst(std::string_view mask) {
  findMask_ = NameMask::Pattern(mask);
  Rewind();
  return FindNext();
}

std::optional<filerecord> TFDBHandler::FindNext() {
  if (!findMask_) return std::nullopt;
  return Find(*findMask_, Removal::KeepEntry);
}

void FDBRegistry::RegisterFDBHandler(std::uint8_t bbsType, TFDBHandlerClass handlerClass) {
  classes_[bbsType] = std::move(handlerClass);
}

std::unique_ptr<TFDBHandler> FDBRegistry::CreateFDBHandler(std::uint8_t bbsType, std::string_view areaDir,
                                                           ListOptions options) const {
  // A uint8_t index cannot leave the 256 entries.
  return classes_[bbsType] ? classes_[bbsType](areaDir, options) : nullptr;
}

}  // namespace gorvan
