#include "msgbase/msg/msg_numbering.h"

#include <algorithm>
#include <limits>

#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kUpperExtension = ".MSG";
constexpr std::string_view kLowerExtension = ".msg";
constexpr std::uint16_t kLastNumber = std::numeric_limits<std::uint16_t>::max();

}  // namespace

std::optional<std::uint16_t> MsgNumberOf(std::string_view fileName) {
  if (!EndsWithNoCase(fileName, kUpperExtension) || !IsDigitChar(fileName.front())) return std::nullopt;
  fileName.remove_suffix(kUpperExtension.size());
  return ParseNumber<std::uint16_t>(fileName);
}

Result<std::vector<MsgFileEntry>> ListMsgFiles(const Path& directory) {
  Result<std::vector<std::string>> names = ListNames(directory);
  if (!names) return names.Error();

  std::vector<MsgFileEntry> messages;
  for (std::string& name : *names) {
    if (const auto number = MsgNumberOf(name)) messages.push_back({*number, std::move(name)});
  }
  std::sort(messages.begin(), messages.end(), [](const MsgFileEntry& a, const MsgFileEntry& b) {
    return a.Number != b.Number ? a.Number < b.Number : a.Name < b.Name;
  });
  return messages;
}

IoResult MsgNumbering::Scan() {
  const Result<std::vector<MsgFileEntry>> messages = ListMsgFiles(Path::Exact(directory_));
  scanned_ = static_cast<bool>(messages);
  highest_ = 0;
  upperCase_ = false;
  listed_.clear();
  if (!messages || messages->empty()) return messages.Error();

  for (const MsgFileEntry& message : *messages) listed_.push_back(message.Number);
  highest_ = messages->back().Number;
  upperCase_ = messages->back().Name.ends_with(kUpperExtension);
  return {};
}

std::string MsgNumbering::NameOf(std::uint16_t number) const {
  return Concat(number, upperCase_ ? kUpperExtension : kLowerExtension);
}

IoResult MsgNumbering::TryNumber(std::uint16_t number, const Claim& claim) const {
  const auto exists = [&](std::string_view extension) {
    return NameExists(Path::Exact(directory_, Concat(number, extension)));
  };
  if (std::binary_search(listed_.begin(), listed_.end(), number) || exists(kUpperExtension) ||
      exists(kLowerExtension)) {
    return IoResult::NameTaken();
  }
  return claim(number);
}

Result<std::uint16_t> MsgNumbering::ClaimNext(const Claim& claim) {
  if (IoResult scanned = ScanOnce(); !scanned) return scanned;
  Result<std::uint16_t> number = ClaimAboveHighest(claim);
  if (!number.Error().IsNameTaken() || afterLast_ == AfterLast::Fail) return number;

  if (IoResult scanned = Scan(); !scanned) return scanned;
  highest_ = 0;
  return ClaimAboveHighest(claim);
}

std::string MsgNumbering::FullText() const {
  return Concat(directory_, " is full: ",
                afterLast_ == AfterLast::Fail ? "it holds message number 65535" : "every number up to 65535 is taken");
}

Result<std::uint16_t> MsgNumbering::ClaimAboveHighest(const Claim& claim) {
  while (highest_ < kLastNumber) {
    const IoResult claimed = TryNumber(++highest_, claim);
    if (claimed) return highest_;
    if (!claimed.IsNameTaken()) return claimed;
  }
  return IoResult::NameTaken();
}

}  // namespace gorvan
