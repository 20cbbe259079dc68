// PackProcs that bring the records of the configuration files to their current layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/byte_set.h"
#include "ui/records/record_hooks.h"

namespace gorvan {

// For a FileMGRrec, a NodeMGRrec and a report's GroupMgrRec. A record that is up to date stays as it is.
void UpgradeFileEchoRecord(std::string& record);
void UpgradeNodeGroups(std::string& record);
void UpgradeGroupRecord(std::string& record);

// These end a FileMGRrec or an EchoMGRrec after the last link that the setup's MaxConnected allows. Below 255 links the
// result is not a file that a processing run can read.
PackProc FileEchoRecordSize(std::uint8_t maxConnected);
PackProc EchoAreaRecordSize(std::uint8_t maxConnected);

// The codes of the text's characters.
ByteSet StringToCharSet(std::string_view text);

}  // namespace gorvan
