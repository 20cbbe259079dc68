// A station on which netmail scans are run, with stand-ins for the robots and the internet transfer.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msgbase/poster.h"
#include "robots/scan/netmail_scan.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/stored_netmail.h"

namespace gorvan::test {

// Scan empties `shown` alone: requests, sentFiles and mails grow over all scans of a test, and the
// folders keep what the last scan left. The receivers capture `this`, so a station must not be
// copied or moved.
struct ScanStation : Station {
  struct Mail {
    PacketRecord Header;
    std::string Text;
  };

  ScanStation() {
    commands.CmdScan = commands.CmdMgr = true;
    // Notes the request without touching the message, which is why requests are still in the
    // folder after a scan.
    receivers.ProcessAreaMgrMessage = [this](const Path& message, RobotKind robot) {
      requests.push_back(Concat(message.Name(), robot == RobotKind::FileEchoes ? " files" : " mail"));
    };
    receivers.SendFileToNode = [this](const Path& file, bool encode, const NodeMGRrec&) {
      // Reads the file at the moment of the transfer, before the scan can delete or empty it.
      if (internetWorks) sentFiles.push_back(Concat(file.Name(), '=', dir.Read(file.Text()), encode ? " encoded" : ""));
      return internetWorks;
    };
  }

  // A whole run.
  void Scan() {
    shown.clear();
    Config& config = Reopen();
    Poster poster(config, log, counters);
    // With internetWorks off it records nothing and returns false, as a failed transfer would.
    poster.RegisterInternetWriter([this](const PacketRecord& hdr, const MessageText& text) {
      if (internetWorks) mails.push_back({hdr, std::string(text.Whole())});
      return internetWorks;
    });
    Outbound outbound(config, log);
    ScanNetmail(config, log, counters, poster, outbound, commands, receivers);
  }

  void Store(int number, const StoredNetmail& message) {
    dir.Write(Concat("netmail/", number, ".msg"), message.Encoded());
  }

  // Returns the record itself, so that a test can add a password or other settings before it
  // scans.
  NodeMGRrec& ServeByHoldingDir(const netaddress& address) {
    NodeMGRrec& node = AddNode(address);
    node.HoldingDir = dir.MakeDir("hold");
    node.CopyOtherFiles = true;
    return node;
  }

  // Each node served this way gets the same internet address, so it cannot tell two of them apart
  // in `mails`.
  NodeMGRrec& ServeByInternet(const netaddress& address) {
    setup.Internet.OwnAddress = "hub@example.org";
    NodeMGRrec& node = AddNode(address);
    node.InternetAddress = "link@example.org";
    node.InternetSend = InternetSendType::EverythingOnHold;
    return node;
  }

  CommandLine commands;
  ScanReceivers receivers;
  bool internetWorks = true;
  std::vector<std::string> requests;
  std::vector<std::string> sentFiles;
  std::vector<Mail> mails;
};

}  // namespace gorvan::test
