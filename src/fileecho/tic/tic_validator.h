// Deciding whether a TIC and its file are taken in.
#pragma once

#include <string>
#include <vector>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

enum class TicResult { Refused, Accepted, NotForUs, Duplicate, Incomplete };

struct Verdict {
  TicResult Result = TicResult::Accepted;
  // Why it is Refused or a Duplicate.
  std::string ErrorText;
  // For the header in the log.
  std::vector<std::string> Warnings;
  // The dupe database knows the file, whether or not that keeps it out.
  bool IsDupe = false;
};

enum class TicSource {
  Inbound,
  // It was accepted once, and has waited in the queue beside its file. Sender and dupes are not checked again.
  PreRelease,
};

// Fills in the arrival's Echo and Found as far as the checks get, and gives its TIC the true name, size, date and CRC
// of the file. Once the sender has proved who he is, it may add the echo, connect him to it and make its directory.
Verdict ValidateTic(TicContext& context, Arrival& arrival, const std::string& ticDir, TicSource source);

// It is the address of one of AreaMgr's uplinks.
bool IsUplink(const GORVANcfg& setup, const netaddress& address);

// In an echo that is open to new senders this connects the system, or gives its link the right, and saves the echo.
bool NodeMaySendInArea(TicContext& context, const netaddress& address, StoredEcho& echo);

}  // namespace gorvan
