// Packages: the archives in which some systems get their TICs, or their TICs and files, many at a time.
//
// While files are forwarded, a package is only a list of names. The archive is made at the end of the run, and only
// then does the mailer learn of it. Until then GORVAN.DAT remembers it, so that a later run can make it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/archives.h"
#include "config/databases/dbase.h"
#include "fileecho/forward/dispatcher.h"
#include "shared/kilobytes.h"

namespace gorvan::forward {

class Packages {
 public:
  Packages(Config& config, Log& log, Poster& poster, Outbound& outbound, Archives& archives, Dispatcher& dispatcher);

  void LoadTicArchives();
  enum class Listing { Listed, NotListed, Refused };
  // Lists the parcel in a package of the system, for a file of that size. NotListed when it has to go some other way;
  // Refused when the mailer's own list did not take the package's archive, as it would not take the parcel either.
  [[nodiscard]] Listing AddToPackage(const Destination& to, const Parcel& parcel, std::int64_t size);
  // Takes what AddToPackage listed last back out of its package, when what was to go with it could not. A list made
  // for it goes again. False when the list still names it.
  bool WithdrawLast();
  void PackOutboundFiles();

 private:
  using Package = TicArchiveDbaseRec;
  struct Names {
    Path List;
    Path Archive;
  };
  struct Load {
    std::int64_t Bytes;
    // The file itself is packed, and not only its TIC.
    bool PackAll;

    std::int64_t KB() const { return WholeKilobytes(Bytes); }
  };

  // What AddToPackage listed last.
  struct Listed {
    netaddress Address;
    std::int32_t Sequence;
    Path List;
    std::int64_t ListSizeBefore;
    std::int32_t KB;
  };

  Names PackageNames(const TicArchiveDbaseRec& package) const;
  bool IsTooLarge(Load load) const;
  bool HasRoom(std::int64_t bytesSoFar, Load load) const;
  Package* GetPackage(const netaddress& address, Load load);
  std::optional<Package> NewPackage(const Destination& to, Load load);
  Listing OpenPackage(Package package, const Destination& to, const Parcel& parcel, Load load);
  // Flow files and D'Bridge's queue, unlike netmail and FrontDoor's queue as packages use them. (A T-Mail box takes
  // no archive without a file, so a package's goes by netmail.)
  bool MailerReadsAtOnce() const;
  bool AddToListFile(const Package& package, const Parcel& parcel, Load load);
  // Cuts the list back to what it held before the listing.
  bool CutBack(const Listed& listing);
  void Withdraw(const Listed& listing);

  DbaseCursor<TicArchiveDbaseRec> FindStored(const TicArchiveDbaseRec& package) const;
  IoResult SaveTicArchive(const TicArchiveDbaseRec& package) const;

  bool Pack(const Package& package);
  bool HandOver(const Package& package, const Path& archive, bool existed);
  bool AttachAnew(const Package& package, const Path& archive);
  bool EraseListAndTics(const Path& list) const;
  void Note(char marker, std::string_view text) { log_.WriteLog(kOutboundLevel, LogSet::Main, marker, text); }

  Config& config_;
  Log& log_;
  Poster& poster_;
  Outbound& outbound_;
  Archives& archives_;
  Dispatcher& dispatcher_;
  Dbase dbase_;
  std::string directory_;
  std::vector<Package> table_;
  std::optional<Listed> last_;
};

}  // namespace gorvan::forward
