/*
 * Turns the queued requests into posted replies and empties the queue. Requests that cannot be
 * answered are taken out first, the terms of the others are parsed, one search finds the files for
 * all of them, and each request with hits gets a reply written from a template. The order matters,
 * since the search needs the chains and the reply needs the hits. Replies are composed one at a
 * time, because they share one template engine.
 */
#include "robots/filefind/replies.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "config/config.h"
#include "msgbase/poster.h"
#include "reports/msg_routing.h"
#include "reports/templates/template_engine.h"
#include "reports/templates/template_writer.h"
#include "robots/filefind/file_base_search.h"
#include "robots/filefind/search_terms.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr std::int32_t kFileFindLogLevel = 512;
constexpr std::string_view kDefaultTemplate = "FILEFIND";
constexpr std::size_t kMaxEchoDesc = 50;

// Where the reply goes, as the area names it.
struct ReplyTarget {
  PacketRecord Header;
  // Starts out as the type of Area, but becomes Null when the template asks for no message. Area
  // keeps its own type, so the two can differ.
  MsgBaseType Base = MsgBaseType::Netmail;
  MsgAreaRec Area;
};

// Whether the area gives what a reply into its reply base needs.
bool IsComplete(const MsgAreaRec& area) {
  // Numbered bases need a board, packets a tag and the others a path. A Jam reply area without a
  // path is therefore incomplete, and the reply goes to the area that was scanned.
  switch (area.BaseType) {
    case MsgBaseType::Hudson:
    case MsgBaseType::EzyCom:
    case MsgBaseType::GoldBase:
    case MsgBaseType::WildCat:
      return area.Board != 0;
    case MsgBaseType::Pkt:
      return !area.BaseName.empty();
    case MsgBaseType::Msg:
    case MsgBaseType::Squish:
    case MsgBaseType::Jam:
    case MsgBaseType::PCBoard:
    case MsgBaseType::Internet:
      return !area.BasePath.empty();
    case MsgBaseType::Null:
    case MsgBaseType::Netmail:
      return true;
  }
  return false;
}

std::string TargetText(const ReplyTarget& target) {
  const MsgAreaRec& area = target.Area;
  // Goes by the target's base and not by the area's type, so that a reply suppressed by its
  // template is logged as having no output.
  switch (target.Base) {
    case MsgBaseType::Hudson:
      return Concat(" HMB board  : ", area.Board.Value());
    case MsgBaseType::Pkt:
      return Concat(" EchoTag : ", area.BaseName);
    case MsgBaseType::Msg:
      return Concat(" *.MSG path : ", area.BasePath);
    case MsgBaseType::EzyCom:
      return Concat(" EzyCom board : ", area.Board.Value());
    case MsgBaseType::Squish:
      return Concat(" Squish base : ", area.BasePath, ".SQD");
    case MsgBaseType::Jam:
      return Concat(" JAM base : ", area.BasePath);
    case MsgBaseType::PCBoard:
      return Concat(" PCBoard base : ", area.BasePath);
    case MsgBaseType::GoldBase:
      return Concat(" GoldBase board : ", area.Board.Value());
    case MsgBaseType::WildCat:
      return {};
    case MsgBaseType::Internet:
      return Concat(" Internet : ", target.Header.EMail);
    case MsgBaseType::Null:
      return " <no message output>";
    case MsgBaseType::Netmail:
      return " Netmail folder";
  }
  return {};
}

// Refers to the caller's areas and services instead of copying them, so it must not outlive
// either.
class Replier {
 public:
  Replier(const FileFindAreas& areas, const ReplyServices& services)
      : areas_(areas),
        services_(services),
        config_(services.Station),
        log_(services.Logger),
        engine_(config_, log_.GetClock()) {}

  // False when the reply could not be stored, so that the request must wait for the next run. A template that cannot
  // be used is the operator's to mend.
  bool ComposeFileFindReply(const FileFindReqObj& request) {
    const AreaMGRRec& area = areas_.Area(request.Area);
    ReplyTarget target = PrepareReplyHeader(request, area);
    std::optional<MessageText> text = WriteReplyText(request, area, target);
    // True lets the caller mark the request, so it is not tried again with the same unusable
    // template.
    if (!text) return true;
    // Asked only after the text has been written, because it is the template that decides this.
    // The log text follows, so that it names the final target.
    if (engine_.NoMsgOutput()) target.Base = MsgBaseType::Null;
    const std::string logText = Concat("FileFind reply for ", target.Header.ToName, TargetText(target));
    // A text that asks for no message is done with, but no reply was posted.
    if (target.Base == MsgBaseType::Null) {
      log_.WriteLog(kFileFindLogLevel, LogSet::Main, '$', logText);
      return true;
    }
    const PostOptions options{
        .Echo = target.Base != MsgBaseType::Netmail, .Base = target.Base, .Tear = true, .Origin = area.Origin};
    if (!services_.Posting.PostMessage(target.Header, *text, options)) {
      log_.WriteLog(kFileFindLogLevel, LogSet::Main, '?', "Unable to create " + logText);
      return false;
    }
    // Counts only replies that were really posted, not those without output.
    ++services_.Counters.FileFindReplies;
    log_.WriteLog(kFileFindLogLevel, LogSet::Main, '$', logText);
    return true;
  }

 private:
  ReplyTarget PrepareReplyHeader(const FileFindReqObj& request, const AreaMGRRec& area) {
    const netaddress& own = config_.Setup().Aka(area.AkaIndex);
    // The reply is then addressed to the area's own address instead of the sender's. With own
    // address 2:280/1 and a request from 2:5/3, it goes to 2:280/1 in this case and to 2:5/3 in
    // every other.
    const bool toOwnPacket = area.ReplyType == MsgBaseType::Pkt && !area.ReplyPath.empty();
    const netaddress& destination = toOwnPacket ? own : request.Origin;
    const std::string fromName = Concat(ProgramName, ProgramNameSuffix, ' ', AddressToStr(own));
    ReplyTarget target{.Header = InitPacketRecord(own, destination, request.Subject, request.FromName, fromName)};
    // The areas are not mixed: if the reply area lacks what its type needs, the scan area is used
    // whole, with its type.
    target.Area = IsComplete(area.ReplyArea()) ? area.ReplyArea() : area.ScanArea();
    target.Base = target.Area.BaseType;
    RouteToArea(target.Header, target.Area, config_);
    // Assigned after RouteToArea, so these two replace any flavours the header had until then.
    target.Header.Flavours = FlavourTypeSet{FlavourType::Pvt, FlavourType::Lcl};
    target.Header.ReplyId = request.MsgId;
    if (target.Base == MsgBaseType::Netmail) {
      // Builds on the flavours set above, so it has to come after them.
      target.Header.Flavours = services_.Posting.WithDefaultNetmailFlavours(target.Header.Flavours);
      // A destination that is not a configured node is no error; the header then stays as it is.
      if (const StoredNode node = config_.FindNode(destination); node.NodeFound()) RouteToNode(target.Header, node);
    }
    return target;
  }

  std::optional<MessageText> WriteReplyText(const FileFindReqObj& request, const AreaMGRRec& area,
                                            const ReplyTarget& target) {
    const std::string name = area.ReplyTemplate.empty() ? std::string(kDefaultTemplate) : area.ReplyTemplate.Str();
    const PacketRecord& hdr = target.Header;
    const TemplateHeader shown{area.AkaIndex, hdr.Dest, hdr.ToName.Str(), hdr.FromName.Str(), hdr.Subject.Str()};
    if (const TemplateResult result = engine_.OpenTemplate(name, shown); result != TemplateResult::Opened) {
      log_.WriteLog(kFileFindLogLevel, LogSet::Main, '!', Concat(TemplateErrorText(result), ": ", name));
      return std::nullopt;
    }
    MessageText text = services_.Posting.OpenMsgText();
    WriteHitBlocks(text, request, area);
    // The template must stay open until the blocks are written, since the writer draws the text
    // from the engine. When opening failed, this point is not reached.
    engine_.CloseTemplate();
    return text;
  }

  // An area block for each BBS file area among the hits, with a file block for each hit; a file block of its own
  // for each hit.
  void WriteHitBlocks(MessageText& text, const FileFindReqObj& request, const AreaMGRRec& area) {
    TemplateWriter writer(engine_, text);
    // Each turn writes the text up to the next block, and the loop ends when no block is left. A
    // block of another kind ends the reply at that point.
    while (const std::optional<BlockKind> block = writer.WriteUntilBlock()) {
      if (block != BlockKind::Area && block != BlockKind::File) return;
      // The hits are kept in order of area number, so those of one area are neighbours and can
      // share an area block. The size counts the hits kept, which can be fewer than HitCount.
      writer.WriteFiles(request.Hits.size(), [&](std::size_t index) { LoadHitForTemplate(request.Hits[index], area); });
    }
  }

  void LoadHitForTemplate(const FileFindHitRec& hit, const AreaMGRRec& area) {
    engine_.SetTemplateVar("AREANR", IntStr(hit.AreaNumber));
    ToBeRepRec& file = engine_.Context().CurrentFile;
    file.FileName = hit.Name;
    file.FileSize =
        static_cast<std::int32_t>(std::min<std::int64_t>(hit.Size, std::numeric_limits<std::int32_t>::max()));
    file.FileDate = static_cast<std::int32_t>(hit.Date);
    file.FileDesc = hit.Description;
    // This is the name of the BBS file area, while the description below is the name of the
    // FileFind area that the request came through.
    file.FileEcho = hit.AreaName;
    file.EchoDesc = area.Name.View().substr(0, kMaxEchoDesc);
  }

  const FileFindAreas& areas_;
  const ReplyServices& services_;
  Config& config_;
  Log& log_;
  TemplateEngine engine_;
};

void MarkAnswered(const FileFindReqObj& request) {
  // Calling an empty std::function would throw. The result can be dropped, because the marking
  // function logs its own failure.
  if (request.MarkAnswered) std::ignore = request.MarkAnswered();
}

}  // namespace

void ProcessFileFindRequests(std::vector<FileFindReqObj>& queue, const FileFindAreas& areas,
                             const ReplyServices& services) {
  std::erase_if(queue, [&](const FileFindReqObj& request) {
    // Without a known area there is nothing to say where a reply goes, so the request is dropped
    // unmarked and without a log line.
    if (!areas.Has(request.Area)) return true;
    // Only a netmail reply needs the sender's address. Replies of another type go to an area, so
    // they are written even when the zone is 0.
    if (areas.Area(request.Area).ReplyType != MsgBaseType::Netmail || request.Origin.Zone != 0) return false;
    services.Logger.WriteLog(kFileFindLogLevel, LogSet::Main, '!',
                             Concat("Ignoring FileFind request from ", request.FromName, "; unknown origin address"));
    // Marked although it gets no reply, so that the next run does not find it again.
    MarkAnswered(request);
    return true;
  });
  if (!queue.empty()) {
    services.Logger.ShowProgress("Scanning FILE BASE  ");
    // Every request is parsed before the search starts, because one walk through the lists serves
    // them all.
    for (FileFindReqObj& request : queue) ParseFileFindRequest(request, services.Station.Setup().FileFindIgnoreExt);
    SearchFileBases(queue, areas, services.Station, services.Registry, services.Lists, services.Logger);
    Replier replier(areas, services);
    // One whose reply cannot be stored stays unmarked, for the next run.
    for (const FileFindReqObj& request : queue) {
      // No hits means no reply, yet the request is marked as done. With 3 hits it is marked only
      // if the reply returns true, so a failed post leaves it open.
      if (request.HitCount == 0 || replier.ComposeFileFindReply(request)) MarkAnswered(request);
    }
  }
  // Also removes the requests left unmarked; they return only when a later run reads their
  // messages again.
  queue.clear();
}

}  // namespace gorvan
