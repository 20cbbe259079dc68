// A station that answers file requests, and what its answers look like.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filebase/file_lists.h"
#include "msgbase/pkt/pkt_reader.h"
#include "msgbase/poster.h"
#include "reports/notify/notifier.h"
#include "robots/freq/file_request.h"
#include "shared/text/concat.h"
#include "support/sample_templates.h"
#include "support/station.h"

namespace gorvan::test {

inline constexpr netaddress kRequester{2, 280, 300, 0};

struct FreqStation : Station {
  FreqStation() {
    InstallSampleTemplates(*this);
    setup.FileRequest.ReportTemplate = "REQUEST";
    setup.FileRequest.InternetReportTemplate = "REQUEST";
    setup.FileRequest.PublicGroups = StrToByteSet("0");
    setup.FileRequest.ResponseStyle = ResponseStyleType::PlusMinus;
  }

  // A file of `size` bytes, given as the path below the station's directory.
  std::string File(std::string_view name, std::size_t size = 10) { return dir.Write(name, std::string(size, 'x')); }

  FreqSessionRec Session(bool listed = true, bool isProtected = false) const {
    return {.Requester = kRequester,
            .SysOp = "Ann Other",
            .Listed = listed,
            .Protected = isProtected,
            .ResponseList = dir / "response.lst",
            .SessionType = "UNSECURE"};
  }

  // Answers the names, each "NAME" or "NAME !PASSWORD", and gives the response list.
  std::string Request(const FreqSessionRec& session, std::string_view names, const StoredNode& node = {}) {
    Config& config = Reopen();
    Poster poster(config, log, counters);
    Notifier notifier(config, poster, log, counters);
    FileLists lists(config, log);
    const FreqServices services{config, log, counters, poster, notifier, lists};
    items.clear();
    ParseRequestLine(names, items);
    const FreqRequester requester{session, node, 0, setup.FileRequest.ReportTemplate.Str()};
    answered = ProcessFileRequest(services, requester, items);
    return dir.Exists(session.ResponseList) ? dir.Read(session.ResponseList) : "";
  }

  // The texts of the messages in the packets of a directory.
  std::vector<std::string> PacketTexts(std::string_view directory) const {
    std::vector<std::string> texts;
    for (const std::string& name : dir.List(directory)) {
      Result<PktReader> packet = PktReader::CreateReadOnly(Path::Exact(dir / Concat(directory, "/", name)));
      while (const auto message = packet->ReadMessage()) texts.push_back(message->Text);
    }
    return texts;
  }

  std::vector<FreqItem> items;
  bool answered = false;
};

}  // namespace gorvan::test
