// Makes the upgraded sample station in the current directory ready for a run: writes its setup, and plays the mailer,
// which has just received a few files from the uplink and a netmail from a link.

#include <iostream>
#include <string>

#include "config/gvn_setup.h"
#include "msgbase/msg/msg_file.h"
#include "sample_station.h"
#include "shared/crc32.h"
#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

// A file that the uplink sends, with what its TIC file says about it.
struct Arrival {
  std::string_view TicName;
  std::string_view Echo;
  std::string_view File;
  std::string_view Description;
  bool Damaged = false;
};

// The echo names are tags from sample::Echoes().
constexpr Arrival kArrivals[] = {
    {"ab000001.tic", "NODEDIFF", "NODEDIFF.068", "Nodelist changes for day 068"},
    {"ab000002.tic", "NETNEWS", "news0310.txt", "The newsletter of 10 March"},
    {"ab000003.tic", "UNIXUTIL", "TIDY.SH", "Tidies up a home directory"},
    {"ab000004.tic", "UNIXUTIL", "NOISY.SH", "Came over a bad line", true},
};

// Appends, so the file holds just these bytes only if the name is new in the directory; a second
// run in the same place would add to what the first one left.
void Put(std::string_view directory, std::string_view name, std::string_view bytes) {
  AppendToFile(Path::Exact(directory, name), bytes).OrThrow();
}

void Receive(const Arrival& arrival, std::string_view inbound) {
  std::string contents = Concat("# ", arrival.Description, '\n');
  const std::string uplink = AddressToStr(sample::kUplink);
  Put(inbound, arrival.TicName,
      Concat("Area ", arrival.Echo, "\r\nOrigin ", uplink, "\r\nFrom ", uplink, "\r\nFile ", arrival.File, "\r\nSize ",
             contents.size(), "\r\nDesc ", arrival.Description, "\r\nCrc ", HexLong(StrCrc32(contents)), "\r\nSeenby ",
             uplink, "\r\nPw ", sample::kUplinkPassword, "\r\n"));
  // Done after the size and the CRC have gone into the TIC file. The first byte turns from # into
  // ?, so the damaged file keeps its stated length, 23 bytes for NOISY.SH, but no longer matches
  // its stated CRC.
  if (arrival.Damaged) contents.front() = '?';
  Put(inbound, arrival.File, contents);
}

// The second link wants the newsletter too, and an echo that the hub does not carry.
std::string SubscriptionRequest() {
  // Sender, password and address come from the same record that the sample station holds for this
  // link, so the request and the node file agree.
  const NodeMGRrec link = sample::SecondLink();
  TMsgMessage message{.Header = {.DestNode = sample::kHub.Node,
                                 .OrigNode = link.Address.Node,
                                 .OrigNet = link.Address.Net,
                                 .DestNet = sample::kHub.Net,
                                 .Attribute = {MsgAttribute::Private}},
                      .Text = "+NETNEWS\r+RECIPES\r"};
  message.Header.FromName = link.SysOp;
  message.Header.ToName = "FileFix";
  // The subject line carries the link's password; the text has one command to a line, each ended
  // by a carriage return.
  message.Header.Subject = link.MgrPassword;
  return EncodeMsgFile(message);
}

// After the first failure made stays false, and the && keeps the remaining directories from being
// tried. The inbound and hatch directories are not among those made here.
bool MakeDirectories(const GORVANcfg& setup) {
  bool made = true;
  for (const std::string_view directory :
       {setup.BadTicPath.View(), setup.NetmailPath.View(), setup.OutboundPath.View(), setup.MailerQueuePath.View(),
        setup.TicPath.View(), setup.QueuePath.View()}) {
    made = made && MakeDirPath(directory);
  }
  for (const FileMGRrec& echo : sample::Echoes()) made = made && MakeDirPath(echo.DestDir.View());
  return made;
}

}  // namespace
}  // namespace gorvan

int main() {
  using namespace gorvan;
  try {
    const std::string station = CurrentDirectory();
    const GORVANcfg setup = sample::Setup();
    // The directories have to exist before the files below are put into them, such as the netmail
    // in NetmailPath.
    if (!SaveSetupRecord(station, setup) || !MakeDirectories(setup)) {
      std::cerr << "Unable to set up the station in " << station << '\n';
      return 1;
    }
    for (const Arrival& arrival : kArrivals) Receive(arrival, setup.InboundPath);
    Put(setup.NetmailPath, "1.MSG", SubscriptionRequest());
    // The name fits the mask hatch/ALLFILES.* of the entry in sample::HatchEntries().
    Put("hatch", "ALLFILES.TXT", "All files at the hub, by echo\n");
    return 0;
  } catch (const IoError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
