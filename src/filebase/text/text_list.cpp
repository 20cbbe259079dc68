/*
 * Serves an area's files from a text list, either the list the area names or the FILES.BBS in its
 * directory. The two open functions check that the file can be opened, choose the layout and hand
 * both to a TextList, which reads and changes the text through the shared ListCache. A walk takes
 * the list from the cache at its first Next and keeps it until Rewind. Write formats an entry,
 * turns away one that would be read back as something else, and then changes the list.
 */
#include "filebase/text/text_list.h"

#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// A record of FILESIDX.PB. The index only grows; ProBoard's own tools weed it.
struct ProBoardIndexEntry {
  Chars<13> Name{};
  Le<std::uint16_t> Area;
};
// Entries are appended as raw bytes, so padding between the 13 bytes of the name and the 2 of the
// area would shift each later record.
static_assert(sizeof(ProBoardIndexEntry) == 15);

class TextList final : public AreaList {
 public:
  TextList(ListContext context, ListCache& cache, Path path, ListLayout layout, bool indexed)
      : context_(std::move(context)),
        cache_(cache),
        path_(std::move(path)),
        layout_(std::move(layout)),
        indexed_(indexed) {}

  std::optional<filerecord> Next(const NameMask& mask) override {
    // A list that cannot be read leaves walked_ null: the walk ends at once, and a later Next
    // tries the read again.
    if (!walked_) walked_ = cache_.Read(path_, layout_).ValueOr({}).List;
    while (walked_ && next_ < walked_->Items().size()) {
      const ListText::Item& item = walked_->Items()[next_++];
      if (!mask.Matches(item.Name)) continue;
      // A name may match and its lines still not parse as an entry; such an item is passed over
      // and does not end the walk.
      if (auto entry = layout_.Parse(walked_->LinesOf(item))) return entry;
    }
    return std::nullopt;
  }

  void Rewind() override {
    walked_.reset();
    next_ = 0;
  }

  ListWrite Write(const ListChange& change) override {
    // With no new entry the text stays empty, and both refusals below are for new entries.
    const std::string lines = change.NewEntry ? layout_.Format(*change.NewEntry, DownloadPath()) : "";
    if (lines.starts_with(' ') || layout_.IsContinuation(lines)) {
      Complain("Error: ", change.NewEntry->Name, " would pass for a description line in ", path_.Text());
      return ListWrite::Refused;
    }
    // The name ends at the first blank, and the rest would describe the file of the shorter name.
    if (change.NewEntry && Contains(change.NewEntry->Name, ' ')) {
      Complain("Error: ", change.NewEntry->Name, " would pass for another file's entry in ", path_.Text());
      return ListWrite::Refused;
    }
    if (!cache_.Change(path_, layout_, change, lines)) return ListWrite::Failed;
    // The index follows only after the list has been changed. Failing to add to it is logged, and
    // the entry still counts as written.
    if (indexed_ && change.NewEntry) AddToProBoardIndex(change.NewEntry->Name);
    return ListWrite::Written;
  }

 private:
  std::string_view DownloadPath() const {
    return context_.Area.Path.empty() ? std::string_view(context_.AreaDir) : context_.Area.Path.View();
  }

  void AddToProBoardIndex(std::string_view name) {
    ProBoardIndexEntry entry{.Area = context_.Area.Number};
    StrToFixedField(name, entry.Name);
    const Path index = context_.HostFile(JoinPath(context_.Header.BbsPath, "FILESIDX.PB"));
    if (const IoResult added = AppendToFile(index, BytesOf(entry)); !added) {
      Complain("Error: unable to update ", index.Text(), " IO=", added.CodeText());
    }
  }

  template <typename... Pieces>
  void Complain(const Pieces&... pieces) {
    context_.Logger.WriteLog(0, LogSet::Main, '?', Concat(pieces...));
  }

  ListContext context_;
  ListCache& cache_;
  Path path_;
  ListLayout layout_;
  bool indexed_;
  std::shared_ptr<const ListText> walked_;
  std::size_t next_ = 0;
};

// Some packages expect their columns in a directory's FILES.BBS too.
BbsPackage KindOfFilesBbs(BbsPackage package) {
  const bool own = package == BbsPackage::PCBoard || package == BbsPackage::SpitFire || package == BbsPackage::TBBS ||
                   package == BbsPackage::FramedList;
  return own ? package : BbsPackage::Plain;
}

}  // namespace

std::unique_ptr<AreaList> OpenNamedList(const ListContext& context, ListCache& cache) {
  if (context.Area.ListPath.empty()) return nullptr;
  const Path path = context.HostFile(context.Area.ListPath);
  const ListLayout layout(context.Package(), context.Station.Setup());
  const auto file =
      ResetFileEx(path, OpenMode::Read, HasOwnListLayout(context.Package()) ? IfMissing::Create : context.Missing);
  if (!file) return nullptr;
  const std::string heading = layout.Heading();
  // The heading goes only into a file of size 0, so opening the list again does not repeat it.
  if (!heading.empty() && file->Size() == 0 && !AppendToFile(path, heading)) return nullptr;
  return std::make_unique<TextList>(context, cache, path, layout, false);
}

std::unique_ptr<AreaList> OpenFilesBbs(const ListContext& context, ListCache& cache) {
  const Path path(Concat(context.AreaDir, kFilesBbs));
  if (!ResetFileEx(path, OpenMode::Read, context.Missing)) return nullptr;
  const ListLayout layout(KindOfFilesBbs(context.Package()), context.Station.Setup());
  const bool indexed = context.Package() == BbsPackage::ProBoard && !context.Area.Path.empty();
  return std::make_unique<TextList>(context, cache, path, layout, indexed);
}

}  // namespace gorvan
