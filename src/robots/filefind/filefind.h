// The FileFind robot: it answers messages to "GORVAN" whose subject says which files are looked for.
//
//   FileFind fileFind({config, log, counters, poster, lists});   // loads the areas
//   fileFind.ScanMessageBases();
//   ... the netmail scan and the flow files hand packets to ScanPacket, while ScansPackets() ...
//   fileFind.ProcessRequests();
#pragma once

#include "archive/archives.h"
#include "filebase/fdb_handler.h"
#include "robots/filefind/filefind_areas.h"
#include "robots/filefind/intake.h"
#include "robots/filefind/waiting_packets.h"
#include "shared/files/path.h"

namespace gorvan {

class Config;
class FileLists;
class Log;
class Poster;
struct RunCounters;

struct FileFindServices {
  Config& Station;
  Log& Logger;
  RunCounters& Counters;
  Poster& Posting;
  FileLists& Lists;
};

class FileFind {
 public:
  explicit FileFind(const FileFindServices& services);

  // Queues the requests of the message bases, and decides whether packets are scanned too: then first those whose
  // replies an earlier run could not store.
  void ScanMessageBases();
  // Whether packets for this system are to be handed to ScanPacket in this run.
  bool ScansPackets() const { return scansPackets_; }
  // For the netmail scan and the flow files: true when the packet or bundle is done with.
  bool ScanPacket(const Path& file);
  // Answers what has been queued, and empties the queue. A packet goes once the replies to its requests are stored.
  void ProcessRequests();

 private:
  FileFindServices services_;
  FileFindAreas areas_;
  RequestIntake intake_;
  WaitingPackets waiting_;
  Archives archives_;
  // One handler for the file lists of every BBS type.
  FDBRegistry registry_;
  bool scansPackets_ = false;
};

}  // namespace gorvan
