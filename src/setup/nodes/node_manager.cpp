#include "setup/nodes/node_manager.h"

#include <cstddef>

#include "config/keyed/gvn_nodes.h"
#include "setup/links/connected_echoes.h"
#include "setup/nodes/node_defaults.h"
#include "setup/nodes/node_form.h"
#include "setup/nodes/node_global_edit.h"
#include "setup/nodes/node_references.h"
#include "setup/nodes/node_settings.h"

namespace gorvan {
namespace {

constexpr std::size_t kMostNodes = 2048;
constexpr RecordSlice kAddress{SortType::Aka, offsetof(NodeMGRrec, Address), sizeof(NodeMGRrec::Address)};
constexpr RecordSlice kSysOp{SortType::Str, offsetof(NodeMGRrec, SysOp), sizeof(NodeMGRrec::SysOp)};

class NodeManager : public ManagerOBJ {
 public:
  NodeManager(SetupSession& session, std::string_view preset)
      : ManagerOBJ(session.Kit, session.SystemDir(), NodeTraits::kBaseName, sizeof(NodeMGRrec), {10, 2, 70, 24},
                   "Node manager"),
        session_(session),
        globalNodeEdit_(session) {
    MaxRecords = kMostNodes;
    HelpTopic = ManagerHelpTopic = nodes::kHelpTopic;
    AddKeySegment(kAddress, "address");
    AddColumn({kAddress, 20, "System"});
    AddColumn({kSysOp, 35, "SysOp name"});
    nodes::AddNodeFields(*this, session);
    SetDefaultRecord(BytesOf(nodes::BuildDefaultNode(session.Setup(), preset)));
    AddFunctionKeys();
    AddRecordHooks();
  }

 private:
  void AddFunctionKeys() {
    SetKeyHelp("~F2~-global edit ~F3~-defaults");
    SetGlobalHooks(
        OnRecord<NodeMGRrec>([this](NodeMGRrec& node) { return globalNodeEdit_.ApplyGlobalEdit(node); }),
        [this] { return globalNodeEdit_.GlobalEditDialog(); }, [this] { globalNodeEdit_.ReportGlobalEdit(); });
    SetDefaultEdit(OnRecord<NodeMGRrec>([this](NodeMGRrec& defaultNode) {
      nodes::EditNodeDefaults(session_);
      defaultNode = nodes::BuildDefaultNode(session_.Setup());
    }));

    const auto showEchoes = [this](int, int, Colour) {
      ShowConnectedEchoes(session_, RecordFrom<NodeMGRrec>(HandlerData()).Address, nodes::kHelpTopic);
    };
    for (const bool inView : {false, true}) {
      ManagerOBJ::AddKey({.Trigger = Key::F7, .Handler = showEchoes, .InRecordView = inView});
    }
  }

  void AddRecordHooks() {
    SetCheckFields(OnRecord<NodeMGRrec>([this](NodeMGRrec& node) { return nodes::CheckNodeFields(Kit(), node); }));
    InitRecord = OnRecord<NodeMGRrec>([this](NodeMGRrec& node, EditKind kind) { RememberNodeAddress(node, kind); });
    // Only once the node has its new address on disk may its links follow.
    AfterSave = OnRecord<NodeMGRrec>([this](NodeMGRrec& node) {
      if (oldAddress_.Zone != 0 && oldAddress_ != node.Address) {
        nodes::ReplaceNodeInSetup(session_, oldAddress_, node.Address);
      }
    });
    CanDelete = OnRecord<NodeMGRrec>([this](NodeMGRrec& node) {
      nodes::RemoveNodeInSetup(session_, node.Address);
      return true;
    });
  }

  void RememberNodeAddress(const NodeMGRrec& node, EditKind kind) {
    oldAddress_ = kind == EditKind::Existing ? node.Address : netaddress{};
  }

  SetupSession& session_;
  nodes::GlobalNodeEdit globalNodeEdit_;
  // Of the node in the form; none for a new one.
  netaddress oldAddress_;
};

}  // namespace

void EditNodeManager(SetupSession& session, NodeManagerStart start, std::string_view preset) {
  const auto offsets = session.Kit.SetScreenOffsets(kCentredLayout);
  session.Kit.SetDataExtensions("GVN", "IDX");
  session.Configuration.CloseTables();
  session.Nodes.FreeNodePickList();

  NodeManager manager(session, preset);
  manager.StartMode = start == NodeManagerStart::AddOne ? ManagerStart::AddOne : ManagerStart::View;
  manager.Run();
}

}  // namespace gorvan
