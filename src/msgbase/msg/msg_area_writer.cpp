#include "msgbase/msg/msg_area_writer.h"

#include "msgbase/msg/msg_of_part.h"
#include "shared/files/directory.h"
#include "shared/text/concat.h"

namespace gorvan {

bool MsgAreaWriter::Write(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  TMsgMessage message = MsgOfPart(part);
  message.Header.Attribute.Set(MsgAttribute::Local, hdr.Flavours.Has(FlavourType::Lcl));
  message.Header.Attribute.Set(MsgAttribute::Private, hdr.Flavours.Has(FlavourType::Pvt));

  // An area without a path would fill the current directory.
  if (!hdr.Target.empty()) {
    const auto [known, isNew] = areas_.try_emplace(hdr.Target, hdr.Target);
    if (isNew) MakeMissingArea(known->second);
    if (known->second.WriteNewMessage(message) != 0) return true;
    // The area may be made or renumbered before the next try.
    areas_.erase(hdr.Target);
  }
  log_.WriteLog(0, LogSet::Main, '!', "Unable to create .MSG file");
  return false;
}

// As the tossers beside it do.
void MsgAreaWriter::MakeMissingArea(const TMsgDir& area) {
  const Path directory(area.Dir());
  if (DirExists(directory)) return;
  const bool made = MakeDirPath(directory);
  log_.WriteLog(0, LogSet::Main, made ? '#' : '!',
                Concat(made ? "Created *.MSG directory " : "Unable to create *.MSG directory ", directory.Text()));
}

}  // namespace gorvan
