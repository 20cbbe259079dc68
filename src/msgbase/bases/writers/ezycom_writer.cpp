/*
 * Stores message parts in EzyCom boards. Write gets the part's board from OpenBases, which may
 * hold it open for later parts, turns the part into a message, appends it and then updates the
 * base's count, export and fast records. A failure at any of these steps is logged and makes Write
 * false.
 */
#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/writers/open_bases.h"
#include "msgbase/bases/writers/writers.h"

namespace gorvan {
namespace {

TEzyComMessage EzyComMessageOf(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  TEzyComMessage message;
  message.FromName = hdr.FromName;
  message.ToName = hdr.ToName;
  message.Subject = hdr.Subject;
  // Each message is marked local and unsent, whatever flavours the part has; only Private follows
  // them.
  message.MsgAttr = {EzyAttr::Local, EzyAttr::UnsentEcho};
  message.MsgAttr.Set(EzyAttr::Private, hdr.Flavours.Has(FlavourType::Pvt));
  message.OrigAddr = hdr.Orig;
  message.DestAddr = hdr.Dest;
  message.PostDate = DateToDos(UnpackFileTime(part.Date));
  message.Text = part.Text();
  return message;
}

class EzyComWriter final : public MsgWriter {
 public:
  EzyComWriter(Config& config, Log& log, RunCounters& counters)
      : config_(config), log_(log), bases_(log, counters, '?', "Unable to update EzyCom message board : ") {}

  bool Write(const MsgPart& part) override {
    const std::string board = Concat(part.Header.Board);
    TEzyComBase* base = bases_.Open(board, config_.HostDirectory(config_.Setup().MsgBasePath), part.Header.Board,
                                    config_.FileAreas().Header().BbsType);
    if (base == nullptr) return bases_.Complain(board);

    TEzyComMessage message = EzyComMessageOf(part);
    // EzyComMessageOf sets no MsgNum, and the updates below need it, so the append comes first.
    if (const BaseResult appended = base->AppendMessage(message); !appended) return bases_.Complain(board, appended);
    // The BBS counts, exports and finds the message by these; one that misses it is not stored, but the others are
    // still brought up to date.
    bool shared = true;
    // The braced list is built in full before the loop begins, so all three updates run even when
    // the first fails.
    for (const auto& failure : {base->UpdateMsgCount(message.MsgNum), base->UpdateMsgExport(true),
                                base->UpdateMsgFast(message.ToName, message.MsgNum)}) {
      if (failure) {
        log_.WriteLog(0, LogSet::Main, '?', *failure);
        shared = false;
      }
    }
    return shared || bases_.Complain(board);
  }

  bool Close() override { return bases_.Close(); }

 private:
  Config& config_;
  Log& log_;
  OpenBases<TEzyComBase> bases_;
};

}  // namespace

std::unique_ptr<MsgWriter> MakeEzyComWriter(Config& config, Log& log, RunCounters& counters) {
  return std::make_unique<EzyComWriter>(config, log, counters);
}

}  // namespace gorvan
