// One FileFind request: who asked, what for, and the files found for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"
#include "shared/time/clock.h"

namespace gorvan {

enum class TermKind : std::uint8_t { Description = 1, FileName = 2 };

// Upper case. A description term is looked for in the description, a file-name term is a mask for the name.
struct FileFindTerm {
  std::string Text;
  TermKind Kind = TermKind::FileName;

  bool operator==(const FileFindTerm&) const = default;
};

// The terms of a chain must all match; the chains of a request are alternatives.
using TermChain = std::vector<FileFindTerm>;

// A matching file, with what the reply shows of it.
struct FileFindHitRec {
  std::string Name;
  std::int64_t Size = 0;
  FileTime Date = 0;
  std::uint16_t AreaNumber = 0;  // of the BBS file area
  std::string AreaName;
  std::string Description;  // cleaned, lines separated by CR
};

struct FileFindReqObj {
  static constexpr std::size_t kMaxChains = 12;
  static constexpr std::size_t kMaxHits = 100;
  static constexpr std::size_t kMaxFromName = 36;
  static constexpr std::size_t kMaxSubject = 72;
  static constexpr std::size_t kMaxMsgId = 50;

  // A zone of 0: the origin is not known.
  netaddress Origin;
  std::string FromName;
  std::string Subject;
  // The FileFind area it came through, from 1.
  std::size_t Area = 0;
  // Becomes the reply's REPLY kludge.
  std::string MsgId;
  // Marks the message in its base as answered, once the reply is stored; false after a log line when that fails.
  // Empty for a message that nothing marks, such as one in a packet.
  std::function<bool()> MarkAnswered;

  // Every matching file up to the area's maximum; only the first kMaxHits are kept.
  int HitCount = 0;
  std::vector<TermChain> Chains;
  // By file-area number, and in order of arrival within an area.
  std::vector<FileFindHitRec> Hits;

  FileFindReqObj(std::string_view fromName, std::string_view subject, std::size_t area);

  // Drops the hit once kMaxHits are kept.
  void AddHit(FileFindHitRec hit);
  void SetMsgId(std::string_view msgId);
};

// The value of the first MSGID kludge of a message text, up to its CR and with its leading blank; empty without one.
std::string GetMsgIdText(std::string_view text);

// The address that a MSGID value names, with the main address filling in what it leaves out. Only a FidoNet address
// counts, not the domain of an internet MSGID; otherwise the origin stays as it is.
void OriginFromMsgId(netaddress& origin, std::string_view msgId, const netaddress& mainAddress);

}  // namespace gorvan
