/*
 * Enters a new file in the lists of its directory and erases the files it supersedes. Run first
 * gathers those files in outdated_, the oldest versions by name mask and then the matches of the
 * TIC's Replaces. Next it writes the lists that the echo asks for, and it erases only when none of
 * those writes has failed. The lists share entry_ and outdated_, so the gathering has to be
 * complete before the first of them is written.
 */
#include "fileecho/import/bbs_lists.h"

#include <algorithm>

#include "filebase/directory_list.h"
#include "filebase/file_lists.h"
#include "fileecho/tic/file_names.h"
#include "shared/files/file.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/pattern.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kMaxOutdated = 99;
constexpr int kKeepAllUnsorted = -1;

// Where a name is a mere number, its mask would take in every other name of that length.
bool IsVersionOf(std::string_view name, std::string_view other) {
  // With NODE12.ZIP a digit's place takes any character, so NODEAB.ZIP counts as a version. With
  // 1234.ZIP it takes only digits, so 5678.ZIP counts and READ.ZIP does not. Names of unequal
  // length never match.
  const std::string stem = SplitFileName(name).Name;
  const bool digitsOnly = std::all_of(stem.begin(), stem.end(), IsDigitChar);
  return std::equal(name.begin(), name.end(), other.begin(), other.end(), [digitsOnly](char own, char others) {
    return IsDigitChar(own) ? !digitsOnly || IsDigitChar(others) : UpCase(own) == UpCase(others);
  });
}

CharSet LineBreaksOf(LineBreakType type) {
  constexpr CharSet kUnprintable = kControlChars | CharSet::Range('\x80', '\xFF');
  switch (type) {
    case LineBreakType::ControlsButCR:
      return kUnprintable - CharSet{'\r'};
    case LineBreakType::LineFeedAndCR:
      return {'\n', '\r'};
    case LineBreakType::AllControls:
      return kUnprintable;
    case LineBreakType::LineFeed:
      break;
  }
  return {'\n'};
}

std::string CleanedLongDescription(std::string text, const GORVANcfg& setup) {
  // Escape sequences go first, while the ESC that the pattern starts with is still in the text:
  // the line break sets may contain that character too.
  if (setup.StripAnsi) text = PCharDeletePattern(text, "\x1B*[mDHJK]");
  text = PCharJoinLines(text, LineBreaksOf(setup.LineBreakSet));
  if (setup.BreakAtCR) text = PCharJoinLines(text, {'\r'});
  if (setup.CollapseEmptyLines) text = PCharReplacePattern(text, "\r\r", "\r");
  for (const auto* pattern : {&setup.DescRemove1, &setup.DescRemove2, &setup.DescRemove3}) {
    text = PCharDeletePattern(text, *pattern);
  }
  return text;
}

class ListUpdate {
 public:
  ListUpdate(TicContext& context, const Arrival& arrival, const std::string& directory, const DirEntry& file,
             std::uint32_t crc, int keep)
      : context_(context),
        tic_(arrival.Tic),
        echo_(arrival.Echo),
        directory_(directory),
        keep_(keep),
        entry_{.Name = file.Name, .Size = file.Size, .Date = file.Time, .Crc = crc, .ShortDesc = tic_.Desc} {}

  bool Run() {
    // Has to come before the Replaces matches, since CollectOldVersions cuts outdated_ to length
    // and would drop some of them.
    if (keep_ > 0) CollectOldVersions();
    if (echo_.Has(EchoOption::HonourReplaces) && IsSafeReplaceMask(tic_.Replaces)) {
      Collect(context_.Files.Matching(directory_, tic_.Replaces));
    }
    const bool hasFileBase = context_.Station.FileAreas().Header().UsesFileBase;
    // Stays true when the echo wants no list at all, so the superseded files are erased then too.
    bool listed = true;
    if (hasFileBase && echo_.Has(EchoOption::UpdateFileBase)) {
      listed = AddToBbsFileList({.UseBase = true, .CreateMissing = true});
    }
    // With a file base in use the plain list is an extra that the echo must ask for; without one
    // it is written unless the echo declines it.
    if (hasFileBase ? echo_.Has(EchoOption2::AlsoFileList) : !echo_.Has(EchoOption::SkipFileList)) {
      // The call stands before "&& listed" so that this list is written even if the file base has
      // failed.
      listed = AddToBbsFileList({.CreateMissing = true}) && listed;
    }
    // The replaced files stay listed until the new one is.
    if (!listed) return false;
    for (const DirEntry& file : outdated_) context_.EraseFile(file.Location);
    if (context_.Setup().UpdateDescriptIon) AddToDescriptIon();
    return true;
  }

 private:
  void Collect(std::vector<DirEntry> files) {
    for (DirEntry& file : files) {
      const bool collected = std::any_of(outdated_.begin(), outdated_.end(),
                                         [&](const DirEntry& other) { return other.Name == file.Name; });
      // The new file already lies in the directory and fits its own version mask, so without the
      // name test it would be erased itself. A file can also fit both the version mask and
      // Replaces, and is taken once.
      if (collected || EqualsNoCase(file.Name, entry_.Name) || IsAreaListName(file.Name)) continue;
      if (outdated_.size() < kMaxOutdated) outdated_.push_back(std::move(file));
    }
  }

  void CollectOldVersions() {
    std::vector<DirEntry> versions = context_.Files.Matching(directory_, VersionMask(entry_.Name));
    std::erase_if(versions, [this](const DirEntry& file) { return !IsVersionOf(entry_.Name, file.Name); });
    Collect(std::move(versions));
    std::stable_sort(outdated_.begin(), outdated_.end(),
                     [](const DirEntry& a, const DirEntry& b) { return a.Time < b.Time; });
    // The oldest are in front and are the ones kept in outdated_. With five old versions and keep_
    // 3, 5 - 3 + 1 = 3 go and two stay beside the new file. With one old version the sum is -1,
    // which becomes 0.
    outdated_.resize(std::max<std::ptrdiff_t>(std::ssize(outdated_) - keep_ + 1, 0));
  }

  std::string InsertMask() const { return keep_ > 0 ? VersionMask(entry_.Name) : keep_ == 0 ? "????????.???" : ""; }

  // Done also when the list cannot hold the entry, whatever is tried again: the file is in without it.
  enum class Added { Done, NotOpened, Failed };

  // The list logs a failed write itself.
  Added AddTo(ListOptions options, std::string description) {
    FilesBBSobj list(context_.Lists, directory_, options);
    if (!list.Open()) return Added::NotOpened;
    for (const DirEntry& file : outdated_) list.AddRemoveName(UpperStr(file.Name));
    // Set anew on each call, because entry_ serves every list and the fallback list gets the short
    // description.
    entry_.LongDesc = std::move(description);
    const Placement where = keep_ == kKeepAllUnsorted ? Placement::AtEnd : Placement::ByMask;
    return list.AddFile(InsertMask(), where, entry_, echo_.Tag) == ListWrite::Failed ? Added::Failed : Added::Done;
  }

  // False when the file has no entry, which is logged.
  bool AddToBbsFileList(ListOptions options) {
    const bool usesLong = echo_.DescSource != DescSourceType::ShortDesc && !tic_.Ldesc.empty();
    const Added added = AddTo(options, usesLong ? CleanedLongDescription(tic_.Ldesc, context_.Setup()) : tic_.Desc);
    // Only a list that would not open leads to the fallback below; a failed write is returned as
    // it is, and the import is tried again.
    if (added != Added::NotOpened) return added == Added::Done;
    context_.Say('?', "Warn Unable to update file database for echo " + tic_.Area);
    context_.Say('?', "     BBS file area path: " + directory_);
    if (AddTo({.CreateMissing = true}, tic_.Desc) != Added::Done) return false;
    context_.Say('#', Concat("Created FILES.BBS for ", tic_.Area, " in ", directory_));
    return true;
  }

  void AddToDescriptIon() {
    const Path list = context_.Files.PlaceFor(directory_, "DESCRIPT.ION");
    // A line break within the description would split the entry in two, so control characters
    // become spaces. A failed append is only logged and does not hold up the import.
    const std::string line = Concat(LowerStr(entry_.Name), ' ', ReplaceCharsInSet(tic_.Desc, kControlChars, ' '), '\n');
    if (!AppendToFile(list, line)) context_.Say('?', "Msg  Unable to update " + list.Text());
  }

  TicContext& context_;
  const TICrec& tic_;
  const FileMGRrec& echo_;
  const std::string& directory_;
  const int keep_;
  filerecord entry_;
  // The files that go.
  std::vector<DirEntry> outdated_;
};

}  // namespace

bool UpdateBbsFileLists(TicContext& context, const Arrival& arrival, const std::string& directory, const DirEntry& file,
                        std::uint32_t crc, int keep) {
  return ListUpdate(context, arrival, directory, file, crc, keep).Run();
}

bool IsSafeReplaceMask(std::string_view mask) {
  constexpr std::ptrdiff_t kLeastFixed = 4;
  constexpr std::ptrdiff_t kMostUnknown = 4;
  constexpr std::size_t kFixedBeforeStar = 3;
  // FILE*.ZIP passes with eight fixed characters and its star at position 4. AB*.ZIP fails, as its
  // star comes at position 2, and so does a mask with five "?". An empty mask has no fixed
  // characters and fails, so a TIC without Replaces erases nothing by it.
  const std::ptrdiff_t stars = std::count(mask.begin(), mask.end(), '*');
  const std::ptrdiff_t unknown = std::count(mask.begin(), mask.end(), '?');
  return IsPlainFileName(mask) && std::ssize(mask) - stars - unknown >= kLeastFixed && unknown <= kMostUnknown &&
         (stars == 0 || mask.find_first_of("*?") >= kFixedBeforeStar);
}

std::string VersionMask(std::string_view name) { return ReplaceCharsInSet(name, CharSet::Range('0', '9'), '?'); }

}  // namespace gorvan
