#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "msgbase/kludge_lines.h"
#include "msgbase/poster.h"
#include "reports/notify/notifier.h"
#include "robots/areamgr/areamgr.h"
#include "support/robot_mail.h"
#include "support/station.h"

namespace gorvan::test {

// A netmail that was written.
struct Mail {
  NetMail Header;
  std::string Text;
  // Without kludges and tear line, and with LF for CR.
  std::string Body;

  std::uint16_t ToNode() const { return Header.DestNode; }
};

// A hub whose link has the password SECRET. Each template answers with its own name and the address of its reader.
// Every request is a run of its own.
class AreaMgrFixture : public testing::Test {
 protected:
  static constexpr std::string_view kRequestFile = "in/1.MSG";

  AreaMgrFixture() {
    link.MgrPassword = "SECRET";
    station.setup.KeepAreaMgrRequests = false;
    station.setup.AreaMgrCommands = OptionBits<AreaMgrCommand>::FromWord(0xFFFF);
    for (const char* name : {"QUERY", "UNLINKED", "LIST", "STATUS", "FILEMGR", "AREAMGR", "PAUSE", "RESUME"}) {
      station.dir.Write(Concat("templates/", name, ".apl"), Concat(name, " @MSGTOAKA\n"));
    }
  }

  // The netmail that the work writes, in order.
  template <typename Work>
  std::vector<Mail> Run(Work work) {
    Config& config = station.Reopen();
    Poster poster(config, station.log, station.counters);
    Notifier notifier(config, poster, station.log, station.counters);
    Forwarder forwarder(config, station.log, station.counters, poster);
    FileLists lists(config, station.log);
    AreaMgr robot({config, station.log, station.counters, poster, notifier, forwarder, lists});
    work(robot);
    return TakeMail();
  }

  std::vector<Mail> Deliver(std::string_view message, RobotKind kind = RobotKind::FileEchoes) {
    const Path file = station.dir.Write(kRequestFile, message);
    return Run([&](AreaMgr& robot) { robot.ProcessAreaMgrMessage(file, kind); });
  }

  std::vector<Mail> Request(std::string_view text, RobotKind kind = RobotKind::FileEchoes) {
    return Deliver(RequestMessage(kLink, kHub, "GORVAN", "secret", text), kind);
  }

  static std::vector<std::string> Bodies(const std::vector<Mail>& mails) {
    std::vector<std::string> bodies;
    for (const Mail& mail : mails) bodies.push_back(mail.Body);
    return bodies;
  }

  // The receipt for area changes.
  static std::string Receipt(std::string_view lines, int added, int removed, std::string_view noun = "fileecho") {
    return Concat(lines, '\n', added, ' ', noun, "(s) added\n", removed, ' ', noun, "(s) removed\n");
  }

  StoredNode Node(const netaddress& address = kLink) { return station.Open().FindNode(address); }

  std::optional<LinkFlags> LinkOf(std::string_view tag, const netaddress& address = kLink) {
    return FindExport(station.Open().FindFileArea(tag).value().Links, address);
  }

  bool RequestIsMarkedReceived() const {
    return DecodeMsgFile(station.dir.Read(kRequestFile))->Header.Attribute.Has(MsgAttribute::Received);
  }

  Station station;
  NodeMGRrec& link = station.AddNode(kLink);

 private:
  static std::string BodyOf(std::string_view text) {
    std::string body;
    while (!text.empty()) {
      const std::string_view line = TakeLine(text);
      if (!IsKludgeLine(line) && !line.starts_with("---")) body += Concat(line, '\n');
    }
    while (body.ends_with("\n\n")) body.pop_back();
    return body;
  }

  std::vector<Mail> TakeMail() const {
    std::vector<std::string> names = station.dir.List("netmail");
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); });
    std::vector<Mail> mails;
    for (const std::string& name : names) {
      const TMsgMessage message = DecodeMsgFile(station.dir.Read("netmail/" + name)).value();
      mails.push_back({message.Header, message.Text, BodyOf(message.Text)});
      station.dir.Remove("netmail/" + name);
    }
    return mails;
  }
};

}  // namespace gorvan::test
