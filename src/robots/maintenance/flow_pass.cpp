/*
 * Walks the outbound directories and reads their flow files, so that files still waiting for the
 * mailer are marked as in use, or are handed on at once when their system is served another way.
 * ScanFlowFiles makes one FlowPass, which visits the root, its zone directories and the point
 * directories in them. Held netmail packets are moved in the same pass, after the flow files of
 * their directory. Whatever is in use and had to be left is remembered in holder_; since marks may
 * then be missing, ScanFlowFiles has all files kept.
 */
#include <algorithm>

#include "config/config.h"
#include "robots/maintenance/lock_wait.h"
#include "robots/maintenance/upkeep.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The masks below let any first letter through; HandleFlowFile passes over files whose letter is
// not one of these.
constexpr std::string_view kFlavourLetters = "CHFDI";

// A Normal flow file is read where it is, while the lines of a Pending one are also merged into
// the system's flow file.
enum class FlowKind { Normal, Pending };

// The first character of the extension, in upper case.
char FlavourLetterOf(const DirEntry& file) {
  // The extension includes its dot, so "00010002.clo" gives 'C'. Without a letter the result is
  // '\0', which is no flavour.
  const std::string extension = SplitFileName(file.Name).Extension;
  return extension.size() > 1 ? UpCase(extension[1]) : '\0';
}

// A file of the outbound, and the way that its system is served.
struct WaitingFile {
  Path Location;
  StoredNode Node;
  Diversion Way;
};

class FlowPass {
 public:
  explicit FlowPass(const Upkeep& upkeep) : upkeep_(upkeep), setup_(upkeep.Configuration.Setup()) {}

  // What was in use, so that there may be waiting files without a mark; empty when nothing was.
  std::string ScanOutbound() {
    const std::string& root = upkeep_.Mailer.Directory();
    ScanOutboundDirectory(Path::Exact(root));

    // Without its last character, the slash, "/mail/out/" splits into the parent "/mail/" and the
    // name "out".
    const Path rootItself = Path::Exact(root.substr(0, root.size() - 1));
    for (const DirEntry& sibling : List(Path::Exact(rootItself.Directory()))) {
      // The root has been scanned above and must not be handled twice.
      if (!sibling.IsDirectory() || sibling.Location == rootItself) continue;
      if (IsZoneDirectory(sibling.Name, rootItself.Name())) ScanOutboundDirectory(sibling.Location);
    }
    return holder_;
  }

 private:
  bool IsZoneDirectory(std::string_view name, std::string_view rootName) const {
    // For the root "out", both "OUT" and "out.002" belong to the outbound. Other directories do so
    // only through a zone domain, and the slash before the name keeps "net" from matching
    // "/mynet/".
    if (EqualsNoCase(name, rootName) || EqualsNoCase(SplitFileName(name).Name, rootName)) return true;
    return std::any_of(setup_.ZoneDomains.begin(), setup_.ZoneDomains.end(), [&](const ZoneDomainRec& domain) {
      return domain.Zone != 0 && !domain.Domain.empty() &&
             EndsWithNoCase(upkeep_.Mailer.Names().ZoneDirectory(domain.Zone), Concat('/', name, '/'));
    });
  }

  std::vector<DirEntry> List(const Path& directory) {
    Result<std::vector<DirEntry>> entries = ListDirectory(directory, "*", Entries::Everything);
    // The scan goes on with an empty list, but no listed file is deleted afterwards.
    if (!entries) upkeep_.Files.NoteUnreadable(directory.Text());
    return std::move(entries).ValueOr({});
  }

  void ScanOutboundDirectory(const Path& directory) {
    const std::vector<DirEntry> entries = List(directory);
    // A busy directory keeps its point directories from being scanned too, whereas a busy point
    // directory stops only itself.
    if (!HandleFiles(entries)) return;
    for (const DirEntry& entry : entries) {
      if (entry.IsDirectory() && MatchSearchMask("*.PNT", entry.Name)) HandleFiles(List(entry.Location));
    }
  }

  // False for a directory in which the mailer is at work.
  bool HandleFiles(const std::vector<DirEntry>& entries) {
    const auto forEach = [&](std::string_view mask, auto handle) {
      for (const DirEntry& entry : entries) {
        if (entry.IsRegularFile() && MatchSearchMask(mask, entry.Name)) handle(entry);
      }
    };
    // A flag that an ended run of ours left would keep the mailer away as well, and is taken over.
    const auto isBusy = [&](const DirEntry& entry) {
      return MatchSearchMask("*.BSY", entry.Name) && !upkeep_.Mailer.OwnFlags().TakeOver(entry.Location);
    };
    if (const auto flag = std::find_if(entries.begin(), entries.end(), isBusy); flag != entries.end()) {
      NoteHeldBy(flag->Location);
      return false;
    }
    forEach("*.?LO", [&](const DirEntry& file) { HandleFlowFile(file, FlowKind::Normal); });
    forEach("*.?GV", [&](const DirEntry& file) { HandleFlowFile(file, FlowKind::Pending); });
    if (!setup_.FlowExtension.empty()) {
      forEach(Concat("*.", setup_.FlowExtension), [&](const DirEntry& file) {
        // With a FlowExtension such as "CUT" the mask also finds packets; they are left for
        // MoveHeldNetmail and not read as lists of files.
        if (!MatchSearchMask("*.?UT", file.Name)) HandleFlowFile(file, FlowKind::Normal);
      });
    }
    forEach("*.?UT", [&](const DirEntry& packet) { MoveHeldNetmail(packet); });
    return true;
  }

  WaitingFile Identify(const DirEntry& file) const {
    // A name that gives no address leaves the node not found, so no diversion applies and the file
    // stays with the mailer.
    const auto address = upkeep_.Mailer.Names().AddressFromOutboundPath(file.Location.Directory(), file.Name);
    const StoredNode node = address ? upkeep_.Configuration.FindNode(*address) : StoredNode();
    const char letter = FlavourLetterOf(file);
    return {file.Location, node, DiversionFor(setup_, node, {.Crash = letter == 'C', .Hold = letter == 'H'})};
  }

  // Nothing when the system's files may not be changed now.
  std::optional<BusyFlag> TakeBusyFlag(const Path& file) {
    // A flag that could not be set for a reason other than being busy also gives nothing, but
    // names no holder.
    BusyFlag flag(SystemFiles::Beside(file).BusyFlag(), upkeep_.Mailer.OwnFlags());
    if (flag.IsHeld()) return flag;
    if (flag.IsBusy()) NoteHeldBy(SystemFiles::Beside(file).BusyFlag());
    return std::nullopt;
  }

  void HandleFlowFile(const DirEntry& file, FlowKind kind) {
    const char letter = FlavourLetterOf(file);
    if (!Contains(kFlavourLetters, letter)) return;
    const WaitingFile flow = Identify(file);
    // Marking only reads, so the busy flag is taken just where the flow file may be changed. It is
    // taken before the lines are read and kept to the end of the method, so that the mailer cannot
    // alter them in between.
    const bool changes = flow.Way.Applies() || kind == FlowKind::Pending;
    const std::optional<BusyFlag> flag = changes ? TakeBusyFlag(file.Location) : std::nullopt;

    const Result<std::vector<FlowLine>> lines = OpenWhenFree(file.Location, upkeep_.Logs, ReadFlowFile);
    if (!lines) {
      // A flow file that has vanished names nothing to keep. Any other failure hides which files
      // still wait, so it counts as in use.
      if (!lines.Error().IsMissing()) NoteHolder(Concat(file.Location.Text(), ": ", lines.Error().Reason()));
      return;
    }
    if (flag && flow.Way.Applies()) return DivertLines(flow, *lines);
    // Reached as well when the flag was refused: the lines are still marked, and the file is left
    // unchanged.
    Mark(*lines);
    if (!flag) return;
    const Path flowFile = SystemFiles::Beside(file.Location).FlowFile(letter);
    const Result<std::size_t> moved = MergePendingFlowFile(file.Location, flowFile);
    // The count is used only after CheckChange has confirmed success. Nothing moved gives no log
    // line.
    if (!CheckChange(file.Location, moved ? IoResult() : moved.Error()) || *moved == 0) return;
    upkeep_.Logs.WriteLog(0, LogSet::Main, '$', MovedPendingText(file.Location, flowFile, *moved));
  }

  void Mark(const std::vector<FlowLine>& lines) {
    for (const FlowLine& line : lines) {
      // Files of lines already done get no mark, so the clean-up may delete them.
      if (!line.Done) upkeep_.Files.MarkIfOutgoing(line.File);
    }
  }

  void DivertLines(const WaitingFile& flow, const std::vector<FlowLine>& lines) {
    std::vector<FlowLine> failed;
    for (const FlowLine& line : lines) {
      if (line.Done || DivertLine(flow, line)) continue;
      failed.push_back(line);
      upkeep_.Files.MarkOutboundFileUsed(line.File);
    }
    // When every line failed, the file already says what it should. With three lines, one done and
    // two failed, 2 differs from 3 and the file is rewritten with the two.
    if (!failed.empty() && failed.size() == lines.size()) return;
    // If rewriting fails, the old lines stay in the flow file, so all that are not done are marked
    // and the mailer still finds their files.
    if (!CheckChange(flow.Location, RewriteFlowFile(flow.Location, failed))) Mark(lines);
  }

  bool DivertLine(const WaitingFile& flow, const FlowLine& line) {
    upkeep_.LogProgress(
        Concat(flow.Way.Holding ? "Moving files to holding directory for " : "Re-routing files via internet for ",
               AddressToStr(flow.Node.Address)));
    const Attachment file{upkeep_.Places.Locate(line.File), line.Then};
    // From where the mailer runs, a relative path may well lead to a file.
    if (!file.File.Text().starts_with('/') && !NameExists(file.File)) return false;
    return upkeep_.Detour.HandleAttachedFile(flow.Node, flow.Way, file);
  }

  void MoveHeldNetmail(const DirEntry& file) {
    const WaitingFile packet = Identify(file);
    if (!packet.Way.Applies()) return;
    const std::optional<BusyFlag> flag = TakeBusyFlag(file.Location);
    // The listing is older than the flag, so the mailer may have sent the packet in the meantime.
    if (!flag || IsGone(file.Location)) return;
    upkeep_.LogProgress(Concat(
        packet.Way.Holding ? "Moving netmails to holding directory for " : "Re-routing netmails via internet for ",
        AddressToStr(packet.Node.Address)));
    upkeep_.Detour.HandlePacket(packet.Node, packet.Way, file.Location);
  }

  bool CheckChange(const Path& flowFile, const IoResult& result) const {
    if (result) return true;
    upkeep_.Logs.WriteLog(0, LogSet::Main, '?',
                          Concat("Unable to update ", flowFile.Text(), "; IO error ", result.CodeText()));
    return false;
  }

  void NoteHolder(std::string holder) {
    // Only the first holder is kept for the message; one is enough to stop the deletion.
    if (holder_.empty()) holder_ = std::move(holder);
  }

  void NoteHeldBy(const Path& flag) {
    const auto address = upkeep_.Mailer.Names().AddressFromOutboundPath(flag.Directory(), flag.Name());
    NoteHolder(Concat(address ? AddressToStr(*address) : "a system", " is held by ", flag.Text()));
  }

  const Upkeep& upkeep_;
  const GORVANcfg& setup_;
  // The first thing in use that the pass had to leave.
  std::string holder_;
};

}  // namespace

void ScanFlowFiles(const Upkeep& upkeep) {
  upkeep.Logs.Show("Scanning ?lo files");
  const std::string holder = FlowPass(upkeep).ScanOutbound();
  if (holder.empty()) return;
  upkeep.Logs.WriteLog(0, LogSet::Main, '!', Concat("System is busy, .?LO files will not be scanned: ", holder));
  upkeep.Files.KeepEverything();
}

}  // namespace gorvan
