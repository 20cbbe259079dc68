// What a mail client has fetched, through a whole run: the reading of each kind of mailbox, the key lines, the spool
// and file requests. The first byte chooses the client, 'a' being the first. For Outlook the rest is index and message
// file in one, so that the offsets in the index lead somewhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "shared/files/directory.h"
#include "support/mail_station.h"

namespace gorvan {
namespace {

constexpr int kClientKinds = static_cast<int>(pop_style::pop_outlook) + 1;

void PutIntoInbox(const test::TempDir& dir, pop_style kind, std::string_view bytes) {
  const auto write = [&](std::string_view name, std::string_view text) { dir.Write(Concat("mail/in/", name), text); };
  switch (kind) {
    case pop_style::pop_nettamer:
      return write("MAIL.DLU", bytes);
    case pop_style::pop_eudora:
      write("IN.TOC", bytes);
      return write("IN.MBX", bytes);
    case pop_style::pop_soup:
      write("AREAS", "A EMAIL bn\n");
      return write("A.MSG", bytes);
    case pop_style::pop_uucp:
      write("A.X", "C rmail bob\n");
      return write("A.D", bytes);
    case pop_style::pop_outlook:
      write(".IDX", bytes);
      return write(".MBX", bytes);
    default:
      write("FOLDER.BAG", bytes);
      write("MR2I.OUT", bytes);
      write("A.TXT", bytes);
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gorvan;
  if (size == 0) return 0;
  static test::MailStation station(test::kHub, "bob@here.org");
  const auto kind = static_cast<pop_style>(static_cast<std::uint8_t>(data[0] - 'a') % kClientKinds);
  station.Open().Setup().Internet.ClientKind = kind;
  PutIntoInbox(station.dir, kind, {reinterpret_cast<const char*>(data) + 1, size - 1});
  const std::vector<std::string> folders = station.dir.List();
  {
    Poster poster(station.Open(), station.log, station.counters, 0);
    InternetMail mail(station.Open(), station.log, station.counters, poster);
    mail.SetRequestProcessor([](const Path& list, const StoredNode&) {
      Require(!station.dir.Read(list.Text()).starts_with('\n'));
      return false;
    });
    mail.ScanIncomingMail();
    mail.ProcessInternetSpool(station.SystemDir(), station.dir / "in/");
    mail.PurgeInternetSpool(station.SystemDir());
  }
  Require(station.dir.List() == folders);

  for (const char* folder : {"mail/in/", "mail/out/", "in/", "netmail/"}) {
    RemoveDirTree(station.dir / folder);
    station.dir.MakeDir(folder);
  }
  for (const char* file : {"FILEDUPE.GVN", "INTSPOOL.IDX", "INTSPOOL.GVN", "gorvan.log"})
    station.dir.Write(Concat("system/", file), "");
  station.shown.clear();
  return 0;
}
