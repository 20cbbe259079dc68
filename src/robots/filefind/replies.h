// The replies to a run's FileFind requests.
#pragma once

#include <vector>

#include "robots/filefind/filefind_areas.h"
#include "robots/filefind/filefind_request.h"

namespace gorvan {

class Config;
class FDBRegistry;
class FileLists;
class Log;
class Poster;
struct RunCounters;

struct ReplyServices {
  Config& Station;
  Log& Logger;
  RunCounters& Counters;
  Poster& Posting;
  FileLists& Lists;
  const FDBRegistry& Registry;
};

// Drops the requests that cannot be answered, searches the file bases once for the others, and posts one reply to
// each request that found something. The queue is empty afterwards.
void ProcessFileFindRequests(std::vector<FileFindReqObj>& queue, const FileFindAreas& areas,
                             const ReplyServices& services);

}  // namespace gorvan
