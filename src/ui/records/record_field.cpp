#include "ui/records/record_field.h"

#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/editors/field_editors.h"

namespace gorvan {
namespace {

struct FieldShape {
  std::size_t Bytes;
  int Width;
};

FieldShape ShapeOf(const EditBOXtype& field) {
  switch (field.Kind) {
    case SortType::Str:
    case SortType::Path:
      return {static_cast<std::size_t>(field.Size) + 1, field.Width};
    case SortType::Int:
      return {1, 5};
    case SortType::Chrs:
      return {1, 2};
    case SortType::Aka:
      return {sizeof(netaddress), AOBJ::kWidth};
    case SortType::Bol:
      return {1, 3};
    case SortType::Wrd:
      return {2, 5};
    case SortType::Rel:
      return {sizeof(double), 10};
    case SortType::Long:
      return {4, 10};
    default:
      return {0, field.Width};
  }
}

bool IsInteger(SortType kind) { return kind == SortType::Int || kind == SortType::Wrd || kind == SortType::Long; }

// One field's value in one record.
class FieldValue {
 public:
  FieldValue(DialogKit& kit, const EditBOXtype& field, std::string& record)
      : kit_(kit), field_(field), record_(record), place_{field.Column, field.Row, FieldTerminators(kit)} {}

  std::string Text() const {
    if (IsInteger(field_.Kind)) return IntStr(Integer());
    if (field_.Kind == SortType::Chrs) return RemoveChar(Bytes(), '\0');
    return KeyFieldText(Bytes(), field_.Kind);
  }

  void Edit() {
    switch (field_.Kind) {
      case SortType::Str:
        return EditString();
      case SortType::Path:
        return EditPath();
      case SortType::Chrs:
        return EditCharacter();
      case SortType::Aka:
        return EditAddress();
      case SortType::Bol:
        return Toggle();
      case SortType::Rel:
        return EditReal();
      default:
        if (IsInteger(field_.Kind)) EditInteger();
    }
  }

 private:
  std::string_view Bytes() const { return std::string_view(record_).substr(field_.Offset, ShapeOf(field_).Bytes); }

  // Cut to the field, or filled up with zeros.
  void Store(std::string_view bytes) {
    const std::size_t size = Bytes().size();
    record_.replace(field_.Offset, size, PadRight(bytes, size, '\0'));
  }

  void StoreString(std::string_view text) {
    text = text.substr(0, static_cast<std::size_t>(field_.Size));
    if (text != Text()) Store(static_cast<char>(text.size()) + std::string(text));
  }

  std::int64_t Integer() const {
    const std::int64_t value = RecordFrom<Le<std::uint32_t>>(Bytes());
    const std::int64_t range = std::int64_t{1} << 8 * Bytes().size();
    const bool isSigned = field_.Kind == SortType::Long || (field_.Lowest < 0 && value > field_.Size);
    return isSigned && value >= range / 2 ? value - range : value;
  }

  void EditString() {
    const auto edited =
        EditPicture(kit_, Text(), place_, {static_cast<int>(field_.Size), field_.Picture, field_.Width});
    if (edited.LastKey != Key::Esc) StoreString(edited.Value);
  }

  void EditPath() {
    POBJ editor(kit_, Text(), field_.Column, field_.Row);
    if (field_.Width != 0) editor.Width = field_.Width;
    editor.Edit();
    StoreString(editor.GetValue());
  }

  void EditCharacter() {
    const auto edited = EditPicture(kit_, Text(), place_, {1, field_.Picture});
    if (edited.LastKey != Key::Esc) Store(edited.Value);
  }

  void EditAddress() {
    AOBJ editor(kit_, RecordFrom<netaddress>(Bytes()), field_.Column, field_.Row);
    editor.Edit();
    Store(BytesOf(editor.GetValue()));
  }

  void Toggle() {
    BolOBJ editor(kit_, RecordFrom<Boolean>(Bytes()), field_.Column, field_.Row);
    editor.Toggle();
    Store(BytesOf(Boolean(editor.GetValue())));
  }

  void EditReal() {
    const NumberFormat format{6, 2, static_cast<double>(field_.Lowest), static_cast<double>(field_.Size)};
    const auto edited = EditNumber(kit_, RecordFrom<Le<double>>(Bytes()), place_, format);
    if (edited.LastKey != Key::Esc) Store(BytesOf(Le<double>(edited.Value)));
  }

  void EditInteger() {
    const auto edited = EditLongInt(kit_, Integer(), place_, field_.Lowest, field_.Size);
    if (edited.LastKey != Key::Esc) Store(BytesOf(Le<std::int64_t>(edited.Value)));
  }

  DialogKit& kit_;
  const EditBOXtype& field_;
  std::string& record_;
  EditPlace place_;
};

}  // namespace

void ShowField(DialogKit& kit, const EditBOXtype& field, std::string& record, Colour colour) {
  const FieldShape shape = ShapeOf(field);
  if (field.Disabled) {
    kit.WriteAt(field.Column, field.Row, colour, "n/a", shape.Width);
  } else if (field.ShowProc) {
    field.ShowProc(record, {field.Column, field.Row, colour});
  } else if (shape.Bytes > 0) {
    kit.WriteAt(field.Column, field.Row, colour, FieldValue(kit, field, record).Text(), shape.Width);
  }
}

void EditField(DialogKit& kit, const EditBOXtype& field, std::string& record, Colour colour) {
  if (field.EditProc) {
    field.EditProc(record, {field.Column, field.Row, colour});
  } else {
    FieldValue(kit, field, record).Edit();
  }
}

}  // namespace gorvan
