// What a template's macros read from whoever uses it.
#pragma once

#include <optional>
#include <string>

#include "reports/to_be_rep_rec.h"
#include "shared/records/file_echo.h"
#include "shared/records/node.h"

namespace gorvan {

// The message that the text is for.
struct TemplateHeader {
  int AkaIndex = 0;    // selects @AKATOUSE; outside 0 to 40 it is the main address
  netaddress Address;  // @MSGTOAKA
  std::string MsgTo;
  std::string MsgFrom;
  std::string Subject;
};

// The records on show. Opening and restarting a template clear them, so they are filled in afterwards.
struct TemplateContext {
  // The @FILTER macros rewrite its description.
  ToBeRepRec CurrentFile;
  // Without one, the node macros are empty. @BILLTOTAL lowers its credit; saving that is up to the caller.
  std::optional<NodeMGRrec> Node;
  // Without one, @DESTDIR, @SYSTEMS, @RAIDLEVEL and @RAIDFLAGS are empty.
  std::optional<FileMGRrec> FileEcho;

  char EchoStat = '\0';
  std::string AvgFiles;
  std::string AvgKB;
};

}  // namespace gorvan
