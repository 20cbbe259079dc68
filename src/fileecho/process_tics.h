// The File command: everything that brings files into the file echoes.
#pragma once

namespace gorvan {

class Config;
class FileLists;
class Forwarder;
class Log;
class Poster;
struct CommandLine;
struct RunCounters;

// What the TIC processing uses of a run.
struct TicServices {
  Config& Station;
  Log& Logger;
  RunCounters& Counters;
  const CommandLine& Switches;
  Poster& Mail;
  FileLists& Lists;
  Forwarder& Links;
};

// Runs the magic names that need no TIC and the scan for new files, unpacks TIC archives, handles every TIC of the
// inbound directories, hatches, and releases the pre-release files whose day has come.
//
// What a file came from is given up only when the file is in its echo and queued for every link, and the record of the
// TIC road says which links have it. So a run that is killed, or whose writes fail, never loses a file, and the next
// sends again at most the one file, or one write of a flow file, that the kill met. Files that stay
// in the inbound for a later run are entered in the station's PendingFiles.
void ProcessTics(const TicServices& services);

}  // namespace gorvan
