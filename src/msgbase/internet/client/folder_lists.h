// The text files in which PMMail and MR/2 ICE list the mails of a folder, one to a line.
#pragma once

#include <cstdint>
#include <string_view>

#include "msgbase/internet/client/mail.h"
#include "shared/files/io_result.h"
#include "shared/time/clock.h"

namespace gorvan::internet {

inline constexpr std::string_view kPmmailList = "FOLDER.BAG";
inline constexpr std::string_view kMr2iList = "MR2I.OUT";

// These two add the line of a mail that was just written to the list beside its file.
IoResult PmmailWriteBag(const SMTPobj& mail, const Path& mailFile, FileTime now);
IoResult Mr2iWriteEntry(const SMTPobj& mail, const Path& mailFile, FileTime now);

// These two drop the line of a mail file. All other bytes stay, and a missing list needs nothing done.
IoResult PmmailRemoveBagEntry(const Path& list, std::string_view fileName);
IoResult Mr2iRemoveEntry(const Path& list, std::string_view fileName);

}  // namespace gorvan::internet
