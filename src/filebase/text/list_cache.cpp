/*
 * Keeps parsed lists in a map by path and carries each change from memory to disk. A change is
 * planned on the list, applied to it, and then either written at once or, while gathering, held
 * with a copy of the file's former contents. Settle later compares that copy with the file and
 * writes the list, or first replays the held changes on the file's new text. Writes end in
 * Written, which remembers the list on success and forgets it on failure.
 */
#include "filebase/text/list_cache.h"

#include <algorithm>
#include <utility>

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/log.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::size_t kWeightLimit = 8 << 20;
constexpr std::size_t kRewritten = std::string::npos;

// Roughly the memory that a list takes.
std::size_t WeightOf(const ListText& list) {
  constexpr std::size_t kBytesPerItem = 160;
  return list.Text().capacity() + (list.Items().size() + 1) * kBytesPerItem;
}

}  // namespace

const ListCache::Entry* ListCache::Find(const Path& path, const ListLayout& layout) const {
  const auto found = entries_.find(path.Text());
  return found != entries_.end() && found->second.List->Layout() == layout ? &found->second : nullptr;
}

ListCache::Known ListCache::Recall(const Path& path, const ListLayout& layout) const {
  const Entry* entry = Find(path, layout);
  if (!entry) return {};
  const auto file = FindEntry(path);
  // Without held changes, a remembered list has the text that its file had byte for byte, so the
  // sizes can be compared and Verbatim is true.
  if (!file || file->Time != entry->Time || file->Size != std::ssize(entry->List->Text())) return {};
  return {entry->List, true};
}

Result<ListCache::Known> ListCache::Read(const Path& path, const ListLayout& layout) {
  // Afterwards nothing is pending for the path, whether the write succeeded or not, so the Forget
  // below cannot drop held changes.
  Settle(path);
  const auto stored = ReadWholeFile(path);
  if (!stored) return stored.Error();
  const Entry* entry = Find(path, layout);
  if (entry && entry->List->Text() == *stored) return Known{entry->List, true};

  Known known{std::make_shared<ListText>(layout, *stored)};
  known.Verbatim = known.List->Text() == *stored;
  // A file with a final ^Z or bare LF ends differs from its parsed text. Recall's size check would
  // not hold for it, so it is not remembered.
  known.Verbatim ? Remember(path, known.List) : Forget(path);
  return known;
}

bool ListCache::Change(const Path& path, const ListLayout& layout, const ListChange& change,
                       std::string_view newLines) {
  if (gathering_) changed_.push_back(path.Text());
  if (const auto held = entries_.find(path.Text()); held != entries_.end() && held->second.Pending) {
    Entry& entry = held->second;
    if (entry.List->Layout() == layout) {
      const ListText::Edit edit = entry.List->Plan(change);
      // OnlyAppends compares with the number of items, so it must be asked before Apply. A single
      // change that is no append makes the whole file be rewritten.
      entry.Pending->OnlyAppended = entry.Pending->OnlyAppended && entry.List->OnlyAppends(edit);
      entry.List->Apply(edit, newLines);
      entry.Pending->Changes.push_back({change, std::string(newLines)});
      return true;
    }
    if (!Settle(path)) return false;
  }

  Known known = Recall(path, layout);
  ListText::Edit edit;
  if (known.List) edit = known.List->Plan(change);
  if (!known.List || !known.List->OnlyAppends(edit)) {
    const auto read = Read(path, layout);
    if (!read) return Written(path, nullptr, {read.Error(), "read " + path.Text()});
    // A plan holds item positions and fits only the list it was made from. Read gives the same
    // list back when the file's text is unchanged, and then the plan still holds.
    if (read->List != known.List) edit = read->List->Plan(change);
    known = *read;
  }
  const bool appends = known.Verbatim && known.List->OnlyAppends(edit);
  if (gathering_ && known.Verbatim) {
    // Stored is copied before Apply alters the text, and stands for the file's contents, hence the
    // demand for Verbatim.
    Held pending{.Stored = known.List->Text(), .OnlyAppended = appends};
    known.List->Apply(edit, newLines);
    pending.Changes.push_back({change, std::string(newLines)});
    Remember(path, known.List, std::move(pending));
    return true;
  }
  // Taken before Apply: with 500 bytes in the file and 60 new ones, Write appends from 500 on.
  const std::size_t appendedFrom = appends ? known.List->Text().size() : kRewritten;
  known.List->Apply(edit, newLines);
  return Written(path, known.List, Write(path, *known.List, appendedFrom));
}

void ListCache::BeginGathering() {
  gathering_ = true;
  allWritten_ = true;
  changed_.clear();
  unwritten_.clear();
}

bool ListCache::EndGathering() {
  gathering_ = false;
  // Settle replaces entries in the map, which would break a loop over it, so the paths are
  // collected first.
  std::vector<Path> held;
  for (const auto& [path, entry] : entries_) {
    if (entry.Pending) held.push_back(Path::Exact(path));
  }
  for (const Path& path : held) Settle(path);
  return std::exchange(allWritten_, true);
}

bool ListCache::AllWritten(const std::vector<std::string>& paths) const {
  return std::none_of(paths.begin(), paths.end(), [&](const std::string& path) { return unwritten_.contains(path); });
}

bool ListCache::Settle(const Path& path) {
  const auto found = entries_.find(path.Text());
  if (found == entries_.end() || !found->second.Pending) return true;
  Held pending = std::move(*found->second.Pending);
  found->second.Pending.reset();
  std::shared_ptr<ListText> list = found->second.List;

  const auto stored = ReadWholeFile(path);
  if (!stored) return Written(path, nullptr, {stored.Error(), "read " + path.Text()});
  bool appends = pending.OnlyAppended;
  if (*stored != pending.Stored) {
    list = std::make_shared<ListText>(list->Layout(), *stored);
    appends = list->Text() == *stored;
    // Each plan is made on the list as the earlier changes left it, so their order counts.
    for (const HeldChange& held : pending.Changes) {
      const ListText::Edit edit = list->Plan(held.Change);
      appends = appends && list->OnlyAppends(edit);
      list->Apply(edit, held.Lines);
    }
  }
  return Written(path, list, Write(path, *list, appends ? stored->size() : kRewritten));
}

// From `appendedFrom` on, the list's text is new lines after what the file holds; or the whole list is written anew.
ListCache::Outcome ListCache::Write(const Path& path, const ListText& list, std::size_t appendedFrom) const {
  const std::string_view text = list.Text();
  if (appendedFrom != kRewritten) return {AppendToFile(path, text.substr(appendedFrom)), "append to " + path.Text()};
  auto replacement = Replacement::Begin(path, Durability::Cached, ".$$0");
  if (!replacement) return {replacement.Error(), Concat("create ", path.Directory(), "FILES.$$0")};
  const std::string temporary = replacement->Temporary().Text();
  replacement->Out().Write(text);
  if (const IoResult finished = replacement->Finish(); !finished) return {finished, "write " + temporary};
  return {replacement->Commit(), Concat("rename ", temporary, " to ", path.Text())};
}

bool ListCache::Written(const Path& path, std::shared_ptr<ListText> list, const Outcome& written) {
  if (written.Result) {
    Remember(path, std::move(list));
    return true;
  }
  Forget(path);
  allWritten_ = false;
  unwritten_.insert(path.Text());
  log_.WriteLog(0, LogSet::Main, '?', Concat("Error: unable to ", written.Step, " IO=", written.Result.CodeText()));
  return false;
}

void ListCache::Remember(const Path& path, std::shared_ptr<ListText> list, std::optional<Held> pending) {
  const std::size_t weight = WeightOf(*list) + (pending ? pending->Stored.capacity() : 0);
  // Takes off the weight of the path's former entry, which would otherwise count twice below. A
  // list heavier than the limit is still kept, once the others without held changes are gone.
  Forget(path);
  // Changes that are held back are never dropped.
  for (auto entry = entries_.begin(); entry != entries_.end() && weight_ + weight > kWeightLimit;) {
    if (entry->second.Pending) {
      ++entry;
      continue;
    }
    weight_ -= entry->second.Weight;
    entry = entries_.erase(entry);
  }
  entries_[path.Text()] = {std::move(list), pending ? 0 : FileTimeOf(path), weight, std::move(pending)};
  weight_ += weight;
}

void ListCache::Forget(const Path& path) {
  if (const auto entry = entries_.extract(path.Text())) weight_ -= entry.mapped().Weight;
}

}  // namespace gorvan
