/*
 * Loads setup.gvn for the setup screens, and creates, upgrades or saves it with message boxes for
 * what goes wrong. LoadSetup branches on the load result: a good file goes through BringUpToDate,
 * a missing one through OfferToCreate, and the rest to ReportUnusable. All writing passes through
 * Store, which stamps the record and reports a failed save. Each path sets a colour scheme before
 * it shows its first box, since the caller has no record to take colours from yet.
 */
#include "setup/program/load_setup.h"

#include "config/gvn_setup.h"
#include "config/setup_defaults.h"
#include "setup/program/colour_scheme.h"
#include "shared/environment.h"
#include "shared/time/date.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

// Its first line is the name of the file.
MSGboxOBJ BoxAboutFile(DialogKit& kit, std::string_view systemDir) {
  return MSGboxOBJ(kit).AddPathLine(JoinPath(systemDir, kSetupFileName));
}

// The record keeps the time at which these screens first stored it.
bool Store(DialogKit& kit, const Clock& clock, std::string_view systemDir, GORVANcfg& setup) {
  // The record is taken by reference so that the caller's copy gets the stamp too, and a later
  // save does not replace it with a newer time.
  if (setup.CreatedStamp == 0) setup.CreatedStamp = static_cast<std::int32_t>(DateToDos(NowDateTime(clock)));
  TSetupFile file;
  file.Setup = setup;
  if (file.Save(SetupFileIn(systemDir))) return true;
  MSGboxOBJ(kit).AddText("ERROR!//Unable to save").AddPathLine(file.FileName()).AddButton("Ok").Run();
  return false;
}

std::optional<GORVANcfg> OfferToCreate(DialogKit& kit, const Clock& clock, std::string_view systemDir) {
  ApplyColourScheme(kit, DefaultColourScheme());
  MSGboxOBJ question = BoxAboutFile(kit, systemDir);
  question.AddText("/File not found, create a new one?").AddButton("Yes").AddButton("No ");
  // Any answer but the Yes button, Esc included, leaves the caller without a record.
  if (question.Run() != 'Y') return std::nullopt;

  GORVANcfg setup = DefaultSetup();
  setup.ScreenColours = DefaultColourScheme();
  setup.NodeDefaults.TicMode = TicModeType::Normal;
  setup.NodeDefaults.IncludeTemplate = true;
  setup.NodeDefaults.SendNotify = true;
  // The result is not looked at: Store has shown its own box, and the operator goes on with the
  // new record in memory.
  Store(kit, clock, systemDir, setup);
  return setup;
}

GORVANcfg BringUpToDate(DialogKit& kit, const Clock& clock, std::string_view systemDir, TSetupFile& file,
                        bool announceUpgrade) {
  const GORVANcfg stored = file.Setup;
  const bool isOlder = file.NeedsUpgrade();
  isOlder ? file.Upgrade() : StampAsCurrent(file.Setup);
  // The bytes are compared before Store can add a creation time, so a record that is already
  // current is not written just because its CreatedStamp is 0.
  if (BytesOf(file.Setup) == BytesOf(stored)) return stored;

  ApplyColourScheme(kit, file.Setup.ScreenColours);
  // A current record that was merely stamped is stored without a word; the box needs a successful
  // save, an older record and the caller's consent.
  if (Store(kit, clock, systemDir, file.Setup) && isOlder && announceUpgrade)
    ShowMessageBox(kit, "setup.gvn file updated to new version level");
  return file.Setup;
}

void ReportUnusable(DialogKit& kit, std::string_view systemDir, TSetupLoadResult result) {
  ApplyColourScheme(kit, DefaultColourScheme());
  if (result == TSetupLoadResult::slVersionTooNew) {
    return ShowMessageBox(kit,
                          "These configuration files were made with a newer version of GORVAN/"
                          "which is not compatible with this version of GORVAN.//"
                          "Please update your copy of GORVAN.");
  }
  BoxAboutFile(kit, systemDir)
      .AddText("file corrupt or incorrect format./ /Please use the accompanying UPDATE utility")
      .AddLine("when upgrading to a newer version")
      .AddButton("Ok")
      .Run();
}

}  // namespace

std::optional<GORVANcfg> LoadSetup(DialogKit& kit, const Clock& clock, std::string_view systemDir,
                                   const LoadSetupOptions& options) {
  TSetupFile file;
  std::optional<GORVANcfg> setup;
  if (const TSetupLoadResult result = file.Load(SetupFileIn(systemDir)); result == TSetupLoadResult::slOK) {
    setup = BringUpToDate(kit, clock, systemDir, file, options.AnnounceUpgrade);
  } else if (result == TSetupLoadResult::slFileNotFound) {
    if (options.MayCreate) setup = OfferToCreate(kit, clock, systemDir);
  } else {
    ReportUnusable(kit, systemDir, result);
  }
  // This comes after any store, so the default reaches the caller's copy only and does not by
  // itself cause a write.
  if (setup && setup->MaxConnected == 0) setup->MaxConnected = kDefaultMaxConnected;
  return setup;
}

bool SaveSetup(DialogKit& kit, const Clock& clock, std::string_view systemDir, const GORVANcfg& setup) {
  GORVANcfg merged = setup;
  // The file is read again just before it is replaced. If NextSerial is 10 in memory and 15 in the
  // file by now, 15 is stored. When the file cannot be loaded or is of an older version, the
  // values in memory are used.
  if (TSetupFile now; now.Load(SetupFileIn(systemDir)) == TSetupLoadResult::slOK && !now.NeedsUpgrade()) {
    merged.Internet.NextSerial = now.Setup.Internet.NextSerial;
    merged.InvoiceNumber = now.Setup.InvoiceNumber;
    // Still 0 after this means that neither side has a time, and Store then fills in the present
    // one.
    if (merged.CreatedStamp == 0) merged.CreatedStamp = now.Setup.CreatedStamp;
  }
  return Store(kit, clock, systemDir, merged);
}

}  // namespace gorvan
