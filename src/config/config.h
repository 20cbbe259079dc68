#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/area_table.h"
#include "config/databases/pending_tic_files.h"
#include "config/databases/pre_releases.h"
#include "config/file_area_list.h"
#include "config/gvn_ftrans.h"
#include "config/keyed/gvn_groups.h"
#include "config/node_table.h"
#include "shared/files/archive_marks.h"
#include "shared/files/temp_names.h"
#include "shared/log.h"
#include "shared/programs/program_runner.h"
#include "shared/records/hatch.h"
#include "shared/records/magic.h"
#include "shared/records/report.h"
#include "shared/records/setup_record.h"

namespace gorvan {

// How far a search through the magic names has come. Each search has its own, so they nest.
struct MagicWalk {
  std::size_t MagicPos = 0;
};

// A station's configuration for the length of a run: the setup record, the tables, and the run's one of each helper
// that works in the station's directories.
//
// A table is opened when it is first needed. Those of file echoes, message areas and nodes then stay open for exclusive
// use. When one of those cannot be opened, or when an index does not match its data, the run ends with FatalError.
// The other tables are empty when their files are missing; any record file that is there but cannot be opened ends a
// processing run, naming the reason.
//
// In a processing run a record file that another program has in use is waited for, for half a minute, and a pair of
// files that do not fit together ends the run as well; for the setup screens such a file is one that cannot be opened.
//
// The members lie in two files: config.cpp holds the setup record, addresses and paths; config_tables.cpp the
// tables of record files (nodes, echoes, areas, groups, magic names, reports) and their opening.
class Config {
 public:
  // For a processing run: loads and adjusts the setup record, and gives the log its settings.
  Config(std::string_view systemDir, Log& log);
  // With the setup record as it is given, for the setup screens.
  Config(std::string_view systemDir, const GORVANcfg& setup, Log& log);
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;
  // Closes the tables as CloseTables does.
  ~Config();

  const GORVANcfg& Setup() const { return setup_; }
  GORVANcfg& Setup() { return setup_; }
  IoResult SaveSetupRecord() const;

  // Paths. A configured path passes through one of these once, where it is used; the result is never stored in a
  // record. An empty path stays empty.

  // Absolute, ending in "/".
  const std::string& SystemDir() const { return systemDir_; }
  // Translated, absolute and spelled as on disk.
  std::string HostPath(std::string_view configured) const;
  // The same, ending in "/".
  std::string HostDirectory(std::string_view configured) const;
  // For the settings in which an empty path means the system directory.
  std::string HostDirectoryOrSystemDir(std::string_view configured) const;
  std::string TempDirectory() const { return HostDirectoryOrSystemDir(setup_.TempPath); }
  // Only translated, for programs and logs, where a bare name is not one in the current directory.
  std::string TranslatedPath(std::string_view configured) const { return translator_.ExpandSystemPath(configured); }

  // Addresses.

  // The index of the own address to present to a destination.
  std::uint8_t AkaForAddress(const netaddress& destination, int preferred = kNoPreferredAka) const;
  bool IsOwnAddress(const netaddress& address) const { return AddressInList(address, setup_.Addresses); }
  std::string ZoneDomain(std::uint16_t zone) const { return gorvan::ZoneDomain(zone, setup_.ZoneDomains); }
  // The number whose eight hex digits name a system's packets, bundles, packages and bill: its AddressDistance when it
  // is the only configured address at that distance, otherwise the CRC-32 of its text.
  std::uint32_t AddressKey(const netaddress& address);

  // File echoes. Tags are found ignoring case.
  //
  //   for (auto walk = config.WalkFileAreas(); auto echo = config.NextFileArea(walk);) ...

  // For the start of a run: opens the tables that stay open and looks at each other record file, so that a run that
  // could not use one of them ends before it has touched anything.
  void CheckRecordFiles();

  // Opens the table now, for a run that should fail before it has begun.
  void OpenFileAreaTable() { FileEchoes(); }
  std::size_t FileAreaCount() { return FileEchoes().Count(); }
  std::optional<StoredEcho> FindFileArea(std::string_view tag) { return FileEchoes().Find(tag); }
  FileAreaWalk WalkFileAreas(std::optional<std::uint8_t> group = {}) { return FileEchoes().BeginWalk(group); }
  std::optional<StoredEcho> NextFileArea(FileAreaWalk& walk) { return FileEchoes().Next(walk); }
  Result<StoredEcho> AddFileArea(const FileMGRrec& echo) { return FileEchoes().Add(echo); }
  IoResult SaveCurrentFileArea(const StoredEcho& echo) { return FileEchoes().Save(echo); }
  IoResult DeleteCurrentFileArea(const StoredEcho& echo) { return FileEchoes().Delete(echo); }

  // Message areas, likewise. Their files are made empty when both are missing.

  std::optional<StoredMsgArea> FindMsgArea(std::string_view tag) { return MsgAreas().Find(tag); }
  MsgAreaWalk WalkMsgAreas(std::optional<std::uint8_t> group = {}) { return MsgAreas().BeginWalk(group); }
  std::optional<StoredMsgArea> NextMsgArea(MsgAreaWalk& walk) { return MsgAreas().Next(walk); }
  IoResult SaveCurrentMsgArea(const StoredMsgArea& area) { return MsgAreas().Save(area); }
  IoResult DeleteCurrentMsgArea(const StoredMsgArea& area) { return MsgAreas().Delete(area); }

  // Nodes. A search that finds nothing gives the default record, whose NodeFound is false.

  void LoadNodeTable() { Nodes(); }
  std::size_t NodeCount() { return Nodes().Items().size(); }
  // In address order, from 0.
  StoredNode LoadNode(std::size_t index) { return Nodes().Load(index); }
  StoredNode FindNode(const netaddress& address);
  // The text is compared exactly, and an empty one finds nothing.
  StoredNode FindNodeByEmail(std::string_view email);
  Result<StoredNode> AddNode(const NodeMGRrec& node);
  // Fails for a node that was not found, and for one whose address has been changed.
  IoResult SaveCurrentNode(const StoredNode& node) { return Nodes().Save(node); }

  // Magic names, in index order. What the searches point to is valid until CloseTables.

  // The next entry whose mask matches the name and that holds for the file echo, both ignoring case; null at the end.
  const MagicFileMgrRec* FindMagicForFile(std::string_view fileName, std::string_view tag, MagicWalk& walk);
  // The next entry of one of the kinds; of any kind when none is given.
  const MagicFileMgrRec* NextMagicForKinds(std::initializer_list<MagicKind> kinds, MagicWalk& walk);

  // Groups.

  // Reads the groups anew and gives them in index order or, with `byGroup`, one for each number from 0 to 255, the
  // undefined ones without masks, title or record (number 65535).
  std::vector<GrpFileMgrIdx> LoadGroupTable(bool byGroup);
  // Empty for an undefined group.
  std::string GroupName(std::uint8_t group);
  // A new file echo from the group that best fits its tag and serves its uplink.
  std::optional<FileMGRrec> AreaFromGroupTemplate(std::string_view tag, std::uint8_t uplink) const;

  // The reports that are not disabled, read anew in index order.
  std::vector<GroupMgrRec> LoadReportTable() const;

  // Lets go of every table, so that its files can be opened elsewhere. The next use reads them anew. A file that cannot
  // be closed may have lost what was written to it; that is logged.
  void CloseTables();

  // The list of BBS file areas. The first use opens it, with TALIK when it is out of date; it may stay closed.
  FileAreaList& FileAreas();
  // The list as it is, for a caller that opens it itself to learn the outcome.
  FileAreaList& UnopenedFileAreas();

  PreReleases& PreReleaseList() { return preReleases_; }
  PendingTicFiles& PendingFiles() { return pendingFiles_; }
  TempNames& Temps() { return temps_; }
  ArchiveMarks& Marks() { return marks_; }
  ProgramRunner& Programs() { return programs_; }

 private:
  // Nothing when the files are missing.
  template <typename Traits>
  std::optional<KeyedFile<Traits>> OpenRecordFile(Traits traits = {}) const;
  void Closed(const IoResult& closed, std::string_view dataName) const;

  AreaTable<FAreasTraits>& FileEchoes();
  AreaTable<MAreasTraits>& MsgAreas();
  NodeTable& Nodes();
  const std::vector<MagicFileMgrRec>& MagicNames();

  std::string systemDir_;
  Log& log_;
  bool forRun_ = false;
  GORVANcfg setup_;
  PathTranslator translator_;
  TempNames temps_;
  ArchiveMarks marks_;
  ProgramRunner programs_;
  PreReleases preReleases_;
  PendingTicFiles pendingFiles_;
  FileAreaList fileAreas_;
  bool fileAreasTried_ = false;

  std::optional<AreaTable<FAreasTraits>> fileEchoes_;
  std::optional<AreaTable<MAreasTraits>> msgAreas_;
  std::optional<NodeTable> nodes_;
  std::optional<std::vector<MagicFileMgrRec>> magicNames_;
  std::optional<std::vector<GrpFileMgrIdx>> groups_;
  // For each AddressDistance of a configured address that address, or nothing when several share it.
  std::unordered_map<std::uint32_t, std::optional<netaddress>> keyOwners_;
};

}  // namespace gorvan
