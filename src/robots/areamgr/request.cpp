/*
 * Turns the text of a request into an AreaMgrRequest without carrying anything out.
 * ParseRequestText splits a message into lines, and ParseRequestLine brings each into upper case
 * and hands it to a LineParser, which takes it apart word by word. Words with a percent sign are
 * looked up in a table of handlers, and the others become area requests. All lines of a request
 * write into the same object, so its flags for the tear line and a bad %FROM also stop the lines
 * that follow. Mistakes are collected as entries in Errors.
 */
#include "robots/areamgr/request.h"

#include <initializer_list>
#include <utility>

#include "msgbase/kludge_lines.h"
#include "shared/records/setup_record.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan::areamgr {
namespace {

constexpr std::string_view kTearLine = "---";
constexpr CharSet kWordPrefixes{'%', '+', '-'};
constexpr std::size_t kLongestLine = 255;
// "%+255"
constexpr std::size_t kLongestGroupWord = 5;

std::optional<LinkChange> ChangeForSign(std::string_view text) {
  if (text.starts_with('+')) return LinkChange::Connect;
  if (text.starts_with('-')) return LinkChange::Disconnect;
  return std::nullopt;
}

// Holds a view of the line, so the string behind it must outlive the parser.
class LineParser {
 public:
  LineParser(AreaMgrRequest& request, const RequestDialect& dialect, std::string_view line)
      : request_(request), dialect_(dialect), rest_(line) {}

  void Parse() {
    // Trimming after each word guarantees that TakeWord, which looks at the first character, never
    // starts on an empty rest.
    for (; !rest_.empty() && !request_.TearLineSeen && !request_.IgnoreRest; rest_ = TrimmedView(rest_)) {
      TakeWord();
      word_.starts_with('%') ? ParseCommand() : ParseAreaWord();
    }
  }

 private:
  struct Keyword {
    std::string_view Word;
    std::string_view Abbreviation;
    void (*Record)(LineParser& parser);
    // The other robot does not know it.
    std::optional<RobotKind> OnlyFor = std::nullopt;
  };

  template <bool AreaMgrRequest::*Flag>
  static void Set(LineParser& parser) {
    parser.request_.*Flag = true;
  }

  template <ShortString<20> AreaMgrRequest::*Password>
  static void NewPassword(LineParser& parser) {
    const std::string_view password = parser.TakeArgument();
    // An empty password has to be an error, because an empty field in the request means no change.
    if (password.empty()) return parser.BadArgument(password);
    parser.request_.*Password = password;
  }

  template <std::optional<bool> AreaMgrRequest::*Option>
  static void OnOrOff(LineParser& parser) {
    parser.Choose(parser.request_.*Option, {{"ON", true}, {"OFF", false}});
  }

  template <LinkChange Change>
  static void AllAreas(LineParser& parser) {
    // The last one wins: "%+ALL" followed by "%-ALL" leaves Disconnect.
    parser.request_.AllAreas = Change;
  }

  static void Tick(LineParser& parser) {
    parser.Choose(parser.request_.TicMode,
                  {{"NORMAL", TicModeType::Normal}, {"NONE", TicModeType::None}, {"ADVANCED", TicModeType::Advanced}});
  }

  static void Pack(LineParser& parser) {
    parser.Choose(parser.request_.PackMode,
                  {{"NONE", PackModeType::None}, {"TIC", PackModeType::TicFiles}, {"ALL", PackModeType::AllFiles}});
  }

  static void From(LineParser& parser) {
    const std::string_view address = parser.TakeArgument();
    // What follows an "@" is cut off before the address is read, so "1:2/3@NET" is read as
    // "1:2/3".
    const std::optional<netaddress> maintained =
        address.empty() ? std::nullopt : ReadAddress(CutAtChar(address, '@'), parser.dialect_.Setup.MainAddress());
    if (maintained) {
      parser.request_.Maintained = *maintained;
    } else {
      parser.BadArgument(address);
      parser.request_.IgnoreRest = true;
    }
  }

  static void Compression(LineParser& parser) {
    const std::string_view name = parser.TakeArgument();
    // Archiver numbers start at 1, and the first null ends the search. The number is stored, not
    // the name, and SetCompression uses it to look up the same record again.
    for (std::uint8_t number = 1; const ArcRecord* archiver = parser.dialect_.Setup.Archiver(number); ++number) {
      // Without the test for an empty name, a bare %COMPRESSION would match an archiver that has
      // no extension.
      if (name.empty() || !EqualsNoCase(archiver->Extension, name)) continue;
      parser.request_.Compression = number;
      return;
    }
    parser.BadArgument(name);
  }

  static void Resend(LineParser& parser) {
    // Only looks ahead, so that a missing argument does not swallow the next word. In "%RESEND
    // %HELP" the first command is an error and the second is still read.
    if (!Contains(parser.Argument(), ':')) return parser.AddError(RequestError::IncorrectSyntax, parser.word_);
    std::string_view fileMask = parser.TakeArgument();
    // SplitFirstWord also shortens its argument: "TAG:*.ZIP" gives the tag "TAG" and leaves
    // "*.ZIP" as the mask.
    const std::string_view tag = SplitFirstWord(fileMask, ':');
    std::vector<ResendRequest>& resends = parser.request_.Resends;
    if (resends.size() < kMaxResendRequests) resends.push_back({std::string(tag), std::string(fileMask)});
  }

  void ParseCommand() {
    static constexpr Keyword kKeywords[] = {
        {"%QUERY", "%Q", Set<&AreaMgrRequest::Query>},
        {"%UNLINKED", "%U", Set<&AreaMgrRequest::Unlinked>},
        {"%LIST", "%L", Set<&AreaMgrRequest::List>},
        {"%HELP", "%H", Set<&AreaMgrRequest::Help>},
        {"%STATUS", "", Set<&AreaMgrRequest::Status>},
        {"%PAUSE", "", Set<&AreaMgrRequest::Pause>},
        {"%RESUME", "", Set<&AreaMgrRequest::Resume>},
        {"%+ALL", "%+", AllAreas<LinkChange::Connect>},
        {"%-ALL", "%-", AllAreas<LinkChange::Disconnect>},
        {"%FROM", "", From},
        {"%PASSWORD", "%P", NewPassword<&AreaMgrRequest::MgrPassword>},
        {"%PKTPASSWORD", "", NewPassword<&AreaMgrRequest::PktPassword>},
        {"%COMPRESSION", "%C", Compression},
        {"%NOTIFY", "", OnOrOff<&AreaMgrRequest::NotifyOption>},
        {"%ECHOPASSWORD", "%E", NewPassword<&AreaMgrRequest::EchoPassword>, RobotKind::FileEchoes},
        {"%TICK", "", Tick, RobotKind::FileEchoes},
        {"%PACK", "", Pack, RobotKind::FileEchoes},
        {"%MESSAGE", "", OnOrOff<&AreaMgrRequest::MessageOption>, RobotKind::FileEchoes},
        {"%RESEND", "", Resend, RobotKind::FileEchoes},
        // Accepted, but without effect.
        {"%RESCAN", "", [](LineParser&) {}, RobotKind::MsgAreas},
    };
    for (const Keyword& keyword : kKeywords) {
      // A keyword without OnlyFor takes the dialect's own kind and so fits both robots.
      const bool known = keyword.OnlyFor.value_or(dialect_.Kind) == dialect_.Kind;
      // An empty abbreviation matches nothing, since word_ starts with a percent sign here.
      if (known && (word_ == keyword.Word || word_ == keyword.Abbreviation)) return keyword.Record(*this);
    }
    const std::string_view name = std::string_view(word_).substr(1);
    const std::optional<LinkChange> change = ChangeForSign(name);
    // Reached only when the table has no match, so "%+ALL" is never taken for a group. "%+12" asks
    // for group 12. "%+1000" has six characters and is reported as an unknown command.
    if (change && word_.size() <= kLongestGroupWord) return RequestGroup(name.substr(1), *change);
    AddError(RequestError::UnknownCommand, word_);
  }

  void ParseAreaWord() {
    // Must come before the signs are read, or "---" would be a request to disconnect the area
    // "--".
    if (word_ == kTearLine) return Set<&AreaMgrRequest::TearLineSeen>(*this);
    // A sign standing alone is not split, as that would leave an empty tag.
    if (const std::optional<LinkChange> change = ChangeForSign(word_); change && word_.size() > 1) {
      RequestArea(std::string_view(word_).substr(1), *change);
    } else {
      RequestArea(word_, LinkChange::Connect);
    }
    // Emptying the rest also ends the loop in Parse.
    if (dialect_.Source == RequestSource::Message) rest_ = {};
  }

  // A group is spread out into its areas at once, so later code sees only single tags. A number
  // that cannot be read adds neither an area nor an error.
  void RequestGroup(std::string_view number, LinkChange change) {
    const auto group = ParseNumber<std::uint8_t>(number);
    if (!group || !HasRoomForArea()) return;
    for (const std::string& tag : dialect_.Known.Tags(group)) RequestArea(tag, change);
  }

  void RequestArea(std::string_view tag, LinkChange change) {
    // The limit is checked for each tag, because one group may cross it halfway.
    if (HasRoomForArea()) request_.AreaRequests.push_back({FileEchoTagStr(tag), change});
  }

  bool HasRoomForArea() const { return request_.AreaRequests.size() < kMaxAreaRequests; }

  // A bad choice after a good one is let pass.
  template <typename T>
  void Choose(std::optional<T>& option, std::initializer_list<std::pair<std::string_view, T>> choices) {
    const std::string_view argument = TakeArgument();
    for (const auto& [name, value] : choices) {
      // An empty argument matches no name, so it counts as a bad choice.
      if (argument == name) option = value;
    }
    if (!option) BadArgument(argument);
  }

  // "% QUERY" and "+ TAG" are one word. "=" ends a word only where no blank follows.
  void TakeWord() {
    word_.clear();
    if (kWordPrefixes.Has(rest_.front())) {
      word_ = rest_.front();
      rest_ = TrimmedLeftView(rest_.substr(1));
    }
    // In "%PASSWORD=ABC" there is no blank, so the word ends at the equals sign and "ABC" is left
    // as the argument. In "%PASSWORD ABC" the blank does the same.
    word_ += SplitFirstWord(rest_, Contains(rest_, ' ') ? ' ' : '=');
  }

  std::string_view Argument() const {
    std::string_view rest = TrimmedLeftView(rest_);
    return SplitFirstWord(rest);
  }

  std::string_view TakeArgument() {
    rest_ = TrimmedLeftView(rest_);
    return SplitFirstWord(rest_);
  }

  void BadArgument(std::string_view argument) { AddError(RequestError::IncorrectSyntax, Concat(word_, ' ', argument)); }

  void AddError(RequestError error, std::string_view text) {
    if (request_.Errors.size() < kMaxRequestErrors) request_.Errors.push_back({ShortString<40>(text), error});
  }

  AreaMgrRequest& request_;
  const RequestDialect& dialect_;
  std::string_view rest_;
  // A string and not a view, because the prefix and the rest of the word may stand apart in the
  // line.
  std::string word_;
};

}  // namespace

// Errors and resends count too, because the receipt has to tell of them even if no setting
// changes.
bool AreaMgrRequest::HasSettings() const {
  return !MgrPassword.empty() || !EchoPassword.empty() || !PktPassword.empty() || Compression || TicMode || PackMode ||
         MessageOption || NotifyOption || Pause || Resume || !Resends.empty() || !Errors.empty();
}

void ParseRequestLine(AreaMgrRequest& request, std::string_view line, const RequestDialect& dialect) {
  // Commas become blanks, so "A,B" reads as two words. The string has to be a named variable, as
  // the parser keeps a view of it.
  const std::string words = ReplaceChar(UpperStr(TrimmedView(line)), ',', ' ');
  LineParser(request, dialect, words).Parse();
}

void ParseRequestText(AreaMgrRequest& request, std::string_view text, const RequestDialect& dialect) {
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    // A kludge mark anywhere in the line drops all of it, not only one at the start.
    if (!Contains(line, kKludgeMark)) ParseRequestLine(request, line.substr(0, kLongestLine), dialect);
  }
}

RequestSubject ParseRequestSubject(std::string_view subject) {
  std::string switches = UpperStr(TrimmedView(subject));
  // The first word is split off before the switches are looked for. In "secret -Q -L" that leaves
  // "-Q -L", while a subject of just "-Q" is a password and sets no switch.
  std::string password = SplitFirstWord(switches);
  return {std::move(password),
          {.Query = Contains(switches, "-Q"),
           .List = Contains(switches, "-L"),
           .Unlinked = Contains(switches, "-U"),
           .Help = Contains(switches, "-H")}};
}

}  // namespace gorvan::areamgr
