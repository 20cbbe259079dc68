// Netmail and files over internet mail. Nothing here speaks to a server: mail is put into, and taken from, the files of
// the operator's mail client.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "config/stored.h"
#include "shared/files/path.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

class Config;
class Poster;

// Answers a file request that came by mail. The list (GIRF.$$$ in the system directory) holds the requester's e-mail
// address and then one request to a line. The processor replaces it by the response list: one path of this host to a
// line, with "-" or "^" in front for a file to erase once it is sent, and "+" or nothing for one to keep.
//
// True only when it has written that response list; otherwise nothing is sent. The caller erases the list. The
// requester is the node with that e-mail address, if his NodeFound says so.
using InternetRequestProcessor = std::function<bool(const Path& list, const StoredNode& requester)>;

// The run's one internet transfer. For as long as it lives it is also the poster's internet writer, so a message, with
// or without files, is sent by posting it with an EMail address:
//
// - With Attach, the files are hdr.AttachedFiles; when one of them cannot be read, the posting fails and nothing goes.
// - Without such a list the words of the subject are taken for paths, and those that do not exist are passed over. So
//   whoever passes on a stranger's message fills the list, or clears Attach when there is nothing to put in it.
// - Zapp erases the files and Truncate empties them, once all have been sent.
class InternetMail {
 public:
  // All four must outlive it. It touches no file until it is used.
  InternetMail(Config& config, Log& log, RunCounters& counters, Poster& poster);
  InternetMail(const InternetMail&) = delete;
  InternetMail& operator=(const InternetMail&) = delete;
  ~InternetMail();

  // Without one, file requests stay in the mailbox.
  void SetRequestProcessor(InternetRequestProcessor processInternetFileRequest);

  // Sends a file to the node's e-mail address. Encoded, it goes in parts that are sent again until they are
  // acknowledged. True when the mail client has all of the file, which the caller may then erase; false, after a log
  // line, when the file cannot be read or a mail cannot be written. It never changes the file.
  [[nodiscard]] bool SendFileToNode(const Path& file, bool encode, const NodeMGRrec& node);

  // The steps of a run, in their order. Folders are as they are on disk.

  // Handles and removes the transfer mails and file requests among the incoming mail. Parts go into the spool in the
  // system directory. Other mail, and what cannot be stored or answered now, stays.
  void ScanIncomingMail();
  // Makes a file in `fileFolder`, or a netmail, of every item whose parts are all there.
  void ProcessInternetSpool(std::string_view spoolFolder, std::string_view fileFolder);
  // Drops the parts that were used or have waited too long.
  void PurgeInternetSpool(std::string_view spoolFolder);
  // Forgets the mails that were acknowledged, and sends those again that were damaged or got no answer.
  void ProcessInternetLog();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace gorvan
