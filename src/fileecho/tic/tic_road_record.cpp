/*
 * Keeps the record of what was sent and finished for each TIC, in memory in tics_ and on disk as
 * lines. Between Begin and End, the forwarder's calls are booked under the current TIC. A gift
 * enters tics_ at once, but its line waits in pending_ until the mail it belongs to is written, by
 * EndShipment or WriteHeld. During the run lines are only appended; Trim, after the last TIC,
 * rewrites the file from tics_. Load runs once, on the first call that needs it, and marks nothing
 * as met.
 */
#include "fileecho/tic/tic_road_record.h"

#include <algorithm>
#include <charconv>

#include "config/config.h"
#include "shared/crc32.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kRecordName = "TICROAD.GVN";

std::string AddressText(const netaddress& address) {
  return Concat(address.Zone, ':', address.Net, '/', address.Node, '.', address.Point);
}

// The words of a line one at a time, and then the rest of it.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}

  // Takes one word and the single space after it. At the end of the line it returns an empty word,
  // and the min keeps remove_prefix within the text.
  std::string_view Next() {
    const std::size_t end = std::min(rest_.find(' '), rest_.size());
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return word;
  }
  // The whole word must be the number: "12" is read, while "12x", an empty word and a number too
  // big for the type give nothing.
  template <typename Number>
  std::optional<Number> NextNumber() {
    const std::string_view word = Next();
    Number number{};
    const auto [last, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (word.empty() || error != std::errc() || last != word.data() + word.size()) return std::nullopt;
    return number;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// For shipment 0 to 2:280/100 this gives "G <key> 0 2:280/100.0". Read takes the line apart in the
// same order, so the two must change together.
std::string GivenLine(std::string_view key, int shipment, const netaddress& link, char kind = 'G') {
  return Concat(kind, ' ', key, ' ', shipment, ' ', AddressText(link), '\n');
}

// The location comes last because it may hold spaces: Read takes the rest of the line for it. A
// TIC without a spent file writes 0 for size and time and nothing after the last space, which Read
// turns back into no file.
std::string DoneLine(const DoneTic& done) {
  const DirEntry spent = done.Spent.value_or(DirEntry{});
  return Concat("D ", done.Key, ' ', done.DupeKey, ' ', spent.Size, ' ', spent.Time, ' ',
                done.Spent ? done.Spent->Location.Text() : "", '\n');
}

}  // namespace

TicRoadRecord::TicRoadRecord(const Config& config, Log& log, Forwarder& links)
    : log_(log), links_(links), file_(Path::Exact(config.SystemDir() + std::string(kRecordName))) {}

// The name counts without its case, the bytes exactly. The key holds no space, as the lines are
// split at spaces.
std::string TicRoadRecord::KeyOf(std::string_view name, std::string_view bytes) {
  return Concat(HexLong(StrCrc32(UpperStr(name))), HexLong(StrCrc32(bytes)), '-', bytes.size());
}

void TicRoadRecord::Load() {
  // Set before reading, so a file that could not be read is not tried again in this run.
  if (std::exchange(loaded_, true)) return;
  const Result<std::string> text = ReadWholeFile(file_);
  if (!text) {
    // A missing file is simply an empty record, without a log line.
    if (!text.Error().IsMissing()) {
      // What it holds is kept for a run that can read it.
      unreadable_ = true;
      log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText("read", file_, text.Error()));
    }
    return;
  }
  // A line that a killed run did not finish has no end.
  std::string_view lines = *text;
  for (std::size_t end = lines.find('\n'); end != std::string_view::npos; end = lines.find('\n')) {
    Read(lines.substr(0, end));
    lines.remove_prefix(end + 1);
  }
}

void TicRoadRecord::Read(std::string_view line) {
  Words words(line);
  const std::string_view kind = words.Next();
  // Copied, as the key outlives the text that the line points into.
  const std::string key(words.Next());
  if (kind == "G" || kind == "A") {
    const std::optional<int> shipment = words.NextNumber<int>();
    const std::optional<netaddress> link = ReadAddress(words.Rest());
    // An entry is made only when both values could be read; a damaged line is passed over and
    // leaves no trace in tics_.
    if (shipment && link) (kind == "G" ? tics_[key].Given : tics_[key].Announced).emplace(*shipment, *link);
  } else if (kind == "D") {
    const std::optional<std::uint32_t> dupeKey = words.NextNumber<std::uint32_t>();
    const std::optional<std::int64_t> size = words.NextNumber<std::int64_t>();
    const std::optional<FileTime> time = words.NextNumber<FileTime>();
    if (!dupeKey || !size || !time) return;
    DoneTic done{.Key = key, .DupeKey = *dupeKey};
    if (!words.Rest().empty()) {
      const Path spent = Path::Exact(std::string(words.Rest()));
      done.Spent = DirEntry{.Name = spent.Name(), .Location = spent, .Size = *size, .Time = *time};
    }
    tics_[key].Done = std::move(done);
  }
}

std::optional<DoneTic> TicRoadRecord::Done(const std::string& key) {
  Load();
  const auto tic = tics_.find(key);
  if (tic == tics_.end()) return std::nullopt;
  // Without this mark Trim would drop the TIC's lines at the end of the run.
  tic->second.Met = true;
  return tic->second.Done;
}

void TicRoadRecord::Begin(const std::string& key) {
  Load();
  tics_[key].Met = true;
  current_ = key;
  // Shipments are numbered from 0 for each TIC. The numbers match the lines of an earlier run as
  // long as the file is forwarded in the same order of shipments.
  shipments_ = 0;
}

void TicRoadRecord::End() {
  current_.clear();
  shipments_ = 0;
}

// Asks about the TIC named by Begin, which has loaded the record; hence no Load here.
bool TicRoadRecord::WasGiven(int shipment, const netaddress& link) const {
  const auto tic = tics_.find(current_);
  return tic != tics_.end() && tic->second.Given.contains({shipment, link});
}

bool TicRoadRecord::WasAnnounced(int shipment, const netaddress& link) const {
  const auto tic = tics_.find(current_);
  return tic != tics_.end() && tic->second.Announced.contains({shipment, link});
}

void TicRoadRecord::Given(int shipment, const netaddress& link, const netaddress& mailedTo, bool announced) {
  // Forwarding outside Begin and End belongs to no TIC and is not recorded.
  if (current_.empty()) return;
  // Known in memory at once, so that the same shipment is not given to the link twice in this run,
  // even while its line is still pending.
  tics_[current_].Given.emplace(shipment, link);
  pending_.push_back({current_, shipment, link, mailedTo, announced});
}

// One write for all the links of the file that have it already; those whose lines are held back wait for them.
void TicRoadRecord::EndShipment() {
  WritePending([&](const Pending& gift) { return !links_.IsHolding(gift.MailedTo); });
}

bool TicRoadRecord::WriteHeld() {
  bool all = true;
  while (!pending_.empty()) {
    // A copy, because the entry it comes from is erased below. Each round removes at least this
    // front entry, written or not, so the loop ends.
    const netaddress mailedTo = pending_.front().MailedTo;
    const auto goesThere = [&](const Pending& gift) { return gift.MailedTo == mailedTo; };
    if (links_.WriteHeld(mailedTo)) {
      WritePending(goesThere);
      continue;
    }
    all = false;
    // The file goes again, but not its announcement, which has been written.
    std::string announced;
    for (const Pending& gift : pending_) {
      if (!goesThere(gift)) continue;
      Tic& tic = tics_[gift.Key];
      // Taken out of the set as well, since Trim writes the file from tics_ and would otherwise
      // claim that the link has it.
      tic.Given.erase({gift.Shipment, gift.Link});
      if (!gift.Announced) continue;
      tic.Announced.emplace(gift.Shipment, gift.Link);
      announced += GivenLine(gift.Key, gift.Shipment, gift.Link, 'A');
    }
    std::erase_if(pending_, goesThere);
    if (!announced.empty()) std::ignore = Append(announced);
  }
  return all;
}

template <typename Predicate>
void TicRoadRecord::WritePending(Predicate written) {
  // The predicate is asked twice about each gift, here and in erase_if, and must answer the same
  // both times, or a gift would be forgotten without its line. A failed append does not bring the
  // gifts back to pending_, but tics_ still holds them.
  std::string lines;
  for (const Pending& gift : pending_) {
    if (written(gift)) lines += GivenLine(gift.Key, gift.Shipment, gift.Link);
  }
  std::erase_if(pending_, written);
  if (!lines.empty()) std::ignore = Append(lines);
}

void TicRoadRecord::RecordDone(std::span<const DoneTic> done) {
  std::string lines;
  for (const DoneTic& each : done) {
    // A name that would end the line is not recorded: such a TIC is done again, as before there was a record.
    if (each.Spent && Contains(each.Spent->Location.Text(), '\n')) continue;
    lines += DoneLine(each);
    tics_[each.Key].Done = each;
  }
  if (!lines.empty()) std::ignore = Append(lines);
}

void TicRoadRecord::Settled(const std::string& key) {
  // The file is not touched yet; the flag makes Trim rewrite it.
  if (tics_.erase(key) > 0) stale_ = true;
}

bool TicRoadRecord::Append(std::string_view lines) {
  const IoResult appended = AppendToFile(file_, lines);
  if (!appended) log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText("update", file_, appended));
  return static_cast<bool>(appended);
}

std::string TicRoadRecord::Text() const {
  std::string text;
  for (const auto& [key, tic] : tics_) {
    for (const auto& [shipment, link] : tic.Given) text += GivenLine(key, shipment, link);
    for (const auto& [shipment, link] : tic.Announced) text += GivenLine(key, shipment, link, 'A');
    if (tic.Done) text += DoneLine(*tic.Done);
  }
  return text;
}

void TicRoadRecord::Trim() {
  // A run that met none of the TICs still drops what an earlier one left of TICs that are gone.
  Load();
  // The lines on disk were not loaded, so a rewrite from tics_ would lose them.
  if (unreadable_) return;
  // The erasing stands before the "or", so that it is done even when stale_ is already set.
  stale_ = std::erase_if(tics_, [](const auto& each) { return !each.second.Met; }) > 0 || stale_;
  // With nothing to drop, the file stays as it was appended to. Clearing the flag keeps a second
  // call from writing again.
  if (!std::exchange(stale_, false)) return;
  const std::string text = Text();
  // An empty record leaves no file behind, and one that was not there to erase is no failure.
  const IoResult trimmed = text.empty() ? EraseFileEx(file_) : ReplaceFile(file_, text, Durability::Cached);
  if (!trimmed && !trimmed.IsMissing()) {
    log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText("update", file_, trimmed));
  }
}

}  // namespace gorvan
