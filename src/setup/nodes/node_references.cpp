#include "setup/nodes/node_references.h"

#include <functional>
#include <utility>

#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_groups.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_mareas.h"
#include "config/keyed/gvn_reports.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "ui/message_box.h"

namespace gorvan::nodes {
namespace {

// True when it has changed the list.
using ListChange = std::function<bool(ExportArray& links)>;

// Null for a record that is not in use.
ExportArray* LinksOf(FileMGRrec& echo) { return echo.Tag.empty() ? nullptr : &echo.Links; }
ExportArray* LinksOf(MagicFileMgrRec& magic) { return magic.Kind == MagicKind{} ? nullptr : &magic.Links; }
ExportArray* LinksOf(GroupMgrRec& report) { return &report.Links; }
ExportArray* LinksOf(GrpFileMgrRec& group) { return &group.Template.Links; }
ExportArray* LinksOf(EchoMGRrec& area) { return area.Tag.empty() ? nullptr : &area.Links; }

// The data files are walked without their indexes, which hold nothing of the lists.
class LinkWalk {
 public:
  LinkWalk(SetupSession& session, ListChange change) : session_(session), change_(std::move(change)) {}

  // Gives the number of lists that were changed.
  int Run() {
    Walk<TFAreasFile>();
    Walk<TMagicFile>();
    Walk<TReportFile>();
    Walk<TGroupFile>();
    Walk<TMAreasFile>();
    return changed_;
  }

 private:
  template <typename Keyed>
  void Walk() {
    const Path path = session_.SystemDir() + Keyed::DataName();
    if (!NameExists(path)) return;
    auto file = File::Open(path, OpenMode::Exclusive);
    IoResult result = file ? ChangeRecords<typename Keyed::Record>(*file) : file.Error();
    if (result) result = file->Close();
    if (!result) FileErrorBox(session_.Kit, "Unable to update", path, result);
  }

  template <typename Record>
  IoResult ChangeRecords(File& file) {
    constexpr auto kSize = static_cast<std::int64_t>(sizeof(Record));
    for (std::int64_t offset = 0, end = file.Size(); offset + kSize <= end; offset += kSize) {
      const std::optional<Record> before = file.ReadRecordAt<Record>(offset);
      if (!before) return IoResult(IoResult::kReadError);
      Record record = *before;
      if (ExportArray* links = LinksOf(record); links == nullptr || !change_(*links)) continue;
      if (const IoResult written = file.WriteRecordAt(offset, record); !written) {
        // Part of it may have been written. The failure is reported whether or not that can be taken back.
        (void)file.WriteRecordAt(offset, *before);
        return written;
      }
      ++changed_;
    }
    return {};
  }

  SetupSession& session_;
  ListChange change_;
  int changed_ = 0;
};

}  // namespace

void RemoveNodeInSetup(SetupSession& session, const netaddress& address) {
  if (!AskYesNo(session.Kit, "Delete node in rest of setup?")) return;
  const int places = LinkWalk(session, [&](ExportArray& links) { return RemoveExport(links, address); }).Run();
  OkBox(session.Kit, Concat("Removed node in ", places, " place(s)"));
}

void ReplaceNodeInSetup(SetupSession& session, const netaddress& oldAddress, const netaddress& newAddress) {
  if (!AskYesNo(session.Kit, "Replace node in rest of setup?")) return;
  const auto replace = [&](ExportArray& links) {
    return FindExport(links, newAddress) ? RemoveExport(links, oldAddress)
                                         : ChangeExportAddress(links, oldAddress, newAddress);
  };
  OkBox(session.Kit, Concat("Replaced node in ", LinkWalk(session, replace).Run(), " place(s)"));
}

}  // namespace gorvan::nodes
