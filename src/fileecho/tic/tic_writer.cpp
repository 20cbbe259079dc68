/*
 * Builds the text of an outgoing TIC line by line and puts it into a new file in the TIC
 * directory. WriteTicFile gets the text from TicText, which takes everything up to the password
 * from TextBeforePassword and adds the Pw line last. That split lets the plain TICs of one file
 * share a text through the destination, while an advanced one, which names its receiver, is built
 * anew each time. The caller owns the shared text and must use it for one file and one forward
 * list.
 */
#include "fileecho/tic/tic_writer.h"

#include "config/gvn_setup.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/numbers.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr int kFailureLogLevel = 4;
constexpr std::size_t kUsualTicSize = 1024;

// An empty value still gives a line, the keyword and one space, so callers test first where a
// field should be left out.
void AddLine(std::string& text, std::string_view keyword, std::string_view value) {
  text.append(keyword).append(1, ' ').append(value).append(1, '\n');
}

void AddLine(std::string& text, std::string_view keyword, const netaddress& address) {
  AddLine(text, keyword, AddressToStr(address));
}

bool CountsAsText(std::string_view description) { return description.size() >= 2; }

// A description may come from an archive or a file list, and must not begin a line of its own.
std::string OnOneLine(std::string_view text) { return ReplaceCharsInSet(text, {'\r', '\n', '\0'}, ' '); }

void AddDescription(std::string& text, const TICrec& tic, bool advanced, std::size_t width) {
  // A plain TIC with a long description drops the short one and carries the long one as Desc
  // lines; an advanced TIC has both, under separate keywords. A one-character Ldesc does not
  // count, so Desc goes out then.
  if (advanced || !CountsAsText(tic.Ldesc)) AddLine(text, "Desc", OnOneLine(tic.Desc));
  WriteTicDescLines(text, tic.Ldesc, advanced ? DescKeyword::Ldesc : DescKeyword::Desc, width);
}

void AddSeenByLines(std::string& text, const TICrec& tic, const TicDestination& destination) {
  const auto unlisted = [&](const netaddress& address) { return destination.SeenByAll || !tic.HasSeen(address); };
  if (unlisted(destination.OwnAddress)) AddLine(text, "Seenby", destination.OwnAddress);
  // The first test may have listed our own address already; a TIC that came from that same address
  // must not list it twice.
  if (unlisted(tic.From) && tic.From != destination.OwnAddress) AddLine(text, "Seenby", tic.From);
  for (const netaddress& address : destination.SeenByAll.value_or(tic.SeenBy)) AddLine(text, "Seenby", address);
}

}  // namespace

void WriteTicDescLines(std::string& text, std::string_view description, DescKeyword keyword, std::size_t width) {
  if (!CountsAsText(description)) return;
  // The loop ends only because CutWrappedLine takes what it returns off the front of the
  // description, which is this function's own copy of the view.
  while (!description.empty()) {
    AddLine(text, keyword == DescKeyword::Ldesc ? "Ldesc" : "Desc", OnOneLine(CutWrappedLine(description, width)));
  }
}

TicWriter::TicWriter(Config& config, Log& log)
    : config_(config), log_(log), directory_(config.HostDirectory(config.Setup().TicPath)), names_(log.GetClock()) {}

std::string TicWriter::TicText(const TICrec& tic, const FileMGRrec& echo, const TicDestination& destination) const {
  const StoredNode& node = destination.Node;
  const bool advanced = node.NodeFound() && node.TicMode == TicModeType::Advanced;
  std::string text;
  if (SharedTicText* shared = advanced ? nullptr : destination.Shared) {
    // Own address and origin are the only parts compared. A new release or description would go
    // unnoticed, hence a fresh SharedTicText for each file. Empty text means not built yet, as a
    // built one has at least its Area line.
    if (shared->Text.empty() || shared->OwnAddress != destination.OwnAddress || shared->Origin != tic.Origin) {
      *shared = {destination.OwnAddress, tic.Origin, TextBeforePassword(tic, echo, destination, false)};
    }
    text = shared->Text;
  } else {
    text = TextBeforePassword(tic, echo, destination, advanced);
  }
  // The password differs between links that share the text, so it is added to the copy and never
  // to the shared text. An unknown node gets an empty one.
  AddLine(text, "Pw", node.NodeFound() ? node.EchoPassword.View() : "");
  return text;
}

std::string TicWriter::TextBeforePassword(const TICrec& tic, const FileMGRrec& echo, const TicDestination& destination,
                                          bool advanced) const {
  const StoredNode& node = destination.Node;
  std::string text;
  text.reserve(kUsualTicSize);

  AddLine(text, "Area", echo.Tag);
  if (advanced) AddLine(text, "Areadesc", tic.Areadesc.empty() ? echo.Description.View() : tic.Areadesc);
  if (tic.Release != 0) AddLine(text, "Release", IntStr(tic.Release));
  AddLine(text, "Origin", tic.Origin);
  AddLine(text, "From", destination.OwnAddress);
  // To is written only for a node that is routed via another, which a zone other than 0 shows.
  if (advanced && node.RouteVia.Zone != 0) AddLine(text, "To", node.Address);
  if (advanced) AddLine(text, "Destination", Concat(AddressToStr(node.Address), ", ", node.SysOp));
  if (!tic.Replaces.empty()) AddLine(text, "Replaces", tic.Replaces);
  if (!tic.Magic.empty()) AddLine(text, "Magic", tic.Magic);
  AddLine(text, "File", tic.File);
  AddLine(text, "Size", IntStr(tic.Size));
  // Cost goes out times 100: 0.25 becomes 25.
  if (advanced && tic.Cost != 0) AddLine(text, "Cost", RealStr(tic.Cost * 100));
  AddDescription(text, tic, advanced, DescriptionWidth(config_.Setup()));
  AddLine(text, "Crc", tic.Crc);
  AddLine(text, "Created", Concat("by ", ProgramName, ", ", VersionText(), ' ', kProgramNotice));
  for (const std::string& line : tic.Path) AddLine(text, "Path", line);
  // Our own entry follows those the TIC came with, which keeps Path in the order of travel.
  AddLine(text, "Path", OwnPathLine(destination.OwnAddress));
  AddSeenByLines(text, tic, destination);
  return text;
}

std::string TicWriter::OwnPathLine(const netaddress& ownAddress) const {
  const std::string domain = config_.ZoneDomain(ownAddress.Zone);
  return Concat(AddressToStr(ownAddress), domain.empty() ? "" : "@", domain, ' ',
                PathTimeStamp(log_.GetClock(), config_.Setup().UtcOffset));
}

std::optional<Path> TicWriter::WriteTicFile(const TICrec& tic, const FileMGRrec& echo,
                                            const TicDestination& destination) {
  NewTicFile file = names_.CreateTicFile(directory_, TicText(tic, echo, destination));
  // The status must be tested before the location is used; on failure the caller gets nothing and
  // the log gets the reason.
  if (file.Status) return std::move(file.Location);
  log_.WriteLog(kFailureLogLevel, LogSet::Main, '?',
                Concat("Msg  Unable to create TIC file in ", directory_, ". IO error ", file.Status.CodeText()));
  return std::nullopt;
}

}  // namespace gorvan
