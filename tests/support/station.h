#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "shared/records/bbs_area_sets.h"
#include "shared/run_counters.h"
#include "support/recording_log.h"
#include "support/temp_dir.h"

namespace gorvan::test {

inline constexpr netaddress kHub{2, 280, 100, 0};
inline constexpr netaddress kUplink{2, 280, 1, 0};
inline constexpr netaddress kLink{2, 280, 200, 0};
inline constexpr netaddress kOtherLink{2, 281, 300, 0};

// A whole station in a temporary directory. Describe it, then open it:
//
//   Station station;
//   station.AddNode(kUplink).EchoPassword = "SECRET";
//   station.AddEcho("GAMES", {kUplink, kLink}).Options.Set(EchoOption::DupeCheck);
//   Config& config = station.Open();
//
// It has the default setup with a flow-file mailer, the real zip and unzip as its only archiver (number 5), no virus
// scanner, and these directories: system/ (the configuration and gorvan.log), in/, out/ (packets and bundles),
// flow/out/ (the mailer's outbound), netmail/, msgbase/, queue/, tic/, bad/, temp/, templates/, bills/ and
// files/<tag>/.
class Station : public RecordingLog {
 public:
  explicit Station(const netaddress& address = kHub);
  // Below another parent, such as RamDisk().
  Station(const netaddress& address, std::string_view parent);

  // Each gives the new record, to be changed until the station is saved.

  // A system that gets normal TICs and may use every group. A node that is there already is given again.
  NodeMGRrec& AddNode(const netaddress& address);
  // An echo with its directory, whose links may send and receive and are added as nodes.
  FileMGRrec& AddEcho(std::string_view tag, const std::vector<netaddress>& links = {});
  // The same for a message area, kept as *.MSG files in msgbase/<tag>/.
  EchoMGRrec& AddMsgArea(std::string_view tag, const std::vector<netaddress>& links = {});
  // A group whose new echoes lie below files/.
  GrpFileMgrRec& AddGroup(std::uint8_t number, std::string_view title, std::string_view areaMasks = "*");
  MagicFileMgrRec& AddMagic(MagicKind kind, std::string_view fileMask);
  HatchMGRrec& AddHatch(std::string_view tag, std::string_view fileSpec);
  GroupMgrRec& AddReport(std::string_view templateName);
  // An area that FileFind serves. AREAS.GVN is written only when there is one.
  AreaMGRRec& AddFileFindArea(std::string_view name);

  // Writes the configuration as described, for a program to run on.
  void Save();
  // The configuration of the present run. The first call saves the station and begins a run.
  Config& Open();
  // Ends the run and begins another on the files as they are now, with fresh counters.
  Config& Reopen();
  // Ends the run, so that another process can open the files.
  void Close();

  std::string SystemDir() const { return dir / "system/"; }
  // What has reached the main log file.
  std::string LogText() const;
  // What waits in the inbound `in`, in order: its files, and "<packet> marked" for each packet there or gone that the
  // tosser keeps marks for.
  std::vector<std::string> Waiting() const;

  TempDir dir;
  GORVANcfg setup;
  RunCounters counters;

 private:
  void Describe(const netaddress& address);
  void Link(ExportArray& list, const std::vector<netaddress>& links);

  std::deque<NodeMGRrec> nodes_;
  std::deque<FileMGRrec> echoes_;
  std::deque<EchoMGRrec> msgAreas_;
  std::deque<GrpFileMgrRec> groups_;
  std::deque<MagicFileMgrRec> magicNames_;
  std::deque<HatchMGRrec> hatchEntries_;
  std::deque<GroupMgrRec> reports_;
  std::deque<AreaMGRRec> fileFindAreas_;
  bool saved_ = false;
  std::unique_ptr<Config> config_;
};

}  // namespace gorvan::test
