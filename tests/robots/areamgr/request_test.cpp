#include "robots/areamgr/request.h"

#include <gtest/gtest.h>

#include "robots/areamgr/envelope.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan::areamgr {
namespace {

// What a request holds, in a few words.
std::string Summary(const AreaMgrRequest& request) {
  std::vector<std::string> items;
  const auto sign = [](LinkChange change) { return change == LinkChange::Connect ? '+' : '-'; };
  if (request.Maintained) items.push_back("from " + AddressToStr(*request.Maintained));
  if (request.AllAreas) items.push_back(Concat(sign(*request.AllAreas), "all"));
  for (const AreaRequest& area : request.AreaRequests) items.push_back(Concat(sign(area.Change), area.Tag));
  for (const ResendRequest& resend : request.Resends) items.push_back(Concat(resend.FileMask, " of ", resend.Tag));
  if (!request.MgrPassword.empty()) items.push_back(Concat("password ", request.MgrPassword));
  if (request.Compression) items.push_back(Concat("archiver ", *request.Compression));
  if (request.TicMode) items.push_back(Concat("tic ", static_cast<int>(*request.TicMode)));
  if (request.Query) items.push_back("query");
  if (request.List) items.push_back("list");
  for (const RequestErrorEntry& error : request.Errors) {
    items.push_back(Concat(error.Error == RequestError::UnknownCommand ? "unknown '" : "syntax '", error.Text, '\''));
  }
  return Join(items, ", ");
}

class RequestLanguage : public testing::Test {
 protected:
  RequestLanguage() {
    station.AddEcho("GAMES").Group = 7;
    station.AddEcho("MAPS").Group = 8;
    station.AddEcho("TOOLS").Group = 7;
    station.AddMsgArea("CHAT").Group = 7;
  }

  AreaMgrRequest Parse(std::string_view text, RobotKind kind = RobotKind::FileEchoes,
                       RequestSource source = RequestSource::Message) {
    AreaMgrRequest request;
    ParseRequestText(request, text, {kind, source, station.Open().Setup(), *AreasOf(kind, station.Open())});
    return request;
  }

  test::Station station;
};

TEST_F(RequestLanguage, ReadsWordsCommandsAndErrors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"games\r+maps\n- tools\r\n", "+GAMES, +MAPS, -TOOLS"},
      {"+games,+maps %query", "+GAMES"},
      {"% q, %l +games", "+GAMES, query, list"},
      {"\r   \r\001PID: x\rin \001 line", ""},
      {"+games\r--- Editor 1.0\r+maps", "+GAMES"},
      {"+", "++"},
      {"%+", "+all"},
      {"%-all %+allx", "-all, unknown '%+ALLX'"},
      {"%+7 %-8 %+256 %+x", "+GAMES, +TOOLS, -MAPS"},
      {"%password=new", "password NEW"},
      {"%password = new", "+NEW, password ="},
      {"%p  123456789012345678901234", "password 12345678901234567890"},
      {"%password", "syntax '%PASSWORD '"},
      {"%c zip", "archiver 5"},
      {"%compression rar\r%compression", "syntax '%COMPRESSION RAR', syntax '%COMPRESSION '"},
      {"%tick fast", "syntax '%TICK FAST'"},
      {"%tick advanced\r%tick fast", "tic 2"},
      {"%resend games:a*.zip %q", "A*.ZIP of GAMES, query"},
      {"%resend games", "+GAMES, syntax '%RESEND'"},
      {"%from 300.1", "from 2:280/300.1"},
      {"%from 2:281/300@fidonet", "from 2:281/300"},
      {"%q\r%from\r+games", "query, syntax '%FROM '"},
      {"%q\r%from 280/65636\r+games", "query, syntax '%FROM 280/65636'"},
      {"%rescan", "unknown '%RESCAN'"},
  };
  for (const auto& [text, summary] : cases) EXPECT_EQ(Summary(Parse(text)), summary) << text;
}

TEST_F(RequestLanguage, DependsOnTheRobotAndTheSource) {
  EXPECT_EQ(Summary(Parse("%rescan %+7\r%tick\r%e\r%resend", RobotKind::MsgAreas)),
            "+CHAT, unknown '%TICK', unknown '%E', unknown '%RESEND'");
  EXPECT_EQ(Summary(Parse("games,-maps %q", RobotKind::FileEchoes, RequestSource::CommandLine)),
            "+GAMES, -MAPS, query");
}

TEST_F(RequestLanguage, IgnoresWhatIsOverTheLimits) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "%resend a:b %what %+7 +x\r";
  const AreaMgrRequest request = Parse(text);
  EXPECT_EQ(request.AreaRequests.size(), 2048U);
  EXPECT_EQ(request.Errors.size(), 255U);
  EXPECT_EQ(request.Resends.size(), 100U);
}

TEST(RequestEnvelope, TakesEachAddressFromTheBestSource) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "2:10/20 > 2:30/40"},
      {"\001FMPT 3\r\001TOPT 4\r", "2:10/20.3 > 2:30/40.4"},
      {"\001FMPT 3\r\001TOPT 4\r\001INTL 1:2/3 4:5/6\r", "4:5/6.3 > 1:2/3.4"},
      {"\001INTL 1:2/3 4:5/6\r\001MSGID: 7:8/9.1@net 00000001\r", "7:8/9.1 > 1:2/3"},
      {"\001MSGID: 7:8/9 00000001\r\001INTL 1:2/3 4:5/6\r", "7:8/9 > 1:2/3"},
      {"\001MSGID: 7:8/9 00000001\r", "7:8/9 > 7:30/40"},
      {"\001MSGID: <7:8/9@host> 00000001\r\001FMPT x\r", "2:10/20 > 2:30/40"},
  };
  for (const auto& [text, expected] : cases) {
    const TMsgMessage message{{.DestNode = 40, .OrigNode = 20, .OrigNet = 10, .DestNet = 30}, std::string(text)};
    const Envelope envelope = ReadEnvelope(message, test::kHub);
    EXPECT_EQ(AddressToStr(envelope.Origin) + " > " + AddressToStr(envelope.Destination), expected) << text;
  }
}

}  // namespace
}  // namespace gorvan::areamgr
