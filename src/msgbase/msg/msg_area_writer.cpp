#include "msgbase/msg/msg_area_writer.h"

#include <cerrno>

#include "msgbase/msg/msg_of_part.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {

bool MsgAreaWriter::Write(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  TMsgMessage message = MsgOfPart(part);
  message.Header.Attribute.Set(MsgAttribute::Local, hdr.Flavours.Has(FlavourType::Lcl));
  message.Header.Attribute.Set(MsgAttribute::Private, hdr.Flavours.Has(FlavourType::Pvt));

  // An area without a path would fill the current directory.
  IoResult failure;
  if (!hdr.Target.empty()) {
    const auto [known, isNew] = areas_.try_emplace(hdr.Target, hdr.Target);
    if (isNew) MakeMissingArea(known->second);
    const Result<std::uint16_t> written = known->second.WriteNewMessage(message);
    if (written) return true;
    const std::string full = known->second.FullText();
    // The area may be made or renumbered before the next try.
    areas_.erase(hdr.Target);
    // Only the operator can make room, and until then every message for the area waits.
    if (written.Error().IsNameTaken()) {
      ++counters_.Failures;
      log_.WriteLog(0, LogSet::Main, '?', Concat("Unable to create .MSG file: ", full));
      return false;
    }
    failure = written.Error();
  }
  log_.WriteLog(0, LogSet::Main, '!',
                hdr.Target.empty()
                    ? std::string("Unable to create .MSG file: the area has no directory")
                    : Concat("Unable to create .MSG file in ", hdr.Target, "; IO error ", failure.CodeText()));
  return false;
}

// As the tossers beside it do.
void MsgAreaWriter::MakeMissingArea(const TMsgDir& area) {
  const Path directory(area.Dir());
  if (DirExists(directory)) return;
  if (MakeDirPath(directory)) {
    log_.WriteLog(0, LogSet::Main, '#', Concat("Created *.MSG directory ", directory.Text()));
    return;
  }
  const IoResult failure = IoResult::FromSystemError(errno);
  log_.WriteLog(0, LogSet::Main, '?', UnableText("create *.MSG directory", directory, failure));
}

}  // namespace gorvan
