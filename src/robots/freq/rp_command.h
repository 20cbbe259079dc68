// The Rp command, by which a mailer has a file request answered during the session: it describes the session by
// positional words or by an SRIF file, and sends what the response list names.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "robots/freq/freq_session.h"

namespace gorvan {

// The session as the six words "address sysop speed SECURE response [request]" describe it. A blank in the SysOp name
// is written "_". Such a requester counts as listed.
FreqSessionRec ParseRpOptions(std::span<const std::string> words, const netaddress& mainAddress);

// The session of a Standard Request Information File. A file that cannot be opened leaves it as it is, and gives
// the reason.
IoResult ReadSrifFile(const Path& file, const netaddress& mainAddress, FreqSessionRec& session);

// The words of the program that follow the command word Rp: "-SRIF" and the file, or the positional words.
void RpCommand(const FreqServices& services, std::span<const std::string> words);

// The words of a program's arguments that follow the command word Rp; none when there is no such word.
std::span<const std::string> RpWords(std::span<const std::string> arguments);

}  // namespace gorvan
