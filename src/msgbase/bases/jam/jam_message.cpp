/*
 * Turns the subfields of a JAM message from bytes into a list and named members, and back. Reading
 * runs BytesToSubFields and then SubFieldsToMessage; writing runs MessageToSubFields and then
 * SubFieldsToBytes. One table ties identifiers to members for both directions, so a member added
 * there is both read and written.
 */
#include "msgbase/bases/jam/jam_message.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace gorvan {
namespace {

struct NamedField {
  JamField Id;
  std::string TJamMessage::*Member;
};

// In the order in which they are written.
constexpr std::array<NamedField, 9> kNamedFields{{
    {JamField::SenderName, &TJamMessage::SenderName},
    {JamField::ReceiverName, &TJamMessage::ReceiverName},
    {JamField::Subject, &TJamMessage::Subject},
    {JamField::OrigAddress, &TJamMessage::OrigAddr},
    {JamField::DestAddress, &TJamMessage::DestAddr},
    {JamField::MsgId, &TJamMessage::MsgId},
    {JamField::ReplyId, &TJamMessage::ReplyId},
    {JamField::Pid, &TJamMessage::Pid},
    {JamField::Flags, &TJamMessage::Flags},
}};

// Gives a pointer into the container itself, or null; it holds only as long as the container does.
template <typename Fields>
auto* FindField(Fields& fields, JamField id) {
  const auto found = std::find_if(fields.begin(), fields.end(), [id](const auto& field) { return field.Id == id; });
  return found == fields.end() ? nullptr : &*found;
}

}  // namespace

void SubFieldsToMessage(TJamMessage& message) {
  // Without this a member whose subfield is absent would keep its old value.
  for (const NamedField& named : kNamedFields) (message.*named.Member).clear();
  for (const TJamSubFieldItem& item : message.SubFields) {
    if (const NamedField* named = FindField(kNamedFields, item.Id)) message.*named->Member = item.Data;
  }
}

TJamSubFields MessageToSubFields(const TJamMessage& message) {
  TJamSubFields subFields;
  subFields.reserve(kNamedFields.size() + message.SubFields.size());
  for (const NamedField& named : kNamedFields) {
    // Emptying a member therefore drops its subfield, even if SubFields still lists it.
    if (const std::string& data = message.*named.Member; !data.empty()) subFields.push_back({named.Id, data});
  }
  // The views point into message.SubFields, which does not change here. Two items are the same
  // only if both identifier and data match, so several SeenBy2D lines with different data all
  // stay.
  std::set<std::pair<JamField, std::string_view>> listed;
  for (const TJamSubFieldItem& item : message.SubFields) {
    if (!FindField(kNamedFields, item.Id) && listed.emplace(item.Id, item.Data).second) subFields.push_back(item);
  }
  return subFields;
}

std::string SubFieldsToBytes(const TJamSubFields& subFields) {
  std::string bytes;
  for (const TJamSubFieldItem& item : subFields) {
    bytes += BytesOf(JamSubField{.LoID = item.Id, .DatLen = static_cast<std::int32_t>(item.Data.size())});
    bytes += item.Data;
  }
  return bytes;
}

TJamSubFields BytesToSubFields(std::string_view bytes) {
  TJamSubFields subFields;
  // Fewer than 8 bytes at the end cannot hold a subfield head and are ignored.
  while (bytes.size() >= sizeof(JamSubField)) {
    const auto head = RecordFrom<JamSubField>(bytes);
    // A negative length counts as 0. With 20 bytes left and a DatLen of 50, the data is the
    // remaining 12 bytes and the loop ends.
    const std::string_view data = bytes.substr(sizeof head, std::max<std::int32_t>(head.DatLen, 0));
    subFields.push_back({head.LoID, std::string(data)});
    bytes.remove_prefix(sizeof head + data.size());
  }
  return subFields;
}

}  // namespace gorvan
