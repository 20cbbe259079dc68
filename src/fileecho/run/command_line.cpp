#include "fileecho/run/command_line.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "shared/records/node.h"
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

std::string Quoted(std::string_view word) { return Concat("'", word, "'"); }

// Each Take function is false when the line is not valid, with the reason in Fault().
class Parser {
 public:
  explicit Parser(CommandLine& line) : line_(line), rest_(line.Arguments) {}

  bool Parse() {
    while (!rest_.empty()) {
      const std::string_view word = Next();
      if (!(word.starts_with('-') ? TakeSwitch(word) : TakeCommand(word))) return false;
    }
    if (commands_ == 0) return Refuse("No command given");
    return SwitchesFitCommands();
  }

  const std::string& Fault() const { return fault_; }

 private:
  std::string_view Next() {
    const std::string_view word = rest_.front();
    rest_ = rest_.subspan(1);
    return word;
  }

  bool Refuse(std::string fault) {
    fault_ = std::move(fault);
    return false;
  }

  bool TakeCommand(std::string_view word) {
    const auto is = [word](std::string_view a, std::string_view b) {
      return EqualsNoCase(word, a) || EqualsNoCase(word, b);
    };
    ++commands_;
    for (const PlainCommand& command : kPlainCommands) {
      if (is(command.Word, command.Abbreviation)) return line_.*command.Flag = true;
    }
    if (EqualsNoCase(word, "FakeMgr")) return TakeFakeRequest(word, line_.CmdFakeMgr);
    if (is("FakeZiv", "FakeFix")) return TakeFakeRequest(word, line_.CmdFakeZiv);
    if (EqualsNoCase(word, "Rp")) return TakeRp();
    if (is("Notify", "N")) return TakeNotify(false);
    if (is("Bill", "B")) return TakeNotify(true);
    if (is("Credit", "C")) return TakeCredit(word);
    return Refuse("Unknown command: " + Quoted(word));
  }

  bool TakeFakeRequest(std::string_view word, bool& command) {
    constexpr std::size_t kFewestWords = 3;
    if (commands_ > 1) return Refuse(Concat(word, " must be the first word"));
    if (line_.Arguments.size() < kFewestWords) return Refuse(Concat(word, " needs an address and a request"));
    command = ParseAddress(line_.Arguments[1]) != netaddress{};
    if (command) rest_ = {};
    return true;
  }

  bool TakeRp() {
    line_.CmdRp = true;
    while (!rest_.empty()) line_.RpArguments += Concat(Next(), ' ');
    line_.RpArguments.resize(std::min(line_.RpArguments.size(), kRpArgumentsLength));
    return !line_.RpArguments.empty() || Refuse("Rp needs the words of the session");
  }

  bool TakeNotify(bool bill) {
    line_.CmdNotify = true;
    line_.CmdBill = bill;
    line_.NotifyMask = kEverySystem;
    const std::optional<ParsedAddressSpec> mask = rest_.empty() ? std::nullopt : ParseAddressSpec(rest_.front());
    if (!mask) return true;
    const std::string_view typed = Next();
    line_.NotifyMask = mask->Spec;
    return !mask->HasBadNumber || Refuse("Bad address mask: " + Quoted(typed));
  }

  bool TakeCredit(std::string_view word) {
    if (rest_.size() < 2) return Refuse(Concat(word, " needs a mask and an amount"));
    line_.CmdCredit = true;
    line_.CreditArguments = Join(rest_.first(2), " ");
    const std::string_view typedMask = Next();
    const std::string_view typedAmount = Next();
    const std::optional<ParsedAddressSpec> mask = ParseAddressSpec(typedMask);
    if (!mask || mask->HasBadNumber) return Refuse("Bad address mask: " + Quoted(typedMask));
    const std::optional<double> amount = ParseReal(typedAmount);
    if (!amount) return Refuse("Bad amount: " + Quoted(typedAmount));
    if (!IsShowableAmount(*amount)) {
      return Refuse(Concat("Bad amount: ", Quoted(typedAmount), ", it must be from -", IntStr(kLargestAmount), " to ",
                           IntStr(kLargestAmount)));
    }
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
    return TakeNotifySwitch(word);
  }

  bool TakeNotifySwitch(std::string_view word) {
    const bool isTemplate = EqualsNoCase(word, "-File");
    if (!isTemplate && !EqualsNoCase(word, "-Groups")) return Refuse("Unknown switch: " + Quoted(word));
    if (rest_.empty()) return Refuse(Concat(word, " needs a value"));
    const std::string_view value = Next();
    if (isTemplate) {
      line_.NotifyTemplate = UpperStr(value.substr(0, kTemplateNameLength));
    } else {
      line_.NotifyGroups = StrToByteSet(value);
    }
    if (notifySwitch_.empty()) notifySwitch_ = word;
    return true;
  }

  bool SwitchesFitCommands() {
    const bool hasMailCommand = line_.CmdFile || line_.CmdMgr || line_.CmdEcho;
    for (const Switch& plain : kSwitches) {
      if (plain.NeedsMailCommand && plain.IsGiven(line_) && !hasMailCommand) {
        return Refuse(Concat(plain.Word, " needs File, Mgr or Echo"));
      }
    }
    return notifySwitch_.empty() || line_.CmdNotify || Refuse(Concat(notifySwitch_, " needs Notify or Bill"));
  }

  CommandLine& line_;
  std::span<const std::string> rest_;
  int commands_ = 0;
  // The first of -File and -Groups, as it was typed.
  std::string_view notifySwitch_;
  std::string fault_;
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

ParsedCommandLine ParseCommandLine(std::vector<std::string> arguments) {
  if (arguments.empty()) return {};
  CommandLine line{.Arguments = std::move(arguments)};
  Parser parser(line);
  if (!parser.Parse()) return {.Fault = parser.Fault()};
  line.CmdMgr = line.CmdMgr || line.CmdFile;
  return {.Line = std::move(line)};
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
