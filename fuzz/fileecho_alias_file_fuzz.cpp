// The input is a byte that chooses the mailer and the update, then the mailer's request-alias file, which its operator
// and other programs edit. An update changes only the entries it is about: the other lines, and the records of other
// aliases, stay as they were.
#include "config/config.h"
#include "fileecho/import/alias_file.h"
#include "require.h"
#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan {
namespace {

constexpr std::size_t kRecordSize = 128;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view rest = text; !rest.empty();) {
    lines.emplace_back(TrimmedRightView(SplitFirstWord(rest, '\n'), {'\r'}));
  }
  return lines;
}

// Whether the lines that must stay are all in `after`, in their order.
bool Keeps(const std::vector<std::string>& before, const std::vector<std::string>& after,
           const std::function<bool(std::string_view)>& mustStay) {
  auto next = after.begin();
  for (const std::string& line : before) {
    if (!mustStay(line)) continue;
    next = std::find(next, after.end(), line);
    if (next == after.end()) return false;
    ++next;
  }
  return true;
}

bool IsNoEntry(std::string_view line) {
  return line.empty() || line.starts_with(';') || line.find(' ') == std::string_view::npos;
}

void CheckText(std::string_view before, std::string_view after, bool byName) {
  const std::vector<std::string> old = Lines(before);
  const std::vector<std::string> now = Lines(after);
  Require(now.size() == old.size() || (byName && now.size() == old.size() + 1));
  Require(Keeps(old, now, IsNoEntry));
  if (byName) {
    Require(Keeps(old, now, [](std::string_view line) { return !ContainsNoCase(line, "NEWS"); }));
    Require(ContainsNoCase(after, "NEWS") && after.find("/f/NEW.ZIP") != std::string_view::npos);
  }
}

// Only the path of a record changes, and only in a record of the alias, or of a file of the directory.
void CheckRecords(std::string_view before, std::string_view after) {
  Require(after.size() == before.size());
  for (std::size_t offset = 0; offset < before.size(); offset += kRecordSize) {
    const std::string_view old = before.substr(offset, kRecordSize);
    const std::string_view now = after.substr(offset, kRecordSize);
    if (old.size() < kRecordSize) {
      Require(now == old);
      continue;
    }
    Require(now.substr(0, 22) == old.substr(0, 22) && now.substr(102) == old.substr(102));
  }
}

void Exercise(std::string_view input) {
  if (input.empty()) return;
  static test::Station station(test::kHub, test::RamDisk());
  constexpr MailerModeType kMailers[] = {MailerModeType::FrontDoorMode, MailerModeType::BinkleyMode,
                                         MailerModeType::PortalOfPower};
  const auto choice = static_cast<std::uint8_t>(input[0]);
  const MailerModeType mailer = kMailers[choice % std::size(kMailers)];
  const bool byName = (choice & 0x10) == 0;
  const std::string_view before = input.substr(1);

  Config& config = station.Reopen();
  config.Setup().AliasFile = station.dir.Write("alias", before);
  config.Setup().MailerMode = mailer;
  const Path file = Path::Exact("/f/NEW.ZIP");
  if (byName) {
    UpdateAliasByName(config, station.log, file, "NEWS");
  } else {
    UpdateAliasByMask(config, station.log, file, "O*.ZIP");
  }

  const std::string after = station.dir.Read("alias");
  if (mailer == MailerModeType::PortalOfPower) {
    CheckRecords(before, after);
  } else {
    CheckText(before, after, byName);
  }
  station.shown.clear();
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
