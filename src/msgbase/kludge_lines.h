// Reading the lines and kludges of a message text. All results are views into the text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace gorvan {

inline constexpr char kKludgeMark = '\x01';
inline constexpr std::string_view kAreaPrefix = "AREA:";
inline constexpr std::string_view kSeenByPrefix = "SEEN-BY:";

// What precedes the first NUL, which ends every text of a message.
constexpr std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Takes the next line, of any length, off `rest` and returns it without its end. CR, LF and CR LF each end a line.
//
//   for (std::string_view rest = text; !rest.empty();) Handle(TakeLine(rest));
std::string_view TakeLine(std::string_view& rest);

constexpr bool IsKludgeLine(std::string_view line) { return line.starts_with(kKludgeMark); }

// "^AMSGID: 2:280/1 1a2b3c4d" has the name "MSGID" and the value "2:280/1 1a2b3c4d". The name ends at a colon or a
// blank; the value is trimmed.
struct Kludge {
  std::string_view Name;
  std::string_view Value;
};

// Nothing for a line that is not a kludge.
std::optional<Kludge> ParseKludge(std::string_view line);

// The kludge and AREA lines with which a text begins, line ends included.
std::string_view LeadingKludgeBlock(std::string_view text);

// All kludges of a text, in order. Which of them gives an address is the caller's choice.
std::vector<Kludge> ReadKludges(std::string_view text);

// The address texts in the values of INTL and MSGID, without their domains, ready for ParseAddress.
struct IntlAddresses {
  std::string_view Dest;
  std::string_view Orig;
};
IntlAddresses SplitIntl(std::string_view value);
// Empty when the identifier does not begin with a FidoNet address, as that of a gated mail.
std::string_view MsgIdAddress(std::string_view value);

}  // namespace gorvan
