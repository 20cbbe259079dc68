#include "fileecho/forward/packages.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan::forward {
namespace {

constexpr int kHighestSequence = 99;
// A longer list closes its package.
constexpr std::int64_t kLongestOpenList = 1024;
// How often a package is packed when a mailer takes or changes its archive meanwhile.
constexpr int kPackTries = 3;

std::int64_t SizeOrZero(const Path& file) { return FindEntry(file).value_or(DirEntry{}).Size; }

}  // namespace

Packages::Packages(Config& config, Log& log, Poster& poster, Outbound& outbound, Archives& archives,
                   Dispatcher& dispatcher)
    : config_(config),
      log_(log),
      poster_(poster),
      outbound_(outbound),
      archives_(archives),
      dispatcher_(dispatcher),
      dbase_(config.SystemDir()),
      directory_(config.HostDirectory(config.Setup().TicPath)) {}

Packages::Names Packages::PackageNames(const TicArchiveDbaseRec& package) const {
  const auto name = [&](std::string_view kind) {
    return Path::Exact(Concat(directory_, HexLong(package.PackageNumber), kind, IntStr2(package.Sequence)));
  };
  return {name("._"), name(".C")};
}

// One without a list has been packed, and its archive may be gone by now: nothing more can be added to it.
void Packages::LoadTicArchives() {
  for (auto stored = dbase_.DbaseFindFirst<TicArchiveDbaseRec>(); stored; stored.DbaseFindNext()) {
    if (NameExists(PackageNames(*stored).List)) {
      table_.push_back(*stored);
    } else {
      // One that stays is dropped again by the next run.
      std::ignore = stored.DbaseDeleteCurrent();
    }
  }
}

Packages::Listing Packages::AddToPackage(const Destination& to, const Parcel& parcel, std::int64_t size) {
  const Load load{size, parcel.HasFile()};
  if (IsTooLarge(load)) return Listing::NotListed;

  last_.reset();
  if (Package* package = GetPackage(to.Node.Address, load)) {
    if (!AddToListFile(*package, parcel, load)) return Listing::NotListed;
    package->SizeKB += static_cast<std::int32_t>(load.KB());
    Note('#', "Msg  Updating list file for " + to.Name());
    return Listing::Listed;
  }
  const std::optional<Package> package = NewPackage(to, load);
  return package ? OpenPackage(*package, to, parcel, load) : Listing::NotListed;
}

bool Packages::IsTooLarge(Load load) const {
  const std::int64_t packageLimit = config_.Setup().TicArchiveMaxKB;
  const std::int64_t fileLimit = config_.Setup().TicPackMaxFileKB;
  const bool fillsPackage = load.PackAll ? load.KB() >= packageLimit : load.KB() > packageLimit;
  return (packageLimit != 0 && fillsPackage) || (fileLimit != 0 && load.KB() > fileLimit);
}

bool Packages::HasRoom(std::int64_t bytesSoFar, Load load) const {
  const std::int64_t limit = config_.Setup().TicArchiveMaxKB;
  return limit == 0 || WholeKilobytes(bytesSoFar + (load.PackAll ? load.Bytes : 0)) <= limit;
}

Packages::Package* Packages::GetPackage(const netaddress& address, Load load) {
  const auto usable = std::find_if(table_.begin(), table_.end(), [&](const Package& package) {
    return package.Address == address && HasRoom(std::int64_t{package.SizeKB} * 1024, load) &&
           SizeOrZero(PackageNames(package).List) <= kLongestOpenList;
  });
  return usable == table_.end() ? nullptr : &*usable;
}

// An archive that still waits for the mailer is filled up further.
std::optional<Packages::Package> Packages::NewPackage(const Destination& to, Load load) {
  Package package;
  package.Address = to.Node.Address;
  package.PackageNumber = config_.AddressKey(package.Address);
  package.Archiver = to.Node.ArchiverNumber();
  package.AttachMessage = Package::kNoAttachMessage;
  package.QueueFlavours = to.Flavour.ToWord();

  int sequence = 0;
  for (const Package& open : table_) {
    if (open.Address == package.Address) sequence = std::max(sequence, open.Sequence + 1);
  }
  for (; sequence <= kHighestSequence; ++sequence) {
    package.Sequence = sequence;
    const std::optional<DirEntry> archive = FindEntry(PackageNames(package).Archive);
    if (archive && !HasRoom(archive->Size, load)) continue;
    package.SizeKB = static_cast<std::int32_t>(load.KB() + (archive ? WholeKilobytes(archive->Size) : 0));
    package.WantsQueueEntry = !archive;
    return package;
  }
  return std::nullopt;
}

Packages::Listing Packages::OpenPackage(Package package, const Destination& to, const Parcel& parcel, Load load) {
  const Names names = PackageNames(package);
  if (!AddToListFile(package, parcel, load)) return Listing::NotListed;

  const bool isNew = package.WantsQueueEntry;
  Note('#', Concat(isNew ? "Msg  Creating list file for " : "Msg  Updating list file for ", to.Name()));
  // A file-attach netmail waits as a temporary file, which the mailer does not read, until the archive is made.
  const bool attachNow = isNew && !MailerReadsAtOnce();
  const Dispatched attach =
      attachNow ? dispatcher_.AttachFileForNode(to, {.Tic = names.Archive}, Attaching::Deferred) : Dispatched{};
  if (attach.TempMessage) package.AttachMessage = *attach.TempMessage;
  // Why the mailer was not told has been logged where it failed.
  if (attach.Result != AttachResult::Attached) {
    Note('?', Concat("Msg  Error adding files to package list ", names.List.Text(),
                     ": the mailer was not told of its archive ", names.Archive.Name()));
    Withdraw(*std::exchange(last_, std::nullopt));
    return outbound_.HasQueueOfItsOwn() ? Listing::Refused : Listing::NotListed;
  }
  if (const IoResult saved = SaveTicArchive(package); !saved) {
    Note('?', Concat("Msg  Error adding files to package list ", names.List.Text(), ": ",
                     UnableText("save the package", saved)));
    Withdraw(*std::exchange(last_, std::nullopt));
    return Listing::NotListed;
  }
  table_.push_back(package);
  return Listing::Listed;
}

void Packages::Withdraw(const Listed& listing) {
  if (listing.ListSizeBefore == 0) {
    DiscardFile(listing.List);
  } else {
    CutBack(listing);
  }
}

// Such a mailer is told of a new archive only once it has been made, so that no line of its ever names one that never
// was.
bool Packages::MailerReadsAtOnce() const {
  return outbound_.UsesFlowFiles() || config_.Setup().MailerMode == MailerModeType::DBridgeMode;
}

bool Packages::AddToListFile(const Package& package, const Parcel& parcel, Load load) {
  const Path list = PackageNames(package).List;
  const std::int64_t sizeBefore = SizeOrZero(list);
  std::string lines;
  if (parcel.HasTic()) lines += parcel.Tic.Text() + '\n';
  if (parcel.HasFile()) lines += parcel.File.Text() + '\n';
  const Listed listing{.Address = package.Address,
                       .Sequence = package.Sequence,
                       .List = list,
                       .ListSizeBefore = sizeBefore,
                       .KB = static_cast<std::int32_t>(load.KB())};
  const IoResult appended = AppendToFile(list, lines);
  if (appended) {
    last_ = listing;
    return true;
  }
  Note('?', Concat("Msg  Error adding files to package list ", list.Text(), ": ", MoveErrorText(appended)));
  // What a failed close leaves written would be packed with the next file.
  Withdraw(listing);
  return false;
}

bool Packages::CutBack(const Listed& listing) {
  const IoResult cut = TruncateFile(listing.List, listing.ListSizeBefore);
  if (!cut) {
    Note('?', Concat("Msg  Unable to take files back out of package list ", listing.List.Text(), "; IO error ",
                     cut.CodeText()));
  }
  return static_cast<bool>(cut);
}

bool Packages::WithdrawLast() {
  const std::optional<Listed> listing = std::exchange(last_, std::nullopt);
  if (!listing) return true;
  if (listing->ListSizeBefore == 0) {
    DiscardFile(listing->List);
  } else if (!CutBack(*listing)) {
    return false;
  }
  for (Package& package : table_) {
    if (package.Address == listing->Address && package.Sequence == listing->Sequence) package.SizeKB -= listing->KB;
  }
  return true;
}

DbaseCursor<TicArchiveDbaseRec> Packages::FindStored(const TicArchiveDbaseRec& package) const {
  auto stored = dbase_.DbaseFindFirst<TicArchiveDbaseRec>();
  while (stored && (stored->Address != package.Address || stored->Sequence != package.Sequence)) stored.DbaseFindNext();
  return stored;
}

IoResult Packages::SaveTicArchive(const TicArchiveDbaseRec& package) const {
  auto stored = FindStored(package);
  return stored ? stored.DbaseUpdateCurrent(package) : dbase_.DbaseAppend(package);
}

void Packages::PackOutboundFiles() {
  if (table_.empty()) return;
  log_.Show("");
  log_.Show("Packing outbound files");
  for (const Package& package : std::exchange(table_, {})) {
    if (Pack(package)) std::ignore = FindStored(package).DbaseDeleteCurrent();
  }
}

// False when the package is left for a later run.
bool Packages::Pack(const Package& package) {
  const Names names = PackageNames(package);
  if (!NameExists(names.List)) return true;
  // All that was listed has been taken back out; the next run lists it again.
  if (SizeOrZero(names.List) == 0) return false;
  const std::string address = AddressToStr(package.Address);
  log_.WriteLog(kImportLevel, LogSet::Main, '#',
                Concat("Msg  Packing files for ", address, " (", IntStr2(package.Sequence), ')'));

  const int archiver = package.Archiver == 0 ? NodeMGRrec::kDefaultCompression : package.Archiver;
  // The mailer may send and erase or empty a waiting archive while files are added to it. What it took is never put
  // back: the files are packed again, into what it left.
  for (int tries = 1;; ++tries) {
    const std::optional<FileState> was = StateOf(names.Archive);
    const AppendGuard guard{was.value_or(FileState{}), [] { return true; }};
    const PackResult packed = archives_.PackListedFiles(names.Archive, names.List, archiver, was ? &guard : nullptr);
    if (packed == PackResult::Packed) {
      const bool existed = was && was->Size > 0;
      return HandOver(package, names.Archive, existed) && EraseListAndTics(names.List);
    }
    if (packed == PackResult::Overtaken && tries < kPackTries) {
      Note('!', Concat("Msg  Package ", names.Archive.Text(),
                       " was changed by another program while it was added to; its files are packed again"));
      continue;
    }
    Note('?', Concat("Msg  Error packing files for ", address, " (", names.Archive.Text(), ')'));
    return false;
  }
}

// Sees to it that the mailer knows of an archive that has just been made or added to.
bool Packages::HandOver(const Package& package, const Path& archive, bool existed) {
  const std::string address = AddressToStr(package.Address);
  if (package.AttachMessage != Package::kNoAttachMessage) {
    if (!poster_.CommitTempMsgFile(package.AttachMessage)) return AttachAnew(package, archive);
    Note('#', Concat("Msg  Creating new file attach for ", address, " (", poster_.LastMsgName(), ')'));
    return true;
  }
  if (package.WantsQueueEntry && config_.Setup().MailerMode == MailerModeType::FrontDoorSTQ) {
    const auto flavours = FlavourTypeSet::FromWord(package.QueueFlavours);
    if (!outbound_.StqAddEntry(package.Address, {archive, AfterSending::Delete}, flavours)) {
      return AttachAnew(package, archive);
    }
    Note('$', Concat("Msg  Updating STQ for ", address, " (", archive.Name(), ')'));
    return true;
  }
  // A new archive has not been named yet, and the mailer drops the name of one that it has sent meanwhile. A second
  // line, after a run that was stopped before it could erase the list, finds the archive sent and gone, or sends the
  // one that has been made since.
  return (!package.WantsQueueEntry && existed) || AttachAnew(package, archive);
}

// The next run packs the package again. Its archive is there by then, so the record must say that the mailer may not
// know of it.
bool Packages::AttachAnew(const Package& package, const Path& archive) {
  const StoredNode node = config_.FindNode(package.Address);
  const Destination to{node, config_.AkaForAddress(node.Address, node.UseAka),
                       FlavourTypeSet::FromWord(package.QueueFlavours)};
  if (dispatcher_.AttachFileForNode(to, {.Tic = archive}, Attaching::Logged).Result == AttachResult::Attached) {
    return true;
  }
  if (!package.WantsQueueEntry) {
    TicArchiveDbaseRec unknown = package;
    unknown.WantsQueueEntry = true;
    if (const IoResult saved = SaveTicArchive(unknown); !saved) {
      Note('?', Concat("Msg  ", UnableText("change", Path::Exact(dbase_.FileName()), saved),
                       "; the mailer may never be told of ", archive.Text()));
    }
  }
  return false;
}

// The list goes first: one that named TICs which are gone could never be packed again.
bool Packages::EraseListAndTics(const Path& list) const {
  const std::string text = ReadWholeFile(list).ValueOr({});
  if (!EraseFileEx(list)) return false;
  for (const std::string_view line : SplitWords(text, {'\r', '\n'})) {
    const Path file = Path::Exact(std::string(line));
    if (file.Directory() == directory_ && EndsWithNoCase(line, ".TIC")) DiscardFile(file);
  }
  return true;
}

}  // namespace gorvan::forward
