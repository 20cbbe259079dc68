#include <gmock/gmock.h>

#include "msgbase/msg/msg_file.h"
#include "robots/filefind/filefind_station.h"
#include "run_program.h"
#include "support/robot_mail.h"

namespace gorvan {
namespace {

using testing::HasSubstr;

struct GorvanFileFind : testing::Test, test::FileFindStation {};

TEST_F(GorvanFileFind, ARequestInTheNetmailFolderIsAnsweredOnce) {
  ListFiles(3, "Graphics", {"PICTURE.GIF A gif of a cat", "CATS.ZIP More cats"});
  AreaMGRRec& area = AddFileFindArea("Netmail finds", MsgBaseType::Msg);
  area.ScanPath = dir / "netmail/";
  area.ReplyType = MsgBaseType::Netmail;
  dir.Write("netmail/1.msg", test::RequestMessage(test::kLink, test::kHub, "GORVAN", "/cat", "Please\r"));
  Prepare();
  Close();

  test::ProgramRun run = test::RunGorvan(*this, {"FileFind", "-Crash"});
  EXPECT_EQ(run.ExitCode, 10) << run.Output;
  const TMsgMessage reply = DecodeMsgFile(dir.Read("netmail/2.msg")).value();
  EXPECT_TRUE(reply.Header.Attribute.Has(MsgAttribute::Crash));
  EXPECT_THAT(reply.Text, HasSubstr("Area 3 Graphics\rPICTURE.GIF 11\rCATS.ZIP 8\rEnd\r"));
  EXPECT_THAT(reply.Text, HasSubstr("\x01REPLY: 2:280/200 0000abcd\r"));
  EXPECT_THAT(LogText(), HasSubstr("FileFind reply for Ann Sender Netmail folder"));

  run = test::RunGorvan(*this, {"FileFind"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_FALSE(dir.Exists("netmail/3.msg"));
}

}  // namespace
}  // namespace gorvan
