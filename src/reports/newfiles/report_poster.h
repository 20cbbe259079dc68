#pragma once

namespace gorvan {

class Config;
class Log;
class Poster;
struct RunCounters;

// The Announce command: posts every report that has queued files in its groups, into its message area and to its
// systems, and then empties the queue. The queue stays when the report definitions cannot be opened.
void AnnounceNewFiles(Config& config, Poster& poster, Log& log, RunCounters& counters);

}  // namespace gorvan
