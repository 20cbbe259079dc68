#pragma once

namespace gorvan {

// What a processing run has done. Whoever does something counts it here; the closing statistics, the flag files and
// the exit code are drawn from it.
struct RunCounters {
  // Messages
  int NetmailWritten = 0;   // into the netmail folder
  int NetmailScanned = 0;   // handled by the netmail scan
  int ReportsPosted = 0;    // new-file reports
  int NotifyPosted = 0;     // notify and bill messages
  int FileFindFound = 0;    // messages accepted as FileFind requests
  int FileFindReplies = 0;  // posted
  int MgrRequests = 0;      // AreaMgr requests, uplink requests sent again, echoes linked again, credits changed

  // File echoes
  int FilesImported = 0;
  int FilesHatched = 0;
  int FilesExported = 0;
  int DupeFiles = 0;
  int BadTics = 0;
  int UnknownAreaTics = 0;
  int EchoesAutoAdded = 0;
  int MagicActions = 0;
  int NewFilesFound = 0;  // in BBS file areas
  double CostIn = 0;      // of the files received
  double CostOut = 0;     // charged for the files sent

  // Requests
  int FilesRequested = 0;  // files sent for them
  int ServiceRequests = 0;

  // Internet transfer
  int InetSentCount = 0;
  int InetRcvdCount = 0;
  int InetAckCount = 0;      // acknowledgements received
  int InetErrCount = 0;      // error mails received
  int InetCorruptCount = 0;  // parts that failed their CRC
  int InetResentCount = 0;
  int InetFreqCount = 0;  // file-request mails handled
  int InetDupeCount = 0;  // parts received a second time

  // What waits until the operator mends its cause, such as a *.MSG folder that is full, a damaged message base or an
  // archiver that cannot be found. The run goes on, and ends with the exit code of a failure, whatever else it did.
  int Failures = 0;
};

}  // namespace gorvan
