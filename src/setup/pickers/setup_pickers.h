// Small windows for a value that names an entry of the setup record. An entry that is not defined cannot be chosen,
// and Esc gives the current value back. They are laid out for the centred screen.
#pragma once

#include <cstdint>
#include <string>

#include "setup/setup_session.h"
#include "shared/records/msg_area.h"

namespace gorvan {

// A row above the addresses, which gives kNoPreferredAka.
enum class ExtraAkaRow { None, Match, Setup };

// An index into the own addresses.
int PickAkaAddress(SetupSession& session, int current, ExtraAkaRow extraRow, int helpTopic);

// Enter marks or unmarks an address. Esc ends, and keeps the changes.
void PickSeenByAkas(SetupSession& session, SeenByList& akas, int helpTopic);

enum class ArchiverRows {
  Archivers,           // 1 to 10
  WithNone,            // and 0
  WithNoneAndProgram,  // and FileMGRrec::kConvertByProgram
};

std::uint8_t PickArchiver(SetupSession& session, std::uint8_t current, ArchiverRows rows, int helpTopic);

// Writes four characters; nothing for a number that PickArchiver cannot give.
void ShowArchiverName(SetupSession& session, int column, int row, Colour colour, std::uint8_t number);

// From 1; 0 for anyone.
std::uint8_t PickUplink(SetupSession& session, std::uint8_t current);

// From 1; 0 for a random one.
std::uint8_t PickOriginLine(SetupSession& session, std::uint8_t current, int helpTopic);

}  // namespace gorvan
