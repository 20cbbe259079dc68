/*
 * Runs FileFind as a program of its own on requests that reach the station in three ways: as
 * netmail, in a packet attached to a netmail, and in a packet named by a flow file. Each test
 * lists files, adds a search area, writes the request and then calls Prepare and Close before the
 * run. An exit code of 10 goes with a written reply, and 0 with none.
 */
#include <gmock/gmock.h>

#include "msgbase/msg/msg_file.h"
#include "robots/filefind/filefind_station.h"
#include "run_program.h"
#include "support/packet_bytes.h"
#include "support/robot_mail.h"
#include "support/stored_netmail.h"

namespace gorvan {
namespace {

using testing::HasSubstr;

struct GorvanFileFind : testing::Test, test::FileFindStation {};

TEST_F(GorvanFileFind, ARequestInTheNetmailFolderIsAnsweredOnce) {
  // The name PICTURE.GIF has no "cat" in it, so it can be found by its description alone.
  ListFiles(3, "Graphics", {"PICTURE.GIF A gif of a cat", "CATS.ZIP More cats"});
  AreaMGRRec& area = AddFileFindArea("Netmail finds", MsgBaseType::Msg);
  area.ScanPath = dir / "netmail/";
  area.ReplyType = MsgBaseType::Netmail;
  dir.Write("netmail/1.msg", test::RequestMessage(test::kLink, test::kHub, "GORVAN", "/cat", "Please\r"));
  Prepare();
  Close();

  test::ProgramRun run = test::RunGorvan(*this, {"FileFind", "-Crash"});
  EXPECT_EQ(run.ExitCode, 10) << run.Output;
  // The request is number 1, so the reply takes the next number.
  const TMsgMessage reply = DecodeMsgFile(dir.Read("netmail/2.msg")).value();
  EXPECT_TRUE(reply.Header.Attribute.Has(MsgAttribute::Crash));
  // The sizes equal the lengths of the names: PICTURE.GIF has 11 characters and CATS.ZIP has 8.
  EXPECT_THAT(reply.Text, HasSubstr("Area 3 Graphics\rPICTURE.GIF 11\rCATS.ZIP 8\rEnd\r"));
  EXPECT_THAT(reply.Text, HasSubstr("\x01REPLY: 2:280/200 0000abcd\r"));
  EXPECT_THAT(LogText(), HasSubstr("FileFind reply for Ann Sender Netmail folder"));

  run = test::RunGorvan(*this, {"FileFind"});
  // The request has been answered, so a second run must find nothing to do and write no further
  // reply.
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_FALSE(dir.Exists("netmail/3.msg"));
}

// From 2:280/200, asking for "pkzip".
std::string WriteRequestPacket(test::FileFindStation& station, std::string_view name) {
  // The message goes from node 200 to node 100, both in net 280. The date has 19 characters, and
  // its closing zero byte makes it fill 20.
  std::string request = Concat(test::Word(2), test::Word(200), test::Word(100), test::Word(280), test::Word(280),
                               test::Word(0), test::Word(0), "05 Mar 24  10:00:00", '\0');
  // Each text ends with a zero byte, given as a character of its own because a string literal
  // would be cut off there. The subject, "pkzip", is what is searched for.
  request += Concat("GORVAN", '\0', "Ann Sender", '\0', "pkzip", '\0', "\x01MSGID: 2:280/200 1\rPlease\r", '\0');
  return station.dir.Write(name, Concat(test::PacketHeader(test::kLink, test::kHub), request, test::kPacketEnd));
}

void OfferPkzip(test::FileFindStation& station) {
  station.ListFiles(7, "Utilities", {"PKZIP.EXE The zip packer"});
  station.AddFileFindArea("Packets", MsgBaseType::Pkt).ReplyType = MsgBaseType::Netmail;
}

// A mailer that takes in a packet for this system leaves a file-attach netmail naming it.
TEST_F(GorvanFileFind, APacketAttachedForThisSystemIsAnsweredWithoutAnotherCommand) {
  OfferPkzip(*this);
  const test::StoredNetmail attach{.Orig = test::kHub,
                                   .Dest = test::kHub,
                                   .From = "Mailer",
                                   .To = "Sysop",
                                   .Subject = WriteRequestPacket(*this, "out/0000ff01.pkt"),
                                   .Attributes = {MsgAttribute::Local, MsgAttribute::FileAttached}};
  dir.Write("netmail/1.msg", attach.Encoded());
  Prepare();
  // Both the packet and the netmail that names it are in place by now, as the run gets no other
  // hint of them.
  Close();

  const test::ProgramRun run = test::RunGorvan(*this, {"FileFind"});
  EXPECT_EQ(run.ExitCode, 10) << run.Output;
  EXPECT_FALSE(dir.Exists("out/0000ff01.pkt"));
  // The netmail has done its work once the packet is read, so both must be gone, yet the reply
  // still becomes number 2.
  EXPECT_FALSE(dir.Exists("netmail/1.msg"));
  const TMsgMessage reply = DecodeMsgFile(dir.Read("netmail/2.msg")).value();
  EXPECT_THAT(reply.Text, HasSubstr("PKZIP.EXE 9\r"));
}

TEST(GorvanFileFindFlowFiles, OnlyAFlowFileMailerHasTheOwnFlowFilesRead) {
  for (const auto& [mode, read] :
       {std::pair{MailerModeType::BinkleyMode, true}, {MailerModeType::DBridgeMode, false}}) {
    test::FileFindStation station;
    station.setup.MailerMode = mode;
    OfferPkzip(station);
    const std::string packet = WriteRequestPacket(station, "flow/out/0000ff01.pkt");
    // The name stands for the station's own address: 0118 is net 280 and 0064 is node 100.
    station.dir.Write("flow/out/01180064.flo", packet + "\n");
    station.Prepare();
    station.Close();

    const test::ProgramRun run = test::RunGorvan(station, {"FileFind"});
    EXPECT_EQ(run.ExitCode, read ? 10 : 0) << run.Output;
    // A packet that was read is erased, and one that was passed over must stay where it is.
    EXPECT_EQ(station.dir.Exists(packet), !read);
  }
}

}  // namespace
}  // namespace gorvan
