#include "setup/templates/template_preview.h"

#include <optional>

#include "setup/pickers/select_file_areas.h"
#include "setup/templates/template_samples.h"
#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "ui/message_box.h"
#include "ui/text_viewer.h"

namespace gorvan {
namespace {

constexpr std::string_view kOutputName = "TMP.OUT";

// The text, or else the reason why there is none, with "/" between its lines.
struct Preview {
  std::string Text;
  std::string Error;
};

Preview NothingDefined(std::string_view what, std::string_view manager) {
  return {.Error = Concat("Before the template viewing option can/be used, you must define at least one ", what,
                          "/in the ", manager)};
}

std::string_view TemplateError(TemplateResult result) {
  return result == TemplateResult::NotLoaded
             ? "Unable to open template file"
             : "Template contains a syntax error//The number of @end macros is incorrect";
}

// A table that cannot be used ends a processing run, but not the setup program.
template <typename Use>
bool Succeeds(Use use) {
  try {
    return use();
  } catch (const FatalError&) {
    return false;
  }
}

Preview Generate(SetupSession& session, std::string_view name, TemplateKind kind) {
  Config& config = session.Configuration;
  if (!Succeeds([&] { return config.FileAreaCount() > 0; })) return NothingDefined("fileecho", "Fileecho manager");
  if (!Succeeds([&] { return config.NodeCount() > 0; })) return NothingDefined("node", "Node manager");
  if (kind == TemplateKind::Report && !(PrepareFileAreaList(session) && config.FileAreas().AreaCount() > 0)) {
    return {.Error =
                "There are no file areas defined//In order to view this template, you must/"
                "run TALIK to compile your BBS file areas"};
  }

  TemplateEngine engine(config, session.Logger.GetClock());
  const GORVANcfg& setup = session.Setup();
  const TemplateHeader header{0, setup.MainAddress(), "Some sysop", setup.SysOpName.Str(), "Template view"};
  if (const TemplateResult result = engine.OpenTemplate(name, header); result != TemplateResult::Opened) {
    return {.Error = std::string(TemplateError(result))};
  }

  Preview preview;
  TemplateWriter writer(engine, [&](std::string_view piece) { preview.Text += piece; });
  const bool written = Succeeds([&] {
    WriteWithSamples(session, engine, writer, kind);
    return true;
  });
  if (!written) preview.Error = "Please run GSETUP INDEX to rebuild the index files.";
  return preview;
}

// The text may hold a node's passwords, and the work directory may be everybody's.
IoResult ShowText(DialogKit& kit, std::string_view text, const Path& path) {
  DiscardFile(path);
  Result<File> created = File::CreateExclusive(path, Readers::OwnerOnly);
  if (!created) return created.Error();
  TempFile output(*std::move(created));
  if (const IoResult written = output.Contents().Append(CrToCrLf(text)); !written) return written;

  TextReader reader(std::move(output.Contents()));
  ViewTextFile(kit, reader, 0, "View template");
  return {};
}

}  // namespace

void PreviewTemplate(SetupSession& session, std::string_view name, TemplateKind kind) {
  DialogKit& kit = session.Kit;
  const Preview preview = Generate(session, name, kind);
  session.Configuration.CloseTables();
  if (!preview.Error.empty()) return ErrorBox(kit, preview.Error);
  const Path output = Path::Exact(kit.WorkDir, kOutputName);
  if (const IoResult shown = ShowText(kit, preview.Text, output); !shown)
    FileErrorBox(kit, "Unable to write", output, shown);
}

}  // namespace gorvan
