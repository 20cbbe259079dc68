#include "msgbase/msg/netmail_folder.h"

#include <tuple>

#include "config/config.h"
#include "msgbase/msg/msg_of_part.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

std::string TempNameOf(std::uint16_t number) { return Concat(number, ".GV"); }

TMsgMessage NetmailOfPart(const MsgPart& part, MsgHeaderStyleType style) {
  const PacketRecord& hdr = part.Header;
  TMsgMessage message = MsgOfPart(part);
  NetMail& header = message.Header;
  header.DestNet = hdr.Dest.Net;
  header.DestNode = hdr.Dest.Node;
  header.DestPoint = hdr.Dest.Point;
  header.OrigNet = hdr.Orig.Net;
  header.OrigNode = hdr.Orig.Node;
  header.OrigPoint = hdr.Orig.Point;
  header.Attribute = FlavoursToAttribute(hdr.Flavours);
  if (style == MsgHeaderStyleType::ZonesAndPoints) {
    header.DestZone = hdr.Dest.Zone;
    header.OrigZone = hdr.Orig.Zone;
  } else if (style == MsgHeaderStyleType::DateStamps) {
    header.SetWrittenStamp(DateToDos(UnpackFileTime(part.Date)));
  }
  return message;
}

}  // namespace

bool NetmailFolder::Write(const MsgPart& part) {
  const std::string bytes = EncodeMsgFile(NetmailOfPart(part, config_.Setup().MsgHeaderStyle));
  MsgNumbering& numbers = Numbers();
  const Result<std::uint16_t> number = numbers.ClaimNext([&](std::uint16_t candidate) {
    const std::string name = part.Header.TempName ? TempNameOf(candidate) : numbers.NameOf(candidate);
    return CreateFileWith(Path::Exact(numbers.Directory(), name), bytes);
  });
  if (!NoteOutcome(number)) return false;
  written_.push_back(
      Path::Exact(numbers.Directory(), part.Header.TempName ? TempNameOf(*number) : numbers.NameOf(*number)));
  ++counters_.NetmailWritten;
  return true;
}

bool NetmailFolder::CommitTempMsgFile(std::uint16_t number) { return NoteOutcome(RenameTempFile(number)); }

bool NetmailFolder::Withdraw(std::span<const Path> files) {
  bool withdrawn = true;
  for (const Path& file : files) {
    if (const IoResult erased = EraseFileEx(file); !erased) {
      log_.WriteLog(0, LogSet::Main, '?', Concat("Unable to withdraw ", file.Text(), "; IO error ", erased.CodeText()));
      withdrawn = false;
      continue;
    }
    --counters_.NetmailWritten;
  }
  return withdrawn;
}

void NetmailFolder::ScanHighestMsgNumber() {
  // After a failure the next posting tries again, and reports.
  std::ignore = Numbers().Scan();
}

MsgNumbering& NetmailFolder::Numbers() {
  if (!numbers_) {
    numbers_.emplace(config_.HostDirectory(config_.Setup().NetmailOutPath), MsgNumbering::AfterLast::StartOver);
  }
  return *numbers_;
}

Result<std::uint16_t> NetmailFolder::RenameTempFile(std::uint16_t number) {
  MsgNumbering& numbers = Numbers();
  if (IoResult scanned = numbers.ScanOnce(); !scanned) return scanned;

  const Path temporary(Concat(numbers.Directory(), TempNameOf(number)));
  const auto rename = [&](std::uint16_t candidate) { return RenameFileIO(temporary, numbers.PathOf(candidate)); };
  const IoResult renamed = numbers.TryNumber(number, rename);
  if (renamed) return number;
  return renamed.IsNameTaken() ? numbers.ClaimNext(rename) : renamed;
}

bool NetmailFolder::NoteOutcome(const Result<std::uint16_t>& number) {
  if (!number && number.Error().IsNameTaken()) {
    // The mailer must send and erase some before another can be written.
    ++counters_.Failures;
    log_.WriteLog(0, LogSet::Main, '?', Concat("Unable to create .MSG file: ", Numbers().FullText()));
    return false;
  }
  if (!number) {
    log_.WriteLog(
        0, LogSet::Main, '?',
        Concat("Unable to create .MSG file in ", Numbers().Directory(), "; IO error ", number.Error().CodeText()));
    return false;
  }
  lastMsgNumber_ = *number;
  lastMsgName_ = Numbers().NameOf(*number);
  return true;
}

}  // namespace gorvan
