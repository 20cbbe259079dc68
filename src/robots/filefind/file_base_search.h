// One walk through the BBS file lists for all FileFind requests of a run.
#pragma once

#include <span>

#include "robots/filefind/filefind_areas.h"
#include "robots/filefind/filefind_request.h"

namespace gorvan {

class Config;
class FDBRegistry;
class FileLists;
class Log;

// Opens each file area that some request searches once, and tests every entry against every request that searches
// it, in queue order. What matches is stored as a hit of the request.
void SearchFileBases(std::span<FileFindReqObj> requests, const FileFindAreas& areas, Config& config,
                     const FDBRegistry& registry, FileLists& lists, Log& log);

// Whether the file matches one of the request's chains. The name and the description are given in upper case.
bool MatchesRequest(const FileFindReqObj& request, std::string_view upperName, std::string_view upperDescription);

}  // namespace gorvan
