/*
 * Collects files that were put out for sending and erases those for which no use is found.
 * BuildOutboundFileList has to run first, because a mark takes hold only on a name already in the
 * list; the marks for waiting files follow, and CleanOutboundFiles erases what is left without
 * one. Marks go by file name in upper case, so files of the same name in different directories
 * share one. Where a source of marks cannot be read, keepEverything_ stops the deletion of the
 * listed files, since a missing mark then proves nothing.
 */
#include "robots/maintenance/outbound_file_list.h"

#include <algorithm>

#include "config/config.h"
#include "fileecho/run/command_line.h"
#include "robots/maintenance/outgoing_names.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

bool IsListFile(const DirEntry& file) { return MatchSearchMask("????????._??", file.Name); }

// An empty name would be the current directory.
Result<std::vector<DirEntry>> FilesOf(const std::string& directory) {
  if (directory.empty()) return std::vector<DirEntry>();
  return ListDirectory(Path::Exact(directory));
}

}  // namespace

// The weekday is taken once, so that OldBundles judges alike when building and when cleaning, even
// across midnight.
OutboundFileList::OutboundFileList(Config& config, Log& log, StationPlaces& places, const CommandLine& commands)
    : config_(config), log_(log), places_(places), commands_(commands), today_(TodayWeekDay(log.GetClock())) {}

void OutboundFileList::BuildOutboundFileList() {
  Result<std::vector<DirEntry>> listing = FilesOf(places_.Tics());
  // A missing directory simply holds no TICs; only one that exists but cannot be read stops the
  // deletion.
  if (!listing && !listing.Error().IsMissing()) NoteUnreadable(places_.Tics());
  const std::vector<DirEntry> ticFiles = std::move(listing).ValueOr({});

  // In an inbound, the TICs are those that have yet to be processed.
  if (!places_.PlacesOf(places_.Tics()).Has(Place::Inbound)) AddTicDirectory(ticFiles);
  if (!HoldsOtherFiles(places_.Queue())) {
    for (const DirEntry& file : FilesOf(places_.Queue()).ValueOr({})) Add(file, Kind::PassThru);
  }
  for (const DirEntry& bundle : OldBundles()) {
    // Empty bundles stay off the list, as CleanOutboundFiles discards them directly.
    if (bundle.Size > 0) Add(bundle, Kind::ArcMail);
  }
  // Comes after all files have been added, or the marks for the packages would find no entry.
  for (const DirEntry& file : ticFiles) {
    if (IsListFile(file)) MarkPackage(file);
  }
}

void OutboundFileList::Add(const DirEntry& file, Kind kind) {
  // Files beyond the limit are not listed, and so are not erased in this run.
  if (entries_.size() >= kMaxEntries) return;
  entries_.push_back({file.Location, kind});
  // A second file of the same name keeps the mark that is there and does not reset it.
  inUse_.try_emplace(UpperStr(LastComponent(file.Name)), false);
}

void OutboundFileList::AddTicDirectory(const std::vector<DirEntry>& files) {
  for (const DirEntry& file : files) {
    if (MatchSearchMask("*.??C", file.Name)) Add(file, Kind::Tic);
  }
  // A second pass, so that near the limit the files of the first mask get their places before the
  // packages.
  for (const DirEntry& file : files) {
    if (IsPackageExtension(SplitFileName(file.Name).Extension)) Add(file, Kind::Tic);
  }
}

// Every file of the queue directory is a candidate, which will not do where the setup gives it a second use.
bool OutboundFileList::HoldsOtherFiles(const std::string& queue) const {
  const GORVANcfg& setup = config_.Setup();
  const std::string_view others[] = {setup.InboundPath, setup.SecondInboundPath, setup.OutboundPath,
                                     setup.NetmailPath, setup.NetmailOutPath,    setup.MailerQueuePath,
                                     setup.MsgBasePath, setup.RcvdPath};
  const auto isQueue = [&](const std::string& directory) {
    return IsSameFile(Path::Exact(directory), Path::Exact(queue));
  };
  return isQueue(config_.SystemDir()) || std::any_of(std::begin(others), std::end(others), [&](std::string_view other) {
           return isQueue(config_.HostDirectory(other));
         });
}

// Only Scan and Echo look after bundles.
std::vector<DirEntry> OutboundFileList::OldBundles() const {
  if (!commands_.CmdScan && !commands_.CmdEcho) return {};
  std::vector<DirEntry> files = FilesOf(places_.OutboundMail()).ValueOr({});
  // A name without a weekday is treated as today's and dropped, so only bundles recognisably from
  // another day remain.
  std::erase_if(files, [&](const DirEntry& file) { return BundleWeekday(file.Name).value_or(today_) == today_; });
  return files;
}

// While "0000002A._03" is there, the package "0000002A.C03" is not finished, and the mailer may not know of it yet.
void OutboundFileList::MarkPackage(const DirEntry& listFile) {
  MarkOutboundFileUsed(listFile.Name);
  MarkOutboundFileUsed(ReplaceTextNoCase(listFile.Name, "._", ".C"));

  const Result<std::string> text = ReadWholeFile(listFile.Location);
  // What an unreadable list file names is unknown, so nothing may be deleted.
  if (!text) return NoteUnreadable(listFile.Location.Text());
  for (const std::string_view line : SplitWords(*text, {'\r', '\n'})) MarkIfOutgoing(line);
}

// Only the last component counts, in any case: "/x/a.tic" marks "A.TIC". False means that the name
// is no candidate.
bool OutboundFileList::MarkOutboundFileUsed(std::string_view path) {
  const auto found = inUse_.find(UpperStr(LastComponent(path)));
  if (found == inUse_.end()) return false;
  found->second = true;
  return true;
}

// A relative path starts from wherever the mailer runs, so it may lead anywhere.
void OutboundFileList::MarkIfOutgoing(std::string_view path) {
  const OptionBits<Place> places = places_.PlacesOf(path);
  const bool isRelative = !path.starts_with('/') && !path.starts_with('\\') && !Contains(path, ':');
  // An absolute path outside these three places names some other file, which must not protect a
  // candidate that happens to share its name.
  if (!isRelative && !places.Has(Place::Tics) && !places.Has(Place::Queue) && !places.Has(Place::OutboundMail)) return;
  // Marked as written and again without trailing blanks, since these may belong to the name or
  // only to the line.
  MarkOutboundFileUsed(path);
  MarkOutboundFileUsed(TrimmedRightView(path, {' ', '\t'}));
}

void OutboundFileList::NoteUnreadable(std::string_view path) {
  log_.WriteLog(0, LogSet::Main, '!', Concat("Unable to read ", path, ", sent files will not be deleted"));
  KeepEverything();
}

void OutboundFileList::MarkPreReleases() {
  PreReleases& preReleases = config_.PreReleaseList();
  if (!preReleases.LoadPreReleases()) return NoteUnreadable("the pre-release list");
  for (const PreReleaseRecord& waiting : preReleases.Entries()) {
    MarkOutboundFileUsed(waiting.FileName);
    MarkOutboundFileUsed(waiting.TicName);
  }
}

std::string_view OutboundFileList::Described(const OutboundFileEntry& entry) {
  if (entry.What == Kind::PassThru) return "sent pass through";
  if (entry.What == Kind::ArcMail) return "orphan ArcMail";
  // Kind::Tic covers both the TICs and their archives, so the name tells them apart.
  return ContainsNoCase(entry.Location.Name(), ".TIC") ? "sent TIC" : "sent TIC archive";
}

void OutboundFileList::CleanOutboundFiles() {
  // Has to come before keepEverything_ is tested, because an unreadable pre-release list sets it.
  MarkPreReleases();
  for (const DirEntry& bundle : OldBundles()) {
    // Empty bundles go in any case, even under NoKill.
    if (bundle.Size == 0) DiscardFile(bundle.Location);
  }
  if (commands_.NoKill || keepEverything_) return;

  for (const OutboundFileEntry& entry : entries_) {
    // Add entered every listed name in inUse_, so at() finds it. A file that cannot be erased is
    // passed over without a log line.
    if (inUse_.at(UpperStr(LastComponent(entry.Location.Text()))) || !EraseFileEx(entry.Location)) continue;
    log_.WriteLog(0, LogSet::Main, '#', Concat("Deleting ", Described(entry), " file '", entry.Location.Text(), '\''));
  }
}

}  // namespace gorvan
