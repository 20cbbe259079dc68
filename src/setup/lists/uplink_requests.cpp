#include "setup/lists/uplink_requests.h"

#include <vector>

#include "config/databases/dbase.h"
#include "shared/text/concat.h"
#include "ui/lists/list_view.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

std::string LineOf(const UplinkDbaseRec& request, DateType dateStyle) {
  const auto column = [](std::string_view text) { return PadRight(WithoutColours(text), 20); };
  return Concat(request.IsMsgArea ? "Conf  " : "File  ", column(request.Tag), column(AddressToStr(request.Requester)),
                column(AddressToStr(request.Uplink)), FormatPackedDateStyle(dateStyle, request.Time));
}

bool IsSameRequest(const UplinkDbaseRec& a, const UplinkDbaseRec& b) {
  return a.Tag == b.Tag && a.Requester == b.Requester && a.Uplink == b.Uplink && a.IsMsgArea == b.IsMsgArea;
}

class UplinkRequestView : public ViewMgrOBJ {
 public:
  explicit UplinkRequestView(SetupSession& session)
      : ViewMgrOBJ(session.Kit, "Uplink requests", 14), dbase_(session.SystemDir()) {
    ColumnHeader = " Type  Fileecho            Requested by        Requested from      Date";
    KeyHint = "~Del~ete";
    HandledKeys = {Key::Space, Key::Enter};
    HideNumbers = true;
    for (auto request = dbase_.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext()) {
      requests_.push_back(*request);
      AddLine(LineOf(*request, session.Setup().DateFormat));
    }
  }

 private:
  bool HasEntries() const override { return true; }

  ListAction HandleKey(Key key) override {
    if (key != Key::Del || requests_.empty()) return ListAction::Stay;
    const auto listed = requests_.begin() + Current() - 1;
    if (Delete(*listed)) {
      requests_.erase(listed);
      DeleteLine();
    } else {
      ErrorBox(Kit(), "Unable to delete the request from GORVAN.DAT");
    }
    return ListAction::Stay;
  }

  // Not by its place in the file, which a processing run may have changed since the list was made.
  bool Delete(const UplinkDbaseRec& listed) const {
    for (auto request = dbase_.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext()) {
      if (IsSameRequest(*request, listed)) return static_cast<bool>(request.DbaseDeleteCurrent());
    }
    return true;
  }

  Dbase dbase_;
  std::vector<UplinkDbaseRec> requests_;
};

}  // namespace

void ShowUplinkRequests(SetupSession& session) { UplinkRequestView(session).Run(1); }

}  // namespace gorvan
