/*
 * Turns the bytes of a TIC into a TICrec. ParseTic splits the text into lines, ReadLine looks up
 * the first word of each in kKeywords, and the reader found there stores the value. Lines are
 * handled in the order of the text, which matters where one builds on another: Desc, Ldesc, Path
 * and SeenBy gather over several lines, while a second Area or File line replaces the first.
 * ReadTicFile is the same with the reading from disk before it.
 */
#include "fileecho/tic/tic_record.h"

#include <algorithm>
#include <array>

#include "shared/files/file.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Several times what the fullest TIC needs. A stranger may call anything a TIC.
constexpr std::int64_t kMaxTicBytes = 1024 * 1024;
constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kWordLimit = 20;
constexpr std::size_t kCaptionLimit = 55;
constexpr std::size_t kCreatedLimit = 120;
constexpr std::size_t kPathLineLimit = 80;
constexpr std::size_t kCrcDigits = 8;

// The value of one line, and what it is read against.
struct Field {
  std::string_view Text;
  std::string_view Untrimmed;
  const netaddress& MainAddress;

  std::string Cut(std::size_t limit) const { return std::string(Text.substr(0, limit)); }
  std::string Upper(std::size_t limit = kLineLimit) const { return UpperStr(Text.substr(0, limit)); }
};

// Drops a domain from "@" on before parsing. Without an "@", find gives npos and the whole text is
// used.
netaddress AddressOf(std::string_view text, const netaddress& defaults) {
  return ParseAddress(TrimmedView(text.substr(0, text.find('@'))), defaults);
}

// Several Desc lines are joined with a space into one, and what goes beyond kShortDescLimit is
// dropped.
void ReadDesc(TICrec& tic, const Field& value) {
  if (!tic.Desc.empty()) tic.Desc += ' ';
  tic.Desc += value.Text;
  tic.Desc.resize(std::min(tic.Desc.size(), kShortDescLimit));
}

// Takes the untrimmed value, so that the indents of a long description survive. The CR goes
// between lines and not after the last.
void ReadLdesc(TICrec& tic, const Field& value) {
  PCharAppend(tic.Ldesc, Concat(tic.Ldesc.empty() ? "" : "\r", value.Untrimmed));
}

// With a comma the line names a person and not a system.
void ReadTo(TICrec& tic, const Field& value) {
  if (!Contains(value.Text, ',')) tic.To = AddressOf(value.Text, value.MainAddress);
}

// Brings the value to the form that the validator compares as plain text: "1a2b" becomes
// "00001A2B". An empty value stays empty and is not padded to zeros, since an empty CRC means that
// none was given.
void ReadCrc(TICrec& tic, const Field& value) {
  tic.Crc = value.Text.empty() ? std::string() : PadLeft(value.Upper(kCrcDigits), kCrcDigits, '0');
}

// The system is named by the first word with a "/".
void ReadPath(TICrec& tic, const Field& value) {
  // A line beyond the limit is not kept, but its system still goes into SeenBy below.
  if (tic.Path.size() < kMaxTicPathLines) tic.Path.push_back(value.Cut(kPathLineLimit));
  const std::size_t slash = value.Text.find('/');
  if (slash == std::string_view::npos) return;
  // Goes back from the slash to the start of its word: in "via 2:280/100 Mon" the rest begins at
  // "2:280/100". With no space before the slash rfind gives npos, and adding 1 wraps to 0, the
  // start of the line.
  std::string_view rest = value.Text.substr(value.Text.rfind(' ', slash) + 1);
  tic.AddSeenBy(AddressOf(SplitFirstWord(rest), value.MainAddress));
}

// Each address is the default for the next, so a word without a zone takes that of the address
// before it. This goes on from the last system already seen, and the main address serves only
// while the list is empty.
void ReadSeenBy(TICrec& tic, const Field& value) {
  netaddress previous = tic.SeenBy.empty() ? value.MainAddress : tic.SeenBy.back();
  for (const std::string_view word : SplitWords(value.Text, {' '})) {
    previous = AddressOf(word, previous);
    tic.AddSeenBy(previous);
  }
}

// A value that is no number, or a negative one, becomes 0, which no file on disk is smaller than.
void ReadSize(TICrec& tic, const Field& value) {
  tic.Size = std::max<std::int64_t>(ParseInteger(value.Text).value_or(0), 0);
}

// The line counts in hundredths: 250 is stored as 2.5. A negative cost becomes 0.
void ReadCost(TICrec& tic, const Field& value) { tic.Cost = std::max(0.0, ValReal(value.Text)) / 100; }

struct Keyword {
  std::string_view Name;
  void (*Read)(TICrec&, const Field&);
};

constexpr auto kKeywords = std::to_array<Keyword>({
    {"SEENBY", ReadSeenBy},
    {"PATH", ReadPath},
    {"LDESC", ReadLdesc},
    {"DESC", ReadDesc},
    {"TO", ReadTo},
    {"CRC", ReadCrc},
    {"SIZE", ReadSize},
    {"COST", ReadCost},
    {"AREA", [](TICrec& tic, const Field& value) { tic.Area = value.Upper(FileEchoTagStr::kCapacity); }},
    {"AREADESC", [](TICrec& tic, const Field& value) { tic.Areadesc = value.Cut(kCaptionLimit); }},
    {"CREATED", [](TICrec& tic, const Field& value) { tic.Created = value.Cut(kCreatedLimit); }},
    {"ORIGIN", [](TICrec& tic, const Field& value) { tic.Origin = AddressOf(value.Text, value.MainAddress); }},
    {"FROM",
     [](TICrec& tic, const Field& value) {
       tic.From = AddressOf(value.Text, value.MainAddress);
       tic.FromText = value.Cut(kLineLimit);
     }},
    {"FILE", [](TICrec& tic, const Field& value) { tic.File = value.Upper(); }},
    {"PW", [](TICrec& tic, const Field& value) { tic.Pw = value.Upper(kWordLimit); }},
    {"PTH", [](TICrec& tic, const Field& value) { tic.Pth = value.Text; }},
    {"HATCH", [](TICrec& tic, const Field&) { tic.Hatch = true; }},
    {"COPYFILEONLY", [](TICrec& tic, const Field&) { tic.CopyFileOnly = tic.Hatch; }},
    {"REPLACES", [](TICrec& tic, const Field& value) { tic.Replaces = value.Upper(); }},
    {"MAGIC", [](TICrec& tic, const Field& value) { tic.Magic = value.Upper(kWordLimit); }},
    {"HATCHSEC", [](TICrec& tic, const Field& value) { tic.HatchSec = HexToLong(value.Text); }},
    {"RELEASE", [](TICrec& tic, const Field& value) { tic.Release = ValInt(value.Text); }},
});

void ReadLine(TICrec& tic, std::string_view line, const netaddress& mainAddress) {
  // Asked before SplitFirstWord takes the name off the line. The colon is dropped only when a
  // value follows, so "AREA: X" is the keyword AREA, while a lone "HATCH:" keeps its colon and
  // matches nothing.
  const bool hasValue = Contains(line, ' ');
  std::string_view name = SplitFirstWord(line);
  if (hasValue && name.ends_with(':')) name.remove_suffix(1);
  const auto keyword = std::find_if(kKeywords.begin(), kKeywords.end(),
                                    [name](const Keyword& each) { return EqualsNoCase(each.Name, name); });
  // Both forms of the value go along, since Ldesc needs its spaces and the others want them
  // trimmed.
  if (keyword != kKeywords.end()) keyword->Read(tic, {TrimmedView(line), line, mainAddress});
}

}  // namespace

bool TICrec::AddSeenBy(const netaddress& address) {
  if (SeenBy.size() >= kMaxSeenBy || HasSeen(address)) return false;
  SeenBy.push_back(address);
  return true;
}

// The limit is applied first, so a first line longer than kShortDescLimit is cut there.
std::string ShortDescOf(std::string_view longDescription) {
  return CutAtChar(longDescription.substr(0, kShortDescLimit), '\r');
}

TICrec ParseTic(std::string_view text, const netaddress& mainAddress) {
  TICrec tic;
  for (const std::string_view line : SplitWords(text, {'\r', '\n', '\0'})) {
    ReadLine(tic, line.substr(0, kLineLimit), mainAddress);
  }
  return tic;
}

std::optional<std::string> ReadTicBytes(const Path& file) {
  const Result<File> opened = File::Open(file, OpenMode::Read);
  if (!opened) return std::nullopt;
  Result<std::string> text = opened->ReadUpTo(0, kMaxTicBytes);
  if (!text) return std::nullopt;
  return *std::move(text);
}

std::optional<TICrec> ReadTicFile(const Path& file, const netaddress& mainAddress) {
  const std::optional<std::string> text = ReadTicBytes(file);
  if (!text) return std::nullopt;
  return ParseTic(*text, mainAddress);
}

}  // namespace gorvan
