#pragma once

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/internet/internet_mail.h"
#include "msgbase/poster.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan::test {

// Bytes of every value, the same for the same size.
inline std::string ArbitraryBytes(std::size_t size) {
  std::minstd_rand random(size);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() >> 8);
  return bytes;
}

// A station with a mail client that keeps *.TXT files in mail/in/ and mail/out/. Copies are kept in mail/sent/.
class MailStation : public Station {
 public:
  MailStation(const netaddress& address, std::string_view email) : Station(address, RamDisk()) {
    InternetRec& internet = setup.Internet;
    internet.OwnAddress = email;
    internet.ClientPath = dir.MakeDir("mail/in");
    internet.ClientOutPath = dir.MakeDir("mail/out");
    internet.SentFilesPath = dir / "mail/sent";
    internet.InExtension = "TXT";
    internet.UucpName = "gate";
  }

  // These two begin a run at their first use.
  InternetMail& Mail() {
    if (!mail_) mail_.emplace(Open(), log, counters, poster_.emplace(Open(), log, counters));
    return *mail_;
  }
  Poster& Posting() {
    Mail();
    return *poster_;
  }

  // The internet steps of a run.
  void Run() {
    Mail().ScanIncomingMail();
    Mail().ProcessInternetSpool(SystemDir(), dir / "in/");
    Mail().PurgeInternetSpool(SystemDir());
    Mail().ProcessInternetLog();
  }

  // What the mail client does.
  std::vector<std::string> TakeOutgoing() {
    std::vector<std::string> mails;
    for (const std::string& name : dir.List("mail/out")) {
      mails.push_back(dir.Read("mail/out/" + name));
      dir.Remove("mail/out/" + name);
    }
    return mails;
  }
  void Deliver(const std::vector<std::string>& mails) {
    for (const std::string& mail : mails) dir.Write(Concat("mail/in/", ++delivered_, ".txt"), mail);
  }

  // The record that another station has of this one.
  NodeMGRrec AsNode() const {
    NodeMGRrec node;
    node.Address = setup.MainAddress();
    node.SysOp = "Ann Other";
    node.InternetAddress = setup.Internet.OwnAddress;
    return node;
  }

 private:
  std::optional<Poster> poster_;
  std::optional<InternetMail> mail_;
  int delivered_ = 100000;
};

}  // namespace gorvan::test
