#include "setup/links/connected_echoes.h"

#include <vector>

#include "config/keyed/gvn_fareas.h"
#include "setup/links/link_form.h"
#include "setup/links/list_screens.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr Key kEditKey = TypedKey('E');

class ConnectedEchoView : public MarkedList {
 public:
  ConnectedEchoView(SetupSession& session, TFAreasFile& file, const netaddress& address)
      : MarkedList(session.Kit, "Connected fileechos", 65),
        file_(file),
        address_(address),
        maxSystems_(session.Setup().MaxConnected == 0 ? ExportArray::kCapacity : session.Setup().MaxConnected) {
    ColumnHeader = "   " + PadRight("Fileecho", kTagWidth) + "Comment";
    KeyHint = "~ENTER~-edit ~Del~-disconnect";
    HandledKeys = {Key::Enter, kEditKey};
    for (const FileMGRidx& entry : file.Entries()) {
      const std::optional<FileMGRrec> echo = file.ReadRecord(entry.RecNo);
      if (!echo) continue;
      AddLine(PadRight(echo->Tag, kTagWidth) + PadRight(echo->Description, kCommentWidth));
      echoes_.push_back({entry.RecNo, FindExport(echo->Links, address).has_value()});
    }
  }

 private:
  static constexpr std::size_t kTagWidth = 20;
  static constexpr std::size_t kCommentWidth = 40;

  struct ListedEcho {
    RecordNumber RecNo;
    bool Connected;
  };

  bool IsMarked(int entry) const override { return echoes_[entry - 1].Connected; }

  ListAction HandleKey(Key key) override {
    ListedEcho& listed = echoes_[Current() - 1];
    const std::optional<FileMGRrec> stored = file_.ReadRecord(listed.RecNo);
    if (!stored) return ListAction::Stay;

    FileMGRrec echo = *stored;
    if (key == Key::Enter || key == kEditKey) RunOverList(*this, [&] { EditLink(echo.Links); });
    if (key == Key::Del) RemoveExport(echo.Links, address_);
    if (BytesOf(echo) != BytesOf(*stored) && Write(listed.RecNo, echo, *stored)) {
      listed.Connected = FindExport(echo.Links, address_).has_value();
    }
    return ListAction::Stay;
  }

  void EditLink(ExportArray& links) {
    const LinkFlags before = FindExport(links, address_).value_or(LinkFlags());
    SettingsForm form(Kit(), {15, 8, 67, 17}, "Edit", 16);
    form.SetHelpTopic(HelpTopic);
    const LinkFlagRows rows(form, LinkKind::FileEcho, before);
    form.Edit();

    if (rows.Flags() == before || SetExportFlags(links, address_, rows.Flags())) return;
    if (CountExports(links) >= maxSystems_) return WarnTooManySystems(Kit(), static_cast<int>(maxSystems_));
    if (!AddExport(links, address_, rows.Flags())) OkBox(Kit(), "A system address must be specified");
  }

  bool Write(RecordNumber number, const FileMGRrec& echo, const FileMGRrec& before) {
    const std::size_t position = file_.PositionOf(number).value_or(file_.Count());
    if (file_.Update(position, echo)) return true;
    // Part of the record may have been written. The failure is reported whether or not that can be taken back.
    (void)file_.Update(position, before);
    FileErrorBox(Kit(), "Unable to write", Path::Exact(TFAreasFile::DataName()), IoResult(IoResult::kWriteError));
    return false;
  }

  TFAreasFile& file_;
  netaddress address_;
  std::size_t maxSystems_;
  std::vector<ListedEcho> echoes_;
};

}  // namespace

void ShowConnectedEchoes(SetupSession& session, const netaddress& address, int helpTopic) {
  TFAreasFile file;
  const OpenFailure failure = file.Open(session.SystemDir()) ? OpenFailure::None : file.WhyNotOpen();
  if (failure == OpenFailure::InUse || failure == OpenFailure::DataUnreadable ||
      failure == OpenFailure::IndexUnreadable) {
    const std::string name = failure == OpenFailure::IndexUnreadable ? file.IndexName() : file.DataName();
    const IoResult reason(failure == OpenFailure::InUse ? IoResult::kInUse : IoResult::kAccessDenied);
    return FileErrorBox(session.Kit, "Unable to open", Path::Exact(name), reason);
  }
  ConnectedEchoView view(session, file, address);
  view.SetHelpTopic(helpTopic);
  view.Run(1);
}

}  // namespace gorvan
