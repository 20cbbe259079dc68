/*
 * Shows the template files of one directory in a list where they can be created, edited, viewed
 * and deleted, and in one mode also chosen by name. The directory is read once, when the view is
 * built; after an edit only the file concerned is looked up again, and its line is updated or
 * dropped. files_ and the lines of the list run in parallel, with line n at files_[n - 1], so a
 * change to one must be made to the other as well.
 */
#include "setup/templates/template_manager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "setup/links/list_screens.h"
#include "setup/templates/template_editor.h"
#include "setup/templates/template_preview.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

constexpr std::string_view kExtension = ".apl";
constexpr int kLongestName = 8;
constexpr int kLineWidth = 20;
constexpr int kMostLines = 256;

struct TemplateFile {
  // Empty for the line "(None)".
  std::string Name;
  Path Location;
  std::int64_t Size = 0;

  std::string Line() const {
    // Name and size share 20 columns: a name of 5 leaves 15 for the size, which is right-aligned.
    // Names have at most 8 characters, so the subtraction stays positive.
    return Name.empty() ? "(None)" : WithoutColours(Name) + PadLeftBlanks(IntStr(Size), kLineWidth - Name.size());
  }
};

std::vector<TemplateFile> TemplatesIn(const std::string& directory) {
  std::vector<TemplateFile> files;
  for (const DirEntry& entry : ListDirectory(directory, "*.APL").ValueOr({})) {
    // The extension is cut off by its length, so its case does not matter: "NEWS.APL" loses 4 of
    // its 8 characters.
    const std::string name = entry.Name.substr(0, entry.Name.size() - kExtension.size());
    if (name.size() <= kLongestName) files.push_back({name, entry.Location, entry.Size});
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const auto& a, const auto& b) { return LessNoCase()(a.Name, b.Name); });
  return files;
}

std::string AskNewName(DialogKit& kit) {
  constexpr std::string_view kHelpLine = "Enter the name of the new template file";
  WindowBox window(kit, {30, 11, 50, 15}, "New file");
  window.AddItem(2, 2, "Filename", kHelpLine);
  window.Open();
  kit.ShowKeyLine(kHelpLine);
  StrOBJ name(kit, "", 41, 13, kLongestName, Replicate('U', kLongestName));
  name.Edit();
  return name.GetValue();
}

std::optional<TemplateKind> AskKind(DialogKit& kit) {
  WindowBox window(kit, {32, 8, 58, 15}, "Type");
  window.AddItem(2, 2, "Notify/AreaMgr", "A notify or areamgr template file");
  window.AddItem(2, 3, "Netmail announcement", "A netmail announcement template file");
  window.AddItem(2, 4, "Report/FileFind/Bill/Rp", "A new file report, filefind, bill, or Request report template file");
  window.AddItem(2, 5, "Archive banner", "An archive banner");
  window.Open();
  const int item = window.Run(1);
  // Items count from 1 in the order of the AddItem calls and kinds from 0, so the calls must keep
  // the order of TemplateKind.
  return item != WindowBox::kEscaped ? std::optional(static_cast<TemplateKind>(item - 1)) : std::nullopt;
}

class TemplateFileView : public ViewMgrOBJ {
 public:
  enum class Mode { Manage, Choose };

  TemplateFileView(SetupSession& session, Mode mode, int helpTopic)
      : ViewMgrOBJ(session.Kit, "Select", kLineWidth),
        session_(session),
        mode_(mode),
        directory_(session.Configuration.HostDirectoryOrSystemDir(session.Setup().TemplatePath)),
        files_(TemplatesIn(directory_)) {
    ColumnHeader = " Template        Size";
    KeyHint = Concat(mode == Mode::Manage ? "~Enter~-Edit " : "", "~E~-Edit ~V~iew ~Ins~ert ~Del~ete",
                     session.Setup().ExternalPrograms.EditorProgram.empty() ? "" : " ~Alt-E~-Internal editor");
    HandledKeys = {Key::AltE, Key::Space, TypedKey('D'), TypedKey('E'), TypedKey('V')};
    HideNumbers = true;
    EscReturnsZero = true;
    SetHelpTopic(helpTopic);
    if (mode == Mode::Manage) HandledKeys.Add(Key::Enter);
    // Put in after the sorting, so that "(None)" comes first, and before the cut to 256 lines:
    // with 300 files, 255 of them are left.
    if (mode == Mode::Choose) files_.emplace(files_.begin());

    files_.resize(std::min<std::size_t>(files_.size(), kMostLines));
    for (const TemplateFile& file : files_) AddLine(file.Line());
  }

  std::string Choose(std::string_view current) {
    const int entry = Run(EntryNamed(current).value_or(1));
    // Esc gives 0 and leaves the caller's name as it was; the line "(None)" gives an empty name.
    return entry != 0 ? files_[entry - 1].Name : std::string(current);
  }

 private:
  bool HasEntries() const override { return true; }

  ListAction HandleKey(Key key) override {
    if (key == Key::Enter && mode_ == Mode::Choose) return ListAction::Choose;
    const bool edits = key == Key::Enter || key == TypedKey('E') || key == Key::AltE;
    const EditorChoice editor = key == Key::AltE ? EditorChoice::Internal : EditorChoice::Configured;

    // An edit key in an empty list creates a file. This occurs only in Manage mode, as Choose mode
    // has at least the line "(None)", which can be neither edited nor deleted.
    if (key == Key::Ins || (edits && files_.empty())) {
      if (EntryCount() < kMostLines) RunOverList(*this, [&] { Create(editor); });
    } else if (!files_.empty() && !CurrentFile().Name.empty()) {
      if (edits) RunOverList(*this, [&] { Edit(editor); });
      if (key == Key::Del) RunOverList(*this, [&] { Delete(); });
      if (key == TypedKey('V')) RunOverList(*this, [&] { View(); });
    }
    return ListAction::Stay;
  }

  TemplateFile& CurrentFile() { return files_[Current() - 1]; }

  std::optional<int> EntryNamed(std::string_view name) const {
    for (int entry = 1; entry <= EntryCount(); ++entry) {
      if (EqualsNoCase(files_[entry - 1].Name, name)) return entry;
    }
    return std::nullopt;
  }

  void Create(EditorChoice editor) {
    const std::string name = AskNewName(Kit());
    if (name.empty()) return;
    // The name is joined directly to the directory and the extension, so it may hold neither a
    // path nor a dot of its own.
    if (!IsPlainFileName(name) || name.find_first_of(". ") != std::string::npos) {
      return OkBox(Kit(), "A template name can not contain / \\ . or a blank");
    }
    if (EntryNamed(name)) return OkBox(Kit(), "Redundant entry");

    const ListCursor before = Cursor;
    // The new entry goes to the end of files_, so the cursor has to be on the last line before
    // InsertLine. Edit then works on the current line, which must be the new one. When no file was
    // saved, Edit has removed that line again and the cursor goes back to where it was.
    Cursor.MoveTo(EntryCount());
    files_.push_back({name, Concat(directory_, name, kExtension)});
    InsertLine(files_.back().Line());
    if (!Edit(editor)) Cursor = before;
  }

  // False when there is no such file afterwards, and its line is gone.
  bool Edit(EditorChoice editor) {
    TemplateFile& file = CurrentFile();
    EditFile(session_, file.Location, editor);
    // EditFile gives no result, so the directory has to tell whether the file exists and how large
    // it is now.
    const std::optional<DirEntry> entry = FindEntry(file.Location);
    if (entry) {
      file.Size = entry->Size;
      SetLine(Current(), file.Line());
    } else {
      RemoveCurrent();
    }
    return entry.has_value();
  }

  void Delete() {
    if (MSGboxOBJ(Kit()).AddLine("Delete this file ?").AddButton("No").AddButton("Yes").Run() != 'Y') return;
    const IoResult erased = EraseFileEx(CurrentFile().Location);
    // A file that is already gone counts as deleted, and its line goes too.
    if (!erased && !erased.IsMissing()) return FileErrorBox(Kit(), "Unable to delete", CurrentFile().Location, erased);
    RemoveCurrent();
  }

  void View() {
    if (const auto kind = AskKind(Kit())) PreviewTemplate(session_, CurrentFile().Location.Name(), *kind);
  }

  void RemoveCurrent() {
    // files_ comes first, because Current() is the index to erase and DeleteLine may change it.
    files_.erase(files_.begin() + Current() - 1);
    DeleteLine();
  }

  SetupSession& session_;
  Mode mode_;
  // Has to end in a separator, as Create puts the name right behind it. Declared before files_,
  // which is filled from it.
  std::string directory_;
  // One for each line.
  std::vector<TemplateFile> files_;
};

}  // namespace

void ManageTemplates(SetupSession& session, int helpTopic) {
  TemplateFileView(session, TemplateFileView::Mode::Manage, helpTopic).Run(1);
}

std::string ManageTemplates(SetupSession& session, std::string_view current, int helpTopic) {
  return TemplateFileView(session, TemplateFileView::Mode::Choose, helpTopic).Choose(current);
}

}  // namespace gorvan
