// What a screen hands to the record manager. A record is a string of its bytes, whose length only a PackProc changes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "shared/fields.h"
#include "ui/terminal/screen_image.h"

namespace gorvan {

// Where a field stands on the screen, and its colour.
struct FieldPlace {
  int Column = 0;
  int Row = 0;
  Colour Attribute = kPlainColour;
};

enum class EditKind { Existing, New, Copy };

// Edits or shows a field.
using FieldProc = std::function<void(std::string& record, FieldPlace place)>;
using InitProc = std::function<void(std::string& record, EditKind kind)>;
// Whether the record is deleted.
using DelProc = std::function<bool(std::string& record)>;
// The item to go back to, or 0 to save the record.
using CheckFieldsType = std::function<int(std::string& record)>;
// Whether the record, which is number `number` of `count`, is saved.
using ExternalEditType = std::function<bool(std::string& record, std::size_t number, std::size_t count, bool addNew)>;
using DefaultEditType = std::function<void(std::string& record)>;
using GlobalEditType = std::function<bool(std::string& record)>;
using GlobalOkType = std::function<bool()>;
using GlobalDoneType = std::function<void()>;
using ViewPicFuncType = std::function<std::string(std::string& record)>;
// Changes a record while its file is packed. An emptied record is dropped.
using PackProc = std::function<void(std::string& record)>;

// Makes any of these from a function that takes the record as its own type:
//
//   manager.CanDelete = OnRecord<NodeMGRrec>([](NodeMGRrec& node) { return !node.Inactive; });
template <StoredRecord Record, typename Hook>
auto OnRecord(Hook hook) {
  return [hook](std::string& bytes, auto... arguments) {
    struct WorkCopy {
      Record Value;
      std::string& Bytes;
      ~WorkCopy() { BytesOf(Value).copy(Bytes.data(), Bytes.size()); }
    } work{RecordFrom<Record>(bytes), bytes};
    return hook(work.Value, arguments...);
  };
}

}  // namespace gorvan
