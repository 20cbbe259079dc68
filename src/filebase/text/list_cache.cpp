#include "filebase/text/list_cache.h"

#include "shared/files/file.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

constexpr std::size_t kWeightLimit = 8 << 20;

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
  if (!file || file->Time != entry->Time || file->Size != std::ssize(entry->List->Text())) return {};
  return {entry->List, true};
}

Result<ListCache::Known> ListCache::Read(const Path& path, const ListLayout& layout) {
  const auto stored = ReadWholeFile(path);
  if (!stored) return stored.Error();
  const Entry* entry = Find(path, layout);
  if (entry && entry->List->Text() == *stored) return Known{entry->List, true};

  Known known{std::make_shared<ListText>(layout, *stored)};
  known.Verbatim = known.List->Text() == *stored;
  known.Verbatim ? Remember(path, known.List) : Forget(path);
  return known;
}

void ListCache::Remember(const Path& path, std::shared_ptr<ListText> list) {
  const std::size_t weight = WeightOf(*list);
  Forget(path);
  while (!entries_.empty() && weight_ + weight > kWeightLimit) Forget(Path::Exact(entries_.begin()->first));
  entries_[path.Text()] = {std::move(list), FileTimeOf(path), weight};
  weight_ += weight;
}

void ListCache::Forget(const Path& path) {
  if (const auto entry = entries_.extract(path.Text())) weight_ -= entry.mapped().Weight;
}

}  // namespace gorvan
