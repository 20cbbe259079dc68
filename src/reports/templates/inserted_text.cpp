/*
 * Picks a random cookie or opens a file to include, then hands out the lines one at a time, each
 * ended by a CR. When both are waiting, the cookie comes first.
 */
#include "reports/templates/inserted_text.h"

#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

using CookieTableEntry = Le<std::int32_t>;

constexpr std::int64_t kCookieLimit = 4096;
constexpr char kCookieEnd = '\xFF';

}  // namespace

void InsertedText::StartCookie(const Path& cookieFile, std::minstd_rand& random) {
  const auto file = File::Open(cookieFile, OpenMode::Read);
  const auto count = file ? file->ReadRecordAt<CookieTableEntry>(0) : std::nullopt;
  // Entry 0 is the number of entries, itself included, so the cookies are entries 1 to count - 1,
  // and a count of 2 leaves just one.
  if (!count || *count < 2) return;

  const std::int64_t choice = std::uniform_int_distribution<std::int64_t>(1, *count - 1)(random);
  const auto offset = file->ReadRecordAt<CookieTableEntry>(choice * std::int64_t{sizeof(CookieTableEntry)});
  if (offset && *offset >= 0) cookie_ = CutAtChar(file->ReadUpTo(*offset, kCookieLimit).ValueOr(""), kCookieEnd);
}

void InsertedText::StartInclude(const Path& file) {
  if (auto reader = ResetTextEx(file)) include_ = std::move(*reader);
}

std::optional<std::string> InsertedText::NextLine() {
  if (!cookie_.empty()) return SplitFirstWord(cookie_, '\r') + '\r';
  if (!include_) return std::nullopt;
  if (const auto line = include_->TextReadLine()) return *line + '\r';
  include_.reset();
  return std::nullopt;
}

}  // namespace gorvan::apl
