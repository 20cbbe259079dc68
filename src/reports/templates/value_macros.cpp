// The macros without arguments, in one table for each thing that they show.
#include <span>

#include "reports/templates/macros.h"
#include "shared/identity.h"
#include "shared/text/numbers.h"
#include "shared/text/pattern.h"
#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

template <typename Result, typename... Sources>
struct Keyword {
  std::string_view Name;
  Result (*Evaluate)(Sources...);
};

// Empty for a stored value that has no text.
template <typename Choice>
std::string TextOf(Choice choice, std::initializer_list<std::string_view> texts) {
  const auto index = static_cast<std::size_t>(choice);
  return index < texts.size() ? std::string(texts.begin()[index]) : "";
}

// The station

constexpr Keyword<std::string, const GORVANcfg&> kSetupKeywords[] = {
    {"SYSTEMNAME", [](auto& setup) { return setup.SystemName.Str(); }},
    {"SYSOPNAME", [](auto& setup) { return setup.SysOpName.Str(); }},
    {"PHONELINE1", [](auto& setup) { return setup.PhoneLine1.Str(); }},
    {"PHONELINE2", [](auto& setup) { return setup.PhoneLine2.Str(); }},
    {"PHONELINE3", [](auto& setup) { return setup.PhoneLine3.Str(); }},
    {"LOCATION", [](auto& setup) { return setup.Location.Str(); }},
    {"FLAGS", [](auto& setup) { return setup.NodelistFlags.Str(); }},
    {"BAUD", [](auto& setup) { return setup.Baud.Str(); }},
    {"INVOICENR", [](auto& setup) { return IntStr(setup.InvoiceNumber); }},
    {"PRGNAME", [](auto&) { return std::string(ProgramName); }},
    {"PRGVERSION", [](auto&) { return VersionText(); }},
};

// The current file

// Read as unsigned, so that it lasts beyond 2038.
FileTime TimeOf(const ToBeRepRec& file) { return static_cast<std::uint32_t>(file.FileDate); }
GVDateTime DateOf(const ToBeRepRec& file) { return UnpackFileTime(TimeOf(file)); }

std::string UnitSizeText(const ToBeRepRec& file) {
  return TextOf(std::min(file.UnitSize, CostUnitType::PerFile), {"100kb", "1024kb", "file"});
}

constexpr Keyword<std::string, const ToBeRepRec&> kFileKeywords[] = {
    {"REQUESTNAME", [](auto& file) { return file.FileName.Str(); }},
    {"REQUESTERR", [](auto& file) { return file.FileDesc.Str().substr(0, kValueLimit); }},
    {"FILESIZE", [](auto& file) { return GroupThousands(file.FileSize); }},
    // Operators' figures have always been made with 1023.
    {"FILESIZEKB", [](auto& file) { return GroupThousands(file.FileSize / 1023 + 1); }},
    {"FILETIME", [](auto& file) { return FormatPackedTime(TimeOf(file), "%hh%:%mm%:%ss%"); }},
    {"FILEYEAR", [](auto& file) { return IntStr(DateOf(file).Year); }},
    {"FILEMONTH", [](auto& file) { return IntStr(DateOf(file).Month); }},
    {"FILEDAY", [](auto& file) { return IntStr(DateOf(file).Day); }},
    {"FILEHOUR", [](auto& file) { return IntStr(DateOf(file).Hour); }},
    {"FILEMIN", [](auto& file) { return IntStr(DateOf(file).Min); }},
    {"FILEORIGIN", [](auto& file) { return AddressToStr(file.FileOrigin); }},
    {"FILEFROM", [](auto& file) { return AddressToStr(file.FileFrom); }},
    {"FILECRC", [](auto& file) { return HexLong(file.FileCrc); }},
    {"FILEREPLACE", [](auto& file) { return file.FileReplace.Str(); }},
    {"FILEMAGIC", [](auto& file) { return file.FileMagic.Str(); }},
    {"FILEECHO", [](auto& file) { return file.FileEcho.Str(); }},
    {"CONFERENCE", [](auto& file) { return file.FileEcho.Str(); }},
    {"ECHODESC", [](auto& file) { return file.EchoDesc.Str(); }},
    {"CONFDESC", [](auto& file) { return file.EchoDesc.Str(); }},
    {"GROUP", [](auto& file) { return IntStr(file.Group); }},
    {"PASSTHRU", [](auto& file) { return std::string(file.PassThru ? "Yes" : "No"); }},
    {"UNITCOST", [](auto& file) { return RealStr(file.UnitCost); }},
    {"UNITSIZE", UnitSizeText},
    {"DOWNTIME", [](auto& file) { return RealStr(file.DownTime); }},
};

// The node

std::string SwitchText(bool on) { return on ? "Yes" : "No "; }

std::string StatusText(SendStatus status) {
  return TextOf(status, {"None", "Hold", "Crash", "Direct", "Hold Direct", "Crash Direct"});
}

std::string CompressionText(State& state, NodeMGRrec& node) {
  std::string text = TextOf(node.Compression, {"ZIP", "ARC", "ARJ", "LZH", "PAK", "ZIP", "SQZ"});
  const ArcRecord* archiver = state.Setup().Archiver(node.Compression);
  return text.empty() && archiver != nullptr ? archiver->Extension.Str() : text;
}

double Surcharge(const NodeMGRrec& node, double sum) { return sum * node.AddPercent / 100; }

std::string SurchargeText(State& state, NodeMGRrec& node) {
  const auto sum = state.Totals.BillSum();
  return sum ? RealStr(Surcharge(node, *sum)) : "";
}

// The files themselves were paid for when they were sent.
std::string DebitBillTotal(State& state, NodeMGRrec& node) {
  const auto sum = state.Totals.BillSum();
  if (!sum) return {};
  node.Credit -= Surcharge(node, state.Totals.TakeUndebitedSum());
  return RealStr(*sum + Surcharge(node, *sum));
}

constexpr Keyword<std::string, State&, NodeMGRrec&> kNodeKeywords[] = {
    {"ECHOPASSWORD", [](auto&, auto& node) { return node.EchoPassword.Str(); }},
    {"MGRPASSWORD", [](auto&, auto& node) { return node.MgrPassword.Str(); }},
    {"PKTPASSWORD", [](auto&, auto& node) { return node.PktPassword.Str(); }},
    {"AVAILGROUPS", [](auto&, auto& node) { return ByteSetToStr(node.AuthorizedGroups); }},
    {"BILLGROUPS", [](auto&, auto& node) { return ByteSetToStr(node.BillGroups); }},
    {"FILESTAT", [](auto&, auto& node) { return StatusText(node.FileAttachStatus); }},
    {"MAILSTAT", [](auto&, auto& node) { return StatusText(node.MailStatus); }},
    {"TICMODE",
     [](auto&, auto& node) {
       return TextOf(node.TicMode, {"None", "Normal TIC file", "Advanced TIC file"});
     }},
    {"PACKMODE",
     [](auto&, auto& node) {
       return TextOf(node.PackMode, {"No packing", "Pack TIC files", "Pack ALL files", "TIC + file"});
     }},
    {"TEMPLATE", [](auto&, auto& node) { return SwitchText(node.IncludeTemplate); }},
    {"NOTIFY", [](auto&, auto& node) { return SwitchText(node.SendNotify); }},
    {"FORWARD", [](auto&, auto& node) { return SwitchText(node.ForwardRequests); }},
    {"AUTOADD", [](auto&, auto& node) { return SwitchText(node.AllowAutoAdd); }},
    {"REMOTE", [](auto&, auto& node) { return SwitchText(node.RemoteMaintenance); }},
    {"COMPRESSION", CompressionText},
    {"SYSTEMSTATUS", [](auto&, auto& node) { return std::string(node.Inactive ? "Inactive" : "Active"); }},
    {"BILLING",
     [](auto&, auto& node) {
       return TextOf(node.Billing, {"No", "Yes", "Membership"});
     }},
    {"CREDIT", [](auto&, auto& node) { return RealStr(node.Credit); }},
    {"WARNLEVEL", [](auto&, auto& node) { return RealStr(node.WarnLevel); }},
    {"STOPLEVEL", [](auto&, auto& node) { return RealStr(node.StopLevel); }},
    {"ADDPERCENT", [](auto&, auto& node) { return RealStr(node.AddPercent); }},
    {"MEMBERSHIP", [](auto&, auto& node) { return RealStr(node.MembershipFee); }},
    {"BILLADDPERC", SurchargeText},
    {"BILLTOTAL", DebitBillTotal},
};

// The file echo

std::string ConnectedSystemsText(State& state, const FileMGRrec& echo) {
  std::span<const ExportEntry> links = echo.Links.Used();
  if (const std::size_t most = state.Setup().MaxConnected; most != 0) links = links.first(std::min(most, links.size()));
  std::string text;
  for (const ExportEntry& link : links) {
    if (!PCharAppend(text, (text.empty() ? "" : " ") + AddressToStr(link.Address))) break;
  }
  return state.Overflow.FirstLineOf(text);
}

std::string RaidFlagsText(State&, const FileMGRrec& echo) {
  std::string text = TextOf(echo.Raid.RaidFlag, {"!", "."});
  if (echo.Raid.RaidUpload == 1) text += '*';
  if (echo.Raid.RaidNoSend) text += '&';
  return text;
}

constexpr Keyword<std::string, State&, const FileMGRrec&> kEchoKeywords[] = {
    {"DESTDIR", [](auto&, auto& echo) { return echo.DestDir.Str(); }},
    {"SYSTEMS", ConnectedSystemsText},
    {"RAIDLEVEL", [](auto&, auto& echo) { return IntStr(echo.Raid.RaidLevel); }},
    {"RAIDFLAGS", RaidFlagsText},
};

// The message, the date, the totals, and whatever else needs more than one record

std::string CountedFileName(State& state) {
  state.Totals.CountFile(state.Context.CurrentFile.FileSize);
  return state.Context.CurrentFile.FileName.Str();
}

std::string CountedFileCost(State& state) {
  if (state.Control.IsInside(BlockKind::Bill)) state.Totals.CountCost(state.Context.CurrentFile.FileCost);
  return RealStr(state.Context.CurrentFile.FileCost);
}

std::string FileDateText(State& state) {
  return FormatPackedDateStyle(state.Setup().DateFormat, TimeOf(state.Context.CurrentFile));
}

std::string FileAgeText(State& state) {
  return IntStr(DaysBetweenPacked(TimeOf(state.Context.CurrentFile), state.Time.NowPacked()));
}

std::string FilesText(const std::optional<FileTally>& tally) { return tally ? GroupThousands(tally->Files) : ""; }
std::string BytesText(const std::optional<FileTally>& tally) { return tally ? tally->Bytes.TurboIntToStr() : ""; }
std::string KBText(const std::optional<FileTally>& tally) { return tally ? tally->Kilobytes.TurboIntToStr() : ""; }

constexpr Keyword<std::string, State&> kStateKeywords[] = {
    {"FILENAME", CountedFileName},
    {"FILEDESC", [](auto& state) { return state.Overflow.FirstLineOf(state.Context.CurrentFile.FileDesc); }},
    {"FILECOST", CountedFileCost},
    {"FILEDATE", FileDateText},
    {"FILEAGE", FileAgeText},
    {"GROUPNAME", [](auto& state) { return state.Station.GroupName(state.Context.CurrentFile.Group); }},
    {"ECHOSTAT", [](auto& state) { return std::string(state.Context.EchoStat != '\0', state.Context.EchoStat); }},
    {"AVGFILES", [](auto& state) { return state.Context.AvgFiles; }},
    {"AVGKB", [](auto& state) { return state.Context.AvgKB; }},
    {"AKATOUSE", [](auto& state) { return AddressToStr(state.Setup().Aka(state.Header.AkaIndex)); }},
    {"MSGTO", [](auto& state) { return state.Header.MsgTo; }},
    {"MSGFROM", [](auto& state) { return state.Header.MsgFrom; }},
    {"MSGSUBJECT", [](auto& state) { return state.Header.Subject; }},
    {"MSGTOAKA", [](auto& state) { return AddressToStr(state.Header.Address); }},
    {"DAYNR", [](auto& state) { return IntStr(state.Started.Day); }},
    {"MONTHNR", [](auto& state) { return IntStr(state.Started.Month); }},
    {"YEAR", [](auto& state) { return IntStr(state.Started.Year); }},
    {"HOUR", [](auto& state) { return IntStr(state.Started.Hour); }},
    {"MIN", [](auto& state) { return IntStr(state.Started.Min); }},
    {"DAY", [](auto& state) { return state.Setup().TemplateDayNames.at(DayOfWeekOf(state.Started)).Str(); }},
    {"MONTH", [](auto& state) { return state.Setup().TemplateMonthNames.at(state.Started.Month - 1).Str(); }},
    {"DAYOFYEAR", [](auto& state) { return IntStr(DayOfYear(state.Time.NowPacked())); }},
    {"TOTALFILES", [](auto& state) { return FilesText(state.Totals.Total()); }},
    {"TOTALBYTES", [](auto& state) { return BytesText(state.Totals.Total()); }},
    {"TOTALKB", [](auto& state) { return KBText(state.Totals.Total()); }},
    {"BLOCKFILES", [](auto& state) { return FilesText(state.Totals.Block()); }},
    {"BLOCKBYTES", [](auto& state) { return BytesText(state.Totals.Block()); }},
    {"BLOCKKB", [](auto& state) { return KBText(state.Totals.Block()); }},
    {"BILLSUBTOTAL", [](auto& state) { return state.Totals.BillSum() ? RealStr(*state.Totals.BillSum()) : ""; }},
};

// The keywords that act and have no text

void JoinDescription(State& state, const CharSet& breaks) {
  StringRecord& description = state.Context.CurrentFile.FileDesc;
  description = PCharJoinLines(description, breaks);
}

void FilterDescription(State& state) {
  JoinDescription(state, (kControlChars | CharSet::Range('\x80', '\xFF')) - CharSet{'\r'});
}

void FilterAnsi(State& state) {
  StringRecord& description = state.Context.CurrentFile.FileDesc;
  description = PCharDeletePattern(description, "\x1B*[mDHJK]");
}

constexpr Keyword<void, State&> kSilentActions[] = {
    {"COOKIE", [](auto& state) { state.Inserted.StartCookie(state.Station.SystemDir() + "COOKIE.DAT", state.Random); }},
    {"FILTERDESC", FilterDescription},
    {"FILTERCR",
     [](auto& state) {
       JoinDescription(state, {'\r', '\n'});
     }},
    {"FILTERANSI", FilterAnsi},
    {"ALLOWBREAK", [](auto& state) { state.Breaks.AllowBreak = !state.Control.Suppressed(); }},
    {"FORCEBREAK", [](auto& state) { state.Breaks.ForceBreak = !state.Control.Suppressed(); }},
};

// Alone on a line, these leave an empty one.
constexpr Keyword<void, State&> kLineActions[] = {
    {"NOMSGOUTPUT", [](auto& state) { state.NoMsgOutput = true; }},
    {"CLOSEOUTPUT", [](auto& state) { state.Output.Close(); }},
    {"CLEAROVERFLOW", [](auto& state) { state.Overflow.Clear(); }},
};

Value Continuation(State& state) {
  if (state.Overflow.Empty()) return Value::Silent();
  state.Cursor.RepeatLine();
  return {state.Overflow.NextContinuation()};
}

std::optional<std::string> KeywordText(State& state, std::string_view name) {
  TemplateContext& shown = state.Context;
  if (const auto* keyword = FindKeyword(kStateKeywords, name)) return keyword->Evaluate(state);
  if (const auto* keyword = FindKeyword(kFileKeywords, name)) return keyword->Evaluate(shown.CurrentFile);
  if (const auto* keyword = FindKeyword(kSetupKeywords, name)) return keyword->Evaluate(state.Setup());
  if (const auto* keyword = FindKeyword(kNodeKeywords, name)) {
    return shown.Node ? keyword->Evaluate(state, *shown.Node) : "";
  }
  if (const auto* keyword = FindKeyword(kEchoKeywords, name)) {
    return shown.FileEcho ? keyword->Evaluate(state, *shown.FileEcho) : "";
  }
  return std::nullopt;
}

}  // namespace

Evaluated EvaluateValueMacro(State& state, std::string_view name) {
  if (name == "OVERFLOW") return Continuation(state);
  if (const auto* action = FindKeyword(kSilentActions, name)) {
    action->Evaluate(state);
    return Value::Silent();
  }
  if (const auto* action = FindKeyword(kLineActions, name)) {
    action->Evaluate(state);
    return Value{};
  }
  if (const auto text = KeywordText(state, name)) return Value{WithPlainBlanks(*text)};
  if (const auto text = state.CallerVariables.Find(name); text && !text->empty()) return Value{*text};
  if (const auto text = state.Assigned.Find(name)) return Value{*text};
  return std::nullopt;
}

}  // namespace gorvan::apl
