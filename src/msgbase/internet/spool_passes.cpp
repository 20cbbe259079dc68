#include "msgbase/internet/spool_passes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "msgbase/internet/log_lines.h"
#include "msgbase/internet/spool_files.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan::internet {
namespace {

using Records = std::vector<InternetFileRecord>;

// One file or netmail, as far as it has come in.
struct SpoolItem {
  // By part number. Of two records for one part the later counts.
  std::map<std::uint16_t, const InternetFileRecord*> Parts;
  // The numbers of all its records.
  std::vector<std::size_t> RecordNumbers;

  const InternetFileRecord& Leader() const { return *Parts.begin()->second; }
  bool SpoolPartsComplete() const { return Parts.size() == Leader().PartCount; }
};

// A file and its TIC have the same IdDate, as do two messages of one second.
std::string ItemKey(const InternetFileRecord& record) {
  const std::uint32_t serialBeforeFirst = record.IdSerial - record.PartNo;
  return Concat(BytesOf(record.IdDate), BytesOf(record.Kind), BytesOf(record.OrigAddr), BytesOf(record.PartCount),
                serialBeforeFirst, ' ', record.FileName);
}

// In the order in which they began to come in.
std::vector<SpoolItem> GatherItems(const Records& records, const SpoolFiles& spool) {
  std::vector<SpoolItem> items;
  std::unordered_map<std::string, std::size_t> positions;
  for (std::size_t number = 0; number < records.size(); ++number) {
    const InternetFileRecord& record = records[number];
    if (record.Used || record.PartNo == 0 || record.PartNo > record.PartCount || !spool.HasData(record)) continue;
    const std::size_t position = positions.try_emplace(ItemKey(record), items.size()).first->second;
    if (position == items.size()) items.emplace_back();
    items[position].Parts[record.PartNo] = &record;
    items[position].RecordNumbers.push_back(number);
  }
  return items;
}

// What may be used of a stranger's path.
std::optional<std::string_view> NamePart(std::string_view path) {
  const std::string_view name = path.substr(path.find_last_of("/\\:") + 1);
  return IsPlainFileName(name) ? std::optional(name) : std::nullopt;
}

// A local attach would have the mailer send whatever file of ours its subject names.
void DisarmAttach(PacketRecord& hdr) {
  hdr.Flavours.Clear(FlavourType::Lcl);
  std::vector<std::string_view> names;
  for (const std::string_view word : SplitWords(hdr.Subject)) {
    if (const auto name = NamePart(word)) names.push_back(*name);
  }
  hdr.Subject = Join(names, " ");
}

class ItemBuilder {
 public:
  ItemBuilder(SpoolFiles& spool, std::string_view fileFolder, Poster& poster, Log& log)
      : spool_(spool), fileFolder_(fileFolder), poster_(poster), log_(log) {}

  void BuildSpoolItem(const SpoolItem& item) {
    const InternetMessageType kind = item.Leader().Kind;
    const bool built = (kind == InternetMessageType::imt_File && BuildFile(item)) ||
                       (kind == InternetMessageType::imt_Normal && BuildMessage(item));
    if (!built) return;
    for (const std::size_t number : item.RecordNumbers) {
      if (!Check(log_, spool_.MarkSpoolEntryDone(number), "update the Internet spool file")) break;
    }
  }

 private:
  bool BuildFile(const SpoolItem& item) {
    const InternetFileRecord& leader = item.Leader();
    log_.WriteLog(0, LogSet::Main, '#', Concat("  Creating file ", leader.FileName));
    const std::optional<std::string_view> name = NamePart(leader.FileName);
    if (!name) {
      LogMailError(log_, "Unusable file name");
      return false;
    }
    const Path target = JoinPath(fileFolder_, *name);
    return Check(log_, WriteFile(item, target), "create " + target.Text());
  }

  // It is synced because the spool's copy, which is the only other one, is about to go.
  IoResult WriteFile(const SpoolItem& item, const Path& target) {
    Result<Replacement> file = Replacement::Begin(target, Durability::Synced);
    if (!file) return file.Error();
    TextWriter& out = file->Out();
    if (IoResult read = ReadParts(item, [&](std::string_view bytes) { out.Write(bytes); }); !read) return read;
    if (const std::optional<GVDateTime> date = DosToDate(item.Leader().FileTime)) {
      if (IoResult dated = out.Flushed().SetFileTime(PackFileTime(*date)); !dated) return dated;
    }
    return file->Commit();
  }

  bool BuildMessage(const SpoolItem& item) {
    const InternetFileRecord& leader = item.Leader();
    log_.WriteLog(0, LogSet::Main, '#', Concat("  Creating message from ", leader.FromName));
    PacketRecord hdr =
        InitPacketRecord(leader.OrigAddr, leader.DestAddr, leader.Subject, leader.ToName, leader.FromName);
    hdr.Flavours = AttributeToFlavours(leader.Attribute);
    if (hdr.Flavours.Has(FlavourType::Attach)) DisarmAttach(hdr);

    MessageText text = poster_.OpenMsgText();
    const IoResult read = ReadParts(item, [&](std::string_view bytes) { text.WriteMsgText(bytes); });
    if (!Check(log_, read, "read the Internet spool file")) return false;
    if (!text.Whole().empty() && !text.Whole().ends_with('\r')) text.WriteMsgLine("\r");
    return poster_.PostMessage(hdr, text);
  }

  template <typename Take>
  IoResult ReadParts(const SpoolItem& item, Take take) const {
    for (const auto& part : item.Parts) {
      const Result<std::string> bytes = spool_.ReadPart(*part.second);
      if (!bytes) return bytes.Error();
      take(*bytes);
    }
    return {};
  }

  SpoolFiles& spool_;
  std::string_view fileFolder_;
  Poster& poster_;
  Log& log_;
};

// Opens the spool and reads its index for one pass.
template <typename Pass>
void WithSpool(std::string_view folder, Log& log, Pass pass) {
  Result<SpoolFiles> spool = SpoolFiles::OpenInternetSpool(folder);
  if (!Check(log, spool.Error(), "open the Internet spool file")) return;
  Result<Records> records = spool->ReadIndex();
  if (!Check(log, records.Error(), "read the Internet spool file")) return;
  Check(log, pass(*spool, *records), "update the Internet spool file");
}

}  // namespace

void ProcessInternetSpool(std::string_view spoolFolder, std::string_view fileFolder, Poster& poster, Log& log) {
  log.WriteLog(0, LogSet::Main, '#', "Scanning Internet spool file");
  WithSpool(spoolFolder, log, [&](SpoolFiles& spool, const Records& records) {
    ItemBuilder builder(spool, fileFolder, poster, log);
    for (const SpoolItem& item : GatherItems(records, spool)) {
      if (item.SpoolPartsComplete()) builder.BuildSpoolItem(item);
    }
    return spool.CloseInternetSpool();
  });
}

void PurgeInternetSpool(std::string_view spoolFolder, int keepDays, Log& log) {
  WithSpool(spoolFolder, log, [&](SpoolFiles& spool, Records& records) {
    log.WriteLog(0, LogSet::Main, '#', "Purging Internet spool file");
    const FileTime now = log.GetClock().NowPacked();
    const std::size_t dropped = std::erase_if(records, [&](const InternetFileRecord& record) {
      return record.Used || DaysBetweenPacked(record.Received, now) >= keepDays || !spool.HasData(record);
    });
    return dropped == 0 && !records.empty() ? IoResult() : spool.Reduce(records);
  });
}

}  // namespace gorvan::internet
