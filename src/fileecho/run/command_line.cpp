#include "fileecho/run/command_line.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kTemplateNameLength = 8;
constexpr std::size_t kRpArgumentsLength = 255;

struct PlainCommand {
  std::string_view Word;
  std::string_view Abbreviation;
  bool CommandLine::*Flag;
};

constexpr PlainCommand kPlainCommands[] = {
    {"FileFind", "FF", &CommandLine::CmdFileFind},
    {"File", "F", &CommandLine::CmdFile},
    {"Mgr", "M", &CommandLine::CmdMgr},
    {"Echo", "E", &CommandLine::CmdEcho},
    {"Scan", "S", &CommandLine::CmdScan},
    {"Announce", "A", &CommandLine::CmdAnnounce},
    {"ReRequest", "ReRequest", &CommandLine::CmdReRequest},
    {"ReLink", "ReLink", &CommandLine::CmdReLink},
};

struct Switch {
  std::string_view Word;
  bool CommandLine::*Flag;
  bool WhenGiven;
  bool NeedsMailCommand;  // File, Mgr or Echo

  bool IsGiven(const CommandLine& line) const { return line.*Flag == WhenGiven; }
};

// In the order in which they are logged.
constexpr Switch kSwitches[] = {
    {"-NoCrc", &CommandLine::DoCrcCheck, false, false},    {"-NoSize", &CommandLine::DoSizeCheck, false, false},
    {"-NoKill", &CommandLine::NoKill, true, true},         {"-NoNew", &CommandLine::DoNewScan, false, true},
    {"-NoDupe", &CommandLine::DoDupeCheck, false, true},   {"-TossBad", &CommandLine::TossBad, true, true},
    {"-NoSpaceChk", &CommandLine::NoSpaceChk, true, true}, {"-NoMagic", &CommandLine::NoMagic, true, true},
};

struct FlavourSwitch {
  std::string_view Word;
  FlavourType Flavour;
};

constexpr FlavourSwitch kFlavourSwitches[] = {{"-Crash", FlavourType::Crash}, {"-Hold", FlavourType::Hold}};

// Each Take function is false when the line is not valid.
class Parser {
 public:
  explicit Parser(CommandLine& line) : line_(line), rest_(line.Arguments) {}

  bool Parse() {
    while (!rest_.empty()) {
      const std::string_view word = Next();
      if (!(word.starts_with('-') ? TakeSwitch(word) : TakeCommand(word))) return false;
    }
    return commands_ > 0 && SwitchesFitCommands();
  }

 private:
  std::string_view Next() {
    const std::string_view word = rest_.front();
    rest_ = rest_.subspan(1);
    return word;
  }

  bool TakeCommand(std::string_view word) {
    const auto is = [word](std::string_view a, std::string_view b) {
      return EqualsNoCase(word, a) || EqualsNoCase(word, b);
    };
    ++commands_;
    for (const PlainCommand& command : kPlainCommands) {
      if (is(command.Word, command.Abbreviation)) return line_.*command.Flag = true;
    }
    if (EqualsNoCase(word, "FakeMgr")) return TakeFakeRequest(line_.CmdFakeMgr);
    if (is("FakeZiv", "FakeFix")) return TakeFakeRequest(line_.CmdFakeZiv);
    if (EqualsNoCase(word, "Rp")) return TakeRp();
    if (is("Notify", "N")) return TakeNotify(false);
    if (is("Bill", "B")) return TakeNotify(true);
    return is("Credit", "C") && TakeCredit();
  }

  bool TakeFakeRequest(bool& command) {
    constexpr std::size_t kFewestWords = 3;
    if (commands_ > 1 || line_.Arguments.size() < kFewestWords) return false;
    command = ParseAddress(line_.Arguments[1]) != netaddress{};
    if (command) rest_ = {};
    return true;
  }

  bool TakeRp() {
    line_.CmdRp = true;
    while (!rest_.empty()) line_.RpArguments += Concat(Next(), ' ');
    line_.RpArguments.resize(std::min(line_.RpArguments.size(), kRpArgumentsLength));
    return !line_.RpArguments.empty();
  }

  bool TakeNotify(bool bill) {
    line_.CmdNotify = true;
    line_.CmdBill = bill;
    line_.NotifyMask = kEverySystem;
    const std::optional<ParsedAddressSpec> mask = rest_.empty() ? std::nullopt : ParseAddressSpec(rest_.front());
    if (!mask) return true;
    Next();
    line_.NotifyMask = mask->Spec;
    return !mask->HasBadNumber;
  }

  bool TakeCredit() {
    if (rest_.size() < 2) return false;
    line_.CmdCredit = true;
    line_.CreditArguments = Join(rest_.first(2), " ");
    const std::optional<ParsedAddressSpec> mask = ParseAddressSpec(Next());
    const std::optional<double> amount = ParseReal(Next());
    if (!mask || mask->HasBadNumber || !amount) return false;
    line_.CreditMask = mask->Spec;
    line_.CreditAmount = *amount;
    return true;
  }

  bool TakeSwitch(std::string_view word) {
    for (const Switch& plain : kSwitches) {
      if (!EqualsNoCase(word, plain.Word)) continue;
      line_.*plain.Flag = plain.WhenGiven;
      return true;
    }
    for (const FlavourSwitch& flavour : kFlavourSwitches) {
      if (!EqualsNoCase(word, flavour.Word)) continue;
      line_.NetmailFlavours.Set(flavour.Flavour);
      return true;
    }
    return !rest_.empty() && TakeNotifySwitch(word, Next());
  }

  bool TakeNotifySwitch(std::string_view word, std::string_view value) {
    if (EqualsNoCase(word, "-File")) {
      line_.NotifyTemplate = UpperStr(value.substr(0, kTemplateNameLength));
    } else if (EqualsNoCase(word, "-Groups")) {
      line_.NotifyGroups = StrToByteSet(value);
    } else {
      return false;
    }
    return needsNotify_ = true;
  }

  bool SwitchesFitCommands() const {
    const bool needsMailCommand = std::any_of(std::begin(kSwitches), std::end(kSwitches), [this](const Switch& plain) {
      return plain.NeedsMailCommand && plain.IsGiven(line_);
    });
    return (!needsMailCommand || line_.CmdFile || line_.CmdMgr || line_.CmdEcho) && (!needsNotify_ || line_.CmdNotify);
  }

  CommandLine& line_;
  std::span<const std::string> rest_;
  int commands_ = 0;
  bool needsNotify_ = false;
};

bool SetsPassword(std::string_view keyword) {
  constexpr std::string_view kKeywords[] = {"%PASSWORD", "%P", "%ECHOPASSWORD", "%E", "%PKTPASSWORD"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), keyword) != std::end(kKeywords);
}

// The robot allows blanks after the "%", and any of its separators between a keyword and the new password.
std::string WithoutPasswords(std::string_view request) {
  std::string shown;
  std::size_t copied = 0;
  std::string previous;
  for (const std::string_view word : SplitWords(request, CharSet(" \t,="))) {
    if (SetsPassword(previous)) {
      const std::size_t start = word.data() - request.data();
      if (start >= copied) shown += Concat(request.substr(copied, start - copied), "***");
      copied = std::min(request.find(' ', start), request.size());
    }
    previous = previous == "%" ? Concat('%', word) : std::string(word);
  }
  return shown.append(request.substr(copied));
}

std::string MailCommandText(const CommandLine& line) {
  if (line.CmdFile) {
    std::string text = " File";
    for (const Switch& plain : kSwitches) {
      if (plain.IsGiven(line)) text += Concat(' ', plain.Word);
    }
    return text;
  }
  if (line.CmdMgr) return " Mgr";
  if (!line.CmdFakeMgr && !line.CmdFakeZiv) return "";
  const std::string request = UpperStr(Join(std::span(line.Arguments).subspan(1), " "));
  return Concat(line.CmdFakeMgr ? " FakeMgr " : " FakeZiv ", WithoutPasswords(request));
}

std::string NotifyText(const CommandLine& line, const netaddress& mainAddress) {
  std::string text = line.CmdBill ? " Bill" : " Notify";
  if (!line.NotifyGroups.Full()) text += " -Groups " + ByteSetToStr(line.NotifyGroups);
  if (line.NotifyMask != kEverySystem) text += ' ' + AddressSpecToStr(line.NotifyMask, mainAddress);
  return text;
}

}  // namespace

bool CommandLine::HasStationCommand() const {
  return CmdNotify || CmdCredit || CmdFakeMgr || CmdFakeZiv ||
         std::any_of(std::begin(kPlainCommands), std::end(kPlainCommands),
                     [this](const PlainCommand& command) { return this->*command.Flag; });
}

std::optional<CommandLine> ParseCommandLine(std::vector<std::string> arguments) {
  CommandLine line{.Arguments = std::move(arguments)};
  if (!Parser(line).Parse()) return std::nullopt;
  line.CmdMgr = line.CmdMgr || line.CmdFile;
  return line;
}

void LogCommandLine(const CommandLine& line, const netaddress& mainAddress, Log& log) {
  std::string text;
  if (line.CmdScan) text += " Scan";
  if (line.CmdEcho) text += " Echo";
  if (line.CmdFileFind) text += " FileFind";
  if (line.CmdReRequest) text += " ReRequest";
  if (line.CmdReLink) text += " ReLink";
  if (line.CmdRp) text += " Rp " + line.RpArguments;
  text += MailCommandText(line);
  if (line.CmdNotify) text += NotifyText(line, mainAddress);
  if (line.CmdCredit) text += line.CreditMask == kEverySystem ? " Credit" : " Credit " + line.CreditArguments;
  if (line.CmdAnnounce) text += " Announce";
  for (const FlavourSwitch& flavour : kFlavourSwitches) {
    if (line.NetmailFlavours.Has(flavour.Flavour)) text += Concat(' ', flavour.Word);
  }
  log.WriteLogUnechoed(0, LogSet::Main, '#', "Command : " + text.erase(0, 1));
}

}  // namespace gorvan
