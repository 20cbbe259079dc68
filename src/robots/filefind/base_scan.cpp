#include "robots/filefind/base_scan.h"

#include <functional>
#include <set>

#include "config/config.h"
#include "msgbase/bases/common/base_result.h"
#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/jam/jam_format.h"
#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/fts_date.h"
#include "msgbase/msg/msg_file.h"
#include "shared/files/directory.h"
#include "shared/files/io_result.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::int32_t kFileFindLogLevel = 512;

bool NamesRobot(std::string_view name) { return Contains(name, "GORVAN"); }

// The status that a PCBoard reader gives a message when it has read it; nothing for one that has none.
std::optional<char> PCBoardReadStatus(char status) {
  switch (status) {
    case ' ':
      return '-';
    case '*':
      return '+';
    case '%':
      return '^';
    case '!':
      return '#';
    case '~':
      return '`';
    default:
      return std::nullopt;
  }
}

// The MSGID in Squish control information: up to the next kludge or NUL.
std::string SquishMsgIdText(std::string_view ctrl) {
  constexpr std::string_view kKludge = "\x01MSGID:";
  const std::size_t start = ctrl.find(kKludge);
  if (start == std::string_view::npos) return {};
  const std::string_view value = ctrl.substr(start + kKludge.size());
  return std::string(value.substr(0, value.find_first_of(std::string_view("\x01\0", 2))));
}

class BaseScan {
 public:
  BaseScan(RequestIntake& intake, Config& config, Log& log)
      : intake_(intake), config_(config), log_(log), setup_(config.Setup()), areas_(intake.Areas()) {}

  void Run() {
    // Hudson goes first, even when another kind would fill the queue.
    if (areas_.AnyOfType(MsgBaseType::Hudson))
      ScanBoards<HudsonFormat>(MsgBaseType::Hudson, "Scanning HMB msg number  : ");
    const std::pair<MsgBaseType, void (BaseScan::*)()> scanners[] = {
        {MsgBaseType::Msg, &BaseScan::ScanMsgFolders},  {MsgBaseType::EzyCom, &BaseScan::ScanEzyCom},
        {MsgBaseType::Squish, &BaseScan::ScanSquish},   {MsgBaseType::Jam, &BaseScan::ScanJam},
        {MsgBaseType::PCBoard, &BaseScan::ScanPCBoard}, {MsgBaseType::GoldBase, &BaseScan::ScanGoldBase},
    };
    for (const auto& [kind, scanner] : scanners) {
      if (areas_.AnyOfType(kind) && !intake_.IsFull()) (this->*scanner)();
    }
  }

 private:
  int MaxAge() const { return setup_.FileFindMaxAge; }

  void Show(std::string_view text) const { log_.ShowProgress(text); }

  // The request is marked as answered only once its reply is stored: a run that dies or fails before leaves it for the
  // next one. `open` makes the base again, and `mark` writes the mark into it.
  template <typename Open, typename Mark>
  std::function<bool()> Marker(std::string place, Open open, Mark mark) const {
    return [&log = log_, place = std::move(place), open, mark] {
      auto base = open();
      BaseResult marked = base.OpenReadWrite() ? mark(base) : BaseResult(BaseFault::FileError);
      const IoResult closed = base.Close();
      if (marked && closed) return true;
      log.WriteLog(kFileFindLogLevel, LogSet::Main, '?',
                   Concat("Unable to mark the FileFind request in ", place,
                          " as answered: ", marked ? "the base could not be closed" : marked.Reason()));
      return false;
    };
  }

  void ScanGoldBase() { ScanBoards<GoldBaseFormat>(MsgBaseType::GoldBase, "Scanning GoldBase msg number : "); }

  // Hudson and GoldBase keep all boards in one base.
  template <typename Format>
  void ScanBoards(MsgBaseType kind, std::string_view screenText) {
    BoardBase<Format> base(config_.HostDirectory(setup_.MsgBasePath), log_.GetClock());
    if (!base.OpenReadWrite()) return;
    for (std::int64_t n = 0; n < base.MsgCount() && !intake_.IsFull(); ++n) {
      const auto index = base.ReadIndex(n);
      const std::size_t area = index ? areas_.FindByBoard(kind, index->Board) : 0;
      if (area == 0) continue;
      auto header = base.ReadHeader(n);
      if (!header) continue;
      Show(Concat(screenText, '(', n + 1, ')'));
      const FoundMessage message{.Area = area,
                                 .ToName = UpperStr(header->ToName),
                                 .FromName = header->FromName.Str(),
                                 .Subject = header->Subject.Str(),
                                 .Origin = {header->OrigZone, header->OrigNet, header->OrigNode, 0},
                                 .Answered = header->IsReceived() || header->IsDeleted(),
                                 .Local = header->IsLocal(),
                                 .FromRobot = NamesRobot(header->FromName),
                                 .TooOld = TwoDigitYearDateTooOld(header->PostDate, intake_.Today(), MaxAge())};
      if (!intake_.Accepts(message)) continue;
      const std::string directory = config_.HostDirectory(setup_.MsgBasePath);
      Clock& clock = log_.GetClock();
      intake_.Queue(message, GetMsgIdText(base.ReadText(header->StartBlock, header->BlockCount)),
                    Marker(
                        Concat(screenText.substr(0, screenText.find(" msg")), " message ", n + 1),
                        [directory, &clock] { return BoardBase<Format>(directory, clock); },
                        [n](BoardBase<Format>& again) -> BaseResult {
                          auto read = again.ReadHeader(n);
                          if (!read) return BaseFault::NoSuchMessage;
                          read->MsgAttr.Set(Format::Attr::Received);
                          return again.WriteHeader(n, *read);
                        }));
    }
    base.Close().OrThrow();
  }

  void ScanMsgFolders() {
    for (std::size_t area = 1; area <= areas_.Count() && !intake_.IsFull(); ++area) {
      if (areas_.Area(area).ScanType != MsgBaseType::Msg) continue;
      const std::string directory = config_.HostDirectory(areas_.Area(area).ScanPath);
      Show(Concat("Scanning .MSG directory  : ", directory));
      const Result<std::vector<DirEntry>> files = ListDirectory(Path::Exact(directory), "*.MSG");
      if (!files) continue;
      for (const DirEntry& file : *files) {
        if (intake_.IsFull()) break;
        ScanMsgFile(area, file.Location);
      }
    }
  }

  void ScanMsgFile(std::size_t area, const Path& path) {
    Result<TMsgFile> file = TMsgFile::CreateReadWrite(path);
    if (!file || !file->Loaded()) return;
    NetMail& header = file->Msg().Header;
    const FoundMessage message{
        .Area = area,
        .ToName = UpperStr(Trimmed(header.ToName.View().substr(0, 35))),
        .FromName = Trimmed(header.FromName),
        .Subject = Trimmed(header.Subject),
        .Origin = {header.OrigZone, header.OrigNet, header.OrigNode, 0},
        .Answered = header.Attribute.Has(MsgAttribute::Received),
        .Local = header.Attribute.Has(MsgAttribute::Local),
        .FromRobot = NamesRobot(UpperStr(header.FromName)),
        .TooOld = FtsDateOlderThan(intake_.Today(), header.DateTime.View().substr(0, 19), MaxAge())};
    if (!intake_.Accepts(message)) return;
    file->Close().OrThrow();
    Log& log = log_;
    intake_.Queue(message, GetMsgIdText(file->Msg().Text), [&log, path] {
      Result<TMsgFile> again = TMsgFile::CreateReadWrite(path);
      if (again && again->Loaded()) {
        again->Msg().Header.Attribute.Set(MsgAttribute::Received);
        const IoResult written = again->WriteHeader();
        if (written && again->Close()) return true;
      }
      // A message that has gone needs no mark.
      if (!again && again.Error().IsMissing()) return true;
      log.WriteLog(kFileFindLogLevel, LogSet::Main, '?',
                   Concat("Unable to mark the FileFind request in ", path.Text(), " as answered"));
      return false;
    });
  }

  void ScanEzyCom() {
    for (std::size_t area = 1; area <= areas_.Count() && !intake_.IsFull(); ++area) {
      const AreaMGRRec& record = areas_.Area(area);
      if (record.ScanType != MsgBaseType::EzyCom) continue;
      TEzyComBase base(config_.HostDirectory(setup_.MsgBasePath), record.ScanBoard,
                       config_.FileAreas().Header().BbsType, log_.GetClock());
      if (!base.OpenReadWrite()) continue;
      Show(Concat("Scanning EzyCom msg base : ", TEzyComBase::AreaDirName(record.ScanBoard)));
      for (std::int64_t n = 0; n < base.MsgCount() && !intake_.IsFull(); ++n) {
        auto header = base.ReadHeader(n);
        if (!header) continue;
        const FoundMessage message{.Area = area,
                                   .ToName = UpperStr(header->ToName),
                                   .FromName = header->FromName.Str(),
                                   .Subject = header->Subject.Str(),
                                   .Origin = header->OrigAddr,
                                   .Answered = header->IsReceived() || header->IsDeleted(),
                                   .Local = header->IsLocal(),
                                   .FromRobot = NamesRobot(UpperStr(header->FromName))};
        if (!intake_.Accepts(message)) continue;
        const std::string directory = config_.HostDirectory(setup_.MsgBasePath);
        const std::uint16_t board = record.ScanBoard;
        const std::uint8_t bbsType = config_.FileAreas().Header().BbsType;
        Clock& clock = log_.GetClock();
        intake_.Queue(message, GetMsgIdText(base.ReadText(header->TextOffset, header->TextLength)),
                      Marker(
                          Concat("EzyCom board ", board, " message ", n + 1),
                          [=, &clock] { return TEzyComBase(directory, board, bbsType, clock); },
                          [n](TEzyComBase& again) -> BaseResult {
                            std::optional<EzyMsgHdrRecord> read = again.ReadHeader(n);
                            if (!read) return BaseFault::NoSuchMessage;
                            read->MsgAttr.Set(EzyAttr::Received);
                            return again.WriteHeader(n, *read);
                          }));
      }
      base.Close().OrThrow();
    }
  }

  void ScanSquish() {
    for (std::size_t area = 1; area <= areas_.Count() && !intake_.IsFull(); ++area) {
      if (areas_.Area(area).ScanType != MsgBaseType::Squish) continue;
      TSquishBase base(config_.HostPath(areas_.Area(area).ScanPath), log_.GetClock());
      if (!base.OpenReadWrite()) continue;
      Show(Concat("Scanning Squish msg base : ", base.ResolveFileName(".SQD").Text()));
      // The chain ends at a damaged frame or at one seen before.
      for (const std::int64_t frame : base.ReadChain().Frames) {
        if (intake_.IsFull()) break;
        ScanSquishFrame(base, area, frame);
      }
      base.Close().OrThrow();
    }
  }

  void ScanSquishFrame(TSquishBase& base, std::size_t area, std::int64_t frame) {
    const std::optional<TSquishMessage> read = base.ReadMessageAt(frame);
    if (!read) return;
    const std::optional<GVDateTime> written = DosToDate(DosStamp(read->DateWritten.Date));
    const bool tooOld = MaxAge() > 0 && written && DaysBetween(intake_.Today(), *written) > MaxAge();
    const FoundMessage message{.Area = area,
                               .ToName = UpperStr(Trimmed(read->To.View().substr(0, 35))),
                               .FromName = Trimmed(read->From),
                               .Subject = Trimmed(read->Subj.View().substr(0, 71)),
                               .Answered = read->Attr.Has(SqAttr::Read),
                               .Local = read->Attr.Has(SqAttr::Local),
                               .FromRobot = NamesRobot(read->From),
                               .TooOld = tooOld};
    if (!intake_.Accepts(message)) return;
    OptionBits<SqAttr> attr = read->Attr;
    attr.Set(SqAttr::Read);
    const std::string path = config_.HostPath(areas_.Area(area).ScanPath);
    Clock& clock = log_.GetClock();
    intake_.Queue(message, SquishMsgIdText(read->Ctrl.substr(0, 255)),
                  Marker(
                      path, [path, &clock] { return TSquishBase(path, clock); },
                      [frame, attr](TSquishBase& again) { return again.SetMsgAttrAt(frame, attr); }));
  }

  void ScanJam() {
    for (std::size_t area = 1; area <= areas_.Count() && !intake_.IsFull(); ++area) {
      if (areas_.Area(area).ScanType != MsgBaseType::Jam) continue;
      const std::string path = config_.HostPath(areas_.Area(area).ScanPath);
      TJamBase base(path, log_.GetClock());
      if (!base.OpenReadWrite()) continue;
      Show(Concat("Scanning JAM msg base    : ", path));
      const std::set<std::uint32_t> robotCrcs{
          JamNameCrc("gorvan"), JamNameCrc("autofind"),
          JamNameCrc(Concat("gorvan ", AddressToStr(setup_.Aka(areas_.Area(area).AkaIndex))))};
      for (std::int64_t n = 0; n < base.MsgCount() && !intake_.IsFull(); ++n) {
        const std::optional<JamIdxRec> index = base.ReadIndex(n);
        if (index && robotCrcs.contains(index->UserCRC)) ScanJamMessage(base, area, index->HdrOffset);
      }
      base.Close().OrThrow();
    }
  }

  void ScanJamMessage(TJamBase& base, std::size_t area, std::int64_t offset) {
    std::optional<TJamMessage> read = base.ReadMessageAt(offset);
    if (!read) return;
    const FoundMessage message{
        .Area = area,
        .ToName = UpperStr(read->ReceiverName),
        .FromName = read->SenderName.substr(0, 255),
        .Subject = read->Subject.substr(0, 255),
        .Origin = read->OrigAddr.empty() ? netaddress{} : ParseAddress(Trimmed(read->OrigAddr), setup_.MainAddress()),
        .ToRobotKnown = true,
        .Answered = read->Attribute.Has(JamAttr::Received) || read->Attribute.Has(JamAttr::Deleted),
        .Local = read->Attribute.Has(JamAttr::Local),
        .FromRobot = NamesRobot(UpperStr(read->SenderName))};
    if (message.Subject.empty() || !intake_.Accepts(message)) return;
    JamHdr header = *read;
    header.Attribute.Set(JamAttr::Received);
    const std::string path = config_.HostPath(areas_.Area(area).ScanPath);
    Clock& clock = log_.GetClock();
    intake_.Queue(message, read->MsgId.substr(0, 255),
                  Marker(
                      path, [path, &clock] { return TJamBase(path, clock); },
                      [offset, header](TJamBase& again) {
                        const BaseResult counted = again.IncModCounter();
                        return counted ? again.WriteHeader(offset, header) : counted;
                      }));
  }

  void ScanPCBoard() {
    for (std::size_t area = 1; area <= areas_.Count() && !intake_.IsFull(); ++area) {
      if (areas_.Area(area).ScanType != MsgBaseType::PCBoard) continue;
      const std::string path = config_.HostPath(areas_.Area(area).ScanPath);
      TPCBoardBase base(path, log_.GetClock());
      if (!base.OpenReadWrite()) continue;
      Show(Concat("Scanning PCBoard msg base : ", path));
      for (std::int64_t n = 0; n < base.MsgCount() && !intake_.IsFull(); ++n) ScanPCBoardMessage(base, area, n);
      base.Close().OrThrow();
    }
  }

  void ScanPCBoardMessage(TPCBoardBase& base, std::size_t area, std::int64_t n) {
    const std::optional<std::int64_t> offset = base.ReadIndex(n);
    if (!offset || *offset <= 0) return;
    std::optional<PCBMsgRec> header = base.ReadHeader(*offset);
    if (!header || pcboard::IsKilled(header->ActiveFlag)) return;
    const std::optional<char> readStatus = PCBoardReadStatus(header->Status);
    const std::string from = UpperStr(CutAtNulTrim(header->FromField));
    const FoundMessage message{
        .Area = area,
        .ToName = UpperStr(CutAtNulTrim(header->ToField)),
        .FromName = from,
        .Answered = pcboard::IsRead(header->Status) || !readStatus,
        .FromRobot = NamesRobot(from),
        .TooOld = TwoDigitYearDateTooOld(std::string_view(header->Date.data(), header->Date.size()), intake_.Today(),
                                         MaxAge())};
    if (!intake_.Accepts(message)) return;
    const std::optional<TPCBoardMessage> whole = base.ReadMessage(n);
    if (!whole) return;
    FoundMessage withSubject = message;
    withSubject.Subject = Trimmed(whole->Subject);
    // The read form keeps a private request private.
    header->Status = *readStatus;
    const std::string path = config_.HostPath(areas_.Area(area).ScanPath);
    Clock& clock = log_.GetClock();
    intake_.Queue(withSubject, GetMsgIdText(whole->Text),
                  Marker(
                      path, [path, &clock] { return TPCBoardBase(path, clock); },
                      [at = *offset, marked = *header](TPCBoardBase& again) { return again.WriteHeader(at, marked); }));
  }

  RequestIntake& intake_;
  Config& config_;
  Log& log_;
  const GORVANcfg& setup_;
  const FileFindAreas& areas_;
};

}  // namespace

void ScanMessageBasesForFileFind(RequestIntake& intake, Config& config, Log& log) {
  BaseScan(intake, config, log).Run();
}

}  // namespace gorvan
