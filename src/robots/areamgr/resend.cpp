// The %RESEND command.
#include <algorithm>

#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/tic/tic_record.h"
#include "robots/areamgr/commands.h"
#include "shared/files/directory.h"
#include "shared/files/file_crc.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan::areamgr {
namespace {

// A passthru echo, or one without a directory, has no files to look for. Otherwise the node needs
// either the right to connect or an existing link, so a system already linked is served even if it
// could not connect today.
bool MayResendFrom(const Session& session, const FileMGRrec& echo) {
  if (echo.Has(EchoOption::PassThru) || echo.DestDir.empty()) return false;
  return NodeMayConnect(session.Setup(), session.Node(), echo.Group) || FindExport(echo.Links, session.Node().Address);
}

// AllSystems counts each link that is sent files, BilledSystems only those whose node is found and
// billed. Any other kind of sharing gives zero, which ResendCost turns into one.
std::ptrdiff_t CountSharingSystems(Config& config, const FileMGRrec& echo) {
  const auto shares = [&](const ExportEntry& link) {
    if (!link.Has(LinkFlag::SendFiles)) return false;
    if (echo.CostShare != CostShareType::BilledSystems) return echo.CostShare == CostShareType::AllSystems;
    const StoredNode node = config.FindNode(link.Address);
    return node.NodeFound() && node.Billing == BillingType::Yes;
  };
  const std::span links = echo.Links.Used();
  return std::count_if(links.begin(), links.end(), shares);
}

double ResendCost(const Session& session, const FileMGRrec& echo, std::int64_t size) {
  const NodeMGRrec& node = session.Node();
  if (node.Billing != BillingType::Yes || !node.BillGroups.Has(echo.Group)) return 0;
  const std::ptrdiff_t sharing = CountSharingSystems(session.Services().Configuration, echo);
  // The floor of one avoids a division by zero and charges the full price when nobody shares. A
  // cost of 10 is 2.5 with four sharing, and stays 10 with none.
  return RoundedCost(EchoCost(echo, size) / static_cast<double>(std::max<std::ptrdiff_t>(sharing, 1)));
}

TICrec ResendTic(const Session& session, const FileMGRrec& echo, const DirEntry& file, std::string_view description) {
  TICrec tic;
  tic.File = file.Name;
  tic.Size = file.Size;
  tic.FileDate = file.Time;
  tic.Crc = HexLong(FileCrc32(file.Location, session.Services().Logs.GetClock()));
  tic.Origin = tic.From = session.Setup().MainAddress();
  tic.Desc = ShortDescOf(description);
  // The long description is filled only if shortening changed the text, so nothing is lost and
  // nothing is said twice.
  if (tic.Desc != description) tic.Ldesc = description;
  tic.Cost = ResendCost(session, echo, file.Size);
  return tic;
}

void ResendFile(Session& session, const FileMGRrec& echo, const DirEntry& file, std::string_view description) {
  const AreaMgrServices& services = session.Services();
  TICrec tic = ResendTic(session, echo, file, description);
  // Has to be read before forwarding, as the rise of this counter is what shows that the file
  // really went out.
  const int exportedBefore = services.Counters.FilesExported;
  // The link is made up for this one call, with the requester's address and only SendFiles, so the
  // echo's other links are not served.
  const bool written =
      services.Files.ForwardToLinks({{.Address = session.Node().Address, .Flags = {LinkFlag::SendFiles}}}, tic, echo,
                                    {.File = file.Location,
                                     .Template = echo.AnnounceTemplate.Str(),
                                     .SeenByAll = echo.Has(EchoOption::SeenByAllLinks)});
  // Its credit may have been charged.
  session.ReloadNode();

  // To the forwarder it is no failure that a system without credit gets nothing.
  const bool sent = written && services.Counters.FilesExported > exportedBefore;
  const std::string name = Concat(echo.Tag, ':', file.Name);
  if (!sent) return session.ReportFailure("Unable to resend " + name);
  session.WriteReplyLine("Resent    : " + name);
  session.LogLine("%RESEND " + name);
}

// False when there is no such file.
bool ResendMatchingFiles(Session& session, const ResendRequest& resend) {
  Config& config = session.Services().Configuration;
  const std::optional<StoredEcho> echo = config.FindFileArea(resend.Tag);
  // An unknown echo, a missing right and an unsuitable mask all give the same result, and the
  // requester reads "not found" for each.
  if (!echo || !MayResendFrom(session, *echo) || !IsPlainFileName(resend.FileMask)) return false;

  const std::string directory = config.HostDirectory(echo->DestDir);
  bool found = false;
  // A directory that cannot be listed counts as an empty one and so also ends as "not found".
  for (const DirEntry& file : ListDirectory(Path::Exact(directory), resend.FileMask).ValueOr({})) {
    const FileDescription description = session.Services().Lists.GetFileDescription(
        directory, file.Name, {.AlsoPlainList = echo->Has(EchoOption::UpdateFileBase)});
    // A file without a description is not sent and does not count as found.
    if (!description.Found) continue;
    // Set before the attempt, because ResendFile reports its own failure and a "not found" line on
    // top would be wrong.
    found = true;
    ResendFile(session, *echo, file, description.Text);
  }
  return found;
}

}  // namespace

void HandleResend(Session& session, std::span<const ResendRequest> resends) {
  if (!session.Permits(AreaMgrCommand::Resend, "%RESEND")) return;
  // Misses are kept back until all requests are done, so in the reply they follow the files that
  // were resent.
  std::vector<std::string> misses;
  for (const ResendRequest& resend : resends) {
    if (ResendMatchingFiles(session, resend)) continue;
    misses.push_back(Concat(resend.FileMask, " not found in fileecho ", resend.Tag));
  }
  for (const std::string& miss : misses) {
    session.WriteReplyLine(miss);
    session.LogLine("%RESEND " + miss);
  }
}

}  // namespace gorvan::areamgr
