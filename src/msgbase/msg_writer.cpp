#include "msgbase/msg_writer.h"

#include "shared/text/concat.h"

namespace gorvan {

std::string MsgPart::Text() const { return Concat(Kludges, ContHeader, Body, ContTrailer, TearOrigin); }

std::string PartSubject(std::string_view subject, std::size_t index) {
  return index == 0 ? std::string(subject) : Concat(subject, " (part ", index + 1, ')');
}

}  // namespace gorvan
