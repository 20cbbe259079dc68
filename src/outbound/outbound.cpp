#include "outbound/outbound.h"

#include <algorithm>
#include <set>

#include "config/config.h"
#include "outbound/mailers/dbridge_queue.h"
#include "outbound/mailers/file_box.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The flow files of a point system are those of its point, whether or not its addresses say so.
std::set<netaddress> OwnFlowAddresses(const GORVANcfg& setup) {
  std::set<netaddress> own;
  for (netaddress address : setup.Addresses) {
    if (address.Point == 0) address.Point = setup.PointNumber;
    if (address.Zone != 0) own.insert(address);
  }
  return own;
}

// The packet that a line names, when the line has no mark but ours and the packet lies where outgoing mail does.
std::optional<Path> MailOnLine(const FlowLine& line, std::string_view flowDirectory, std::string_view mailDirectory) {
  if (line.Text != line.File && !line.Text.starts_with('#') && !line.Text.starts_with('^')) return std::nullopt;
  const std::string directory = SplitFileName(line.File).Directory;
  if (directory.empty()) return Path(Concat(flowDirectory, line.File));
  if (directory == flowDirectory || directory == mailDirectory) return Path(line.File);
  return std::nullopt;
}

}  // namespace

Outbound::Outbound(const Config& config, Log& log)
    : config_(config),
      log_(log),
      runFlags_(log),
      directory_(config.HostDirectory(config.Setup().MailerQueuePath)),
      names_(config.Setup(), directory_) {}

bool UsesFlowFiles(MailerModeType mode) {
  return mode == MailerModeType::BinkleyMode || mode == MailerModeType::PortalOfPower ||
         mode == MailerModeType::McMailMode;
}

bool Outbound::UsesFlowFiles() const { return gorvan::UsesFlowFiles(config_.Setup().MailerMode); }

std::optional<FlowClaim> Outbound::Claim(const netaddress& address) {
  if (directory_.empty()) return std::nullopt;
  return FlowClaim::Take(names_, address, settled_, runFlags_, log_);
}

std::optional<std::string> Outbound::FlowFileAttach(const netaddress& address, std::span<const Attachment> files,
                                                    FlavourTypeSet flavours) {
  const std::pair flowFile(address.SortKey(), FlavourLetter(flavours));
  if (const auto held = gathered_.find(flowFile); held != gathered_.end()) {
    held->second.Files.insert(held->second.Files.end(), files.begin(), files.end());
    return held->second.FlowName;
  }
  std::optional<std::string> name = AttachNow(address, files, flavours);
  if (name && gathering_) gathered_[flowFile] = {address, flavours, *name, {}};
  return name;
}

std::optional<std::string> Outbound::AttachNow(const netaddress& address, std::span<const Attachment> files,
                                               FlavourTypeSet flavours) {
  const std::optional<FlowClaim> claim = Claim(address);
  return claim ? claim->Attach(files, flavours) : std::nullopt;
}

bool Outbound::WriteGathered() {
  bool written = true;
  for (const auto& [flowFile, held] : std::exchange(gathered_, {})) written = WriteHeld(held) && written;
  allWritten_ = allWritten_ && written;
  return written;
}

bool Outbound::WriteGathered(const netaddress& address) {
  bool written = true;
  for (auto held = gathered_.begin(); held != gathered_.end();) {
    if (held->second.Address != address) {
      ++held;
      continue;
    }
    written = WriteHeld(held->second) && written;
    held = gathered_.erase(held);
  }
  allWritten_ = allWritten_ && written;
  return written;
}

bool Outbound::IsHolding(const netaddress& address) const {
  return std::any_of(gathered_.begin(), gathered_.end(),
                     [&](const auto& each) { return each.second.Address == address && !each.second.Files.empty(); });
}

// The log has named the flow file that took the first lines; the mailer may have taken the system since.
bool Outbound::WriteHeld(const Gathered& held) {
  if (held.Files.empty()) return true;
  if (const std::optional<std::string> into = AttachNow(held.Address, held.Files, held.Flavours)) {
    if (*into != held.FlowName) {
      log_.WriteLog(
          0, LogSet::Main, '$',
          Concat("Msg  Updating ", SystemFiles::IsPendingFlowName(*into) ? "pending flo file " : "flo file ", *into,
                 " for ", AddressToStr(held.Address), " with the lines said to go into ", held.FlowName));
    }
    return true;
  }
  // Why has been logged where it failed.
  const Path flowFile = names_.FilesOf(held.Address).FlowFile(FlavourLetter(held.Flavours));
  log_.WriteLog(0, LogSet::Main, '?',
                Concat("Msg  Unable to update flo file ", flowFile.Text(), " for ", AddressToStr(held.Address)));
  return false;
}

bool Outbound::EndGathering() {
  gathering_ = false;
  const bool written = WriteGathered();
  return std::exchange(allWritten_, true) && written;
}

void Outbound::ScanOwnFlowFiles(const PacketScan& scan) {
  if (directory_.empty()) return;
  for (const netaddress& address : OwnFlowAddresses(config_.Setup())) {
    const SystemFiles files = names_.FilesOf(address);
    const std::vector<DirEntry> flowFiles = FindFiles(files.FlowFile('?').Text());
    if (flowFiles.empty()) continue;
    const BusyFlag flag(SystemFiles::Beside(flowFiles.front().Location).BusyFlag(), runFlags_);
    if (!flag.IsHeld()) continue;
    for (const DirEntry& flowFile : flowFiles) ScanOwnFlowFile(flowFile.Location, scan);
  }
}

void Outbound::ScanOwnFlowFile(const Path& flowFile, const PacketScan& scan) {
  const Result<std::vector<FlowLine>> lines = ReadFlowFile(flowFile);
  if (!lines) return;
  log_.Show("Reading .?LO file: " + flowFile.Text());

  const std::string mailDirectory = config_.HostDirectory(config_.Setup().OutboundPath);
  std::vector<FlowLine> kept;
  for (const FlowLine& line : *lines) {
    const std::optional<Path> packet = MailOnLine(line, flowFile.Directory(), mailDirectory);
    const bool doneWith = packet && (scan(*packet) || !NameExists(*packet));
    if (!doneWith) kept.push_back(line);
  }
  // After a failure the lines stay, and go with the next scan, which no longer finds their packets.
  if (kept.empty() || kept.size() != lines->size()) {
    if (const IoResult rewritten = RewriteFlowFile(flowFile, kept); !rewritten) {
      log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText("update", flowFile, rewritten));
    }
  }
}

bool Outbound::StillNames(const netaddress& address, const Path& file, FlavourTypeSet flavours) {
  if (directory_.empty()) return false;
  switch (config_.Setup().MailerMode) {
    case MailerModeType::BinkleyMode:
    case MailerModeType::PortalOfPower:
    case MailerModeType::McMailMode: {
      const SystemFiles files = names_.FilesOf(address);
      for (const char letter : {'c', 'h', 'd', 'f', 'i'}) {
        for (const Path& flowFile : {files.FlowFile(letter), files.PendingFlowFile(letter)}) {
          const std::string lines = ReadWholeFile(flowFile).ValueOr({});
          for (std::string_view line : SplitWords(lines, {'\n', '\r'})) {
            // A mailer marks what it has sent, and no longer sends it.
            if (line.starts_with('~') || line.starts_with('!')) continue;
            if (line.starts_with('#') || line.starts_with('^')) line.remove_prefix(1);
            if (line == file.Text()) return true;
          }
        }
      }
      return false;
    }
    case MailerModeType::DBridgeMode:
      return IsInDBridgeQueue(directory_, address, file);
    case MailerModeType::FrontDoorSTQ: {
      std::optional<FileQueue> queue = OpenFileQueue();
      if (!queue) return false;
      while (const std::optional<stq_record> entry = queue->ReadFileQueueEntry()) {
        if (entry->FileName == file.Text()) return true;
      }
      return false;
    }
    case MailerModeType::TMailMode:
      return NameExists(Path::Exact(FileBox(address, flavours) + file.Name()));
    default:
      return false;
  }
}

IoResult Outbound::AddDBridgeQueueEntry(const netaddress& address, std::span<const Attachment> files,
                                        FlavourTypeSet flavours) {
  if (directory_.empty()) return IoResult(IoResult::kPathNotFound);
  IoResult added = gorvan::AddDBridgeQueueEntry(directory_, address, files, flavours);
  if (!added) {
    const std::optional<Path> queue = DBridgeQueueFile(directory_, address);
    LogQueueFailure(queue.value_or(Path::Exact(directory_)), address, added);
  }
  return added;
}

IoResult Outbound::StqAddEntry(const netaddress& address, std::span<const Attachment> files, FlavourTypeSet flavours) {
  if (directory_.empty()) return IoResult(IoResult::kPathNotFound);
  IoResult added = FileQueue::StqAddEntry(directory_, address, files, flavours, log_.GetClock(), runFlags_);
  if (!added) LogQueueFailure(FileQueue::QueueFile(directory_), address, added);
  return added;
}

void Outbound::LogQueueFailure(const Path& queue, const netaddress& address, const IoResult& failure) {
  log_.WriteLog(
      0, LogSet::Main, '?',
      Concat("Msg  Unable to update ", queue.Text(), " for ", AddressToStr(address), ": ", MoveErrorText(failure)));
}

bool Outbound::HasQueueOfItsOwn() const {
  const MailerModeType mode = config_.Setup().MailerMode;
  return UsesFlowFiles() ||
         (!directory_.empty() && (mode == MailerModeType::DBridgeMode || mode == MailerModeType::FrontDoorSTQ));
}

std::optional<FileQueue> Outbound::OpenFileQueue() {
  if (directory_.empty()) return std::nullopt;
  return FileQueue::OpenFileQueue(directory_, log_.GetClock());
}

bool Outbound::FileBoxAttach(const netaddress& address, const Path& file, FlavourTypeSet flavours, Transfer transfer) {
  return !directory_.empty() && PutInFileBox(FileBox(address, flavours), file, transfer, log_) != Boxed::Refused;
}

// The mailer sends whatever it finds in the box, so the file goes again when its TIC cannot follow it there. A copy
// that waited there already is another TIC's as well, and stays.
bool Outbound::FileBoxAttach(const netaddress& address, const Path& file, const Path& tic, FlavourTypeSet flavours) {
  if (directory_.empty()) return false;
  const std::string box = FileBox(address, flavours);
  const Boxed copied = PutInFileBox(box, file, Transfer::Copy, log_);
  if (copied == Boxed::Refused) return false;
  if (PutInFileBox(box, tic, Transfer::Move, log_) == Boxed::Placed) return true;
  if (copied == Boxed::Waiting) return false;
  const Path copy = Path::Exact(box, file.Name());
  if (const IoResult erased = EraseFileEx(copy); !erased && !erased.IsMissing()) {
    log_.WriteLog(0, LogSet::Main, '?',
                  Concat("Unable to take ", copy.Text(), " back out of its filebox; IO error ", erased.CodeText()));
  }
  return false;
}

std::string Outbound::FileBox(const netaddress& address, FlavourTypeSet flavours) const {
  return Concat(directory_, FileBoxName(address, flavours.Has(FlavourType::Hold)), '/');
}

}  // namespace gorvan
