#include "msgbase/internet/client/outbox.h"

#include <algorithm>

#include "msgbase/internet/client/eudora_toc.h"
#include "msgbase/internet/client/folder_lists.h"
#include "msgbase/internet/client/mail_layout.h"
#include "msgbase/internet/client/outlook.h"
#include "msgbase/internet/client/soup.h"
#include "msgbase/internet/client/uucp.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

constexpr std::string_view kNetTamerPrefix = "MAIL.$";
constexpr std::string_view kUucpPrefix = "TM";
constexpr std::uint32_t kNameStep = 1000;
// As many as there are names of four digits, and more than any run leaves of the longer ones.
constexpr int kMostNameTries = 0x10000;
constexpr int kMostLongNameTries = 0x100000;

bool HasShortNames(pop_style kind) { return kind == pop_style::pop_nettamer || kind == pop_style::pop_uucp; }

// NetTamer's own names have two digits.
std::uint32_t HighestNetTamerNumber(const std::string& folder) {
  std::uint32_t highest = 0;
  for (const DirEntry& entry : ListDirectory(Path::Exact(folder), Concat(kNetTamerPrefix, "??")).ValueOr({})) {
    const std::string digits = entry.Name.substr(kNetTamerPrefix.size());
    if (IsHexStr(digits)) highest = std::max<std::uint32_t>(highest, HexToByte(digits));
  }
  return highest;
}

Path Companion(const Path& mailFile, std::string_view extension) {
  return Path::Exact(WithExtension(mailFile.Text(), extension));
}

// UUCP removes the files of a job one by one, so its name is not free before they are all gone.
bool HasUucpCompanions(const Path& dataFile) {
  return NameExists(Companion(dataFile, ".XQT")) || NameExists(Companion(dataFile, ".CMD"));
}

// The command file comes last, since it is what sets the job going.
IoResult WriteUucpJob(const Path& dataFile, std::string_view system, std::string_view address, ClientChanges& changes) {
  const std::string number = SplitFileName(dataFile.Text()).Name.substr(kUucpPrefix.size());
  const IoResult written = changes.CreateWith(Companion(dataFile, ".XQT"), UucpExecuteText(system, number, address));
  return written ? changes.CreateWith(Companion(dataFile, ".CMD"), UucpCommandText(system, number)) : written;
}

// Adds to one of a client's index files.
template <typename AddEntry>
IoResult ExtendIndex(const Path& path, ClientChanges& changes, AddEntry addEntry) {
  Result<File> index = changes.Extend(path);
  if (!index) return index.Error();
  const IoResult added = addEntry(*index);
  return added ? index->Close() : added;
}

}  // namespace

bool Outbox::CanAddress(std::string_view address) const {
  return !address.empty() && (settings_.ClientKind != pop_style::pop_uucp || IsSafeForRmail(address));
}

Result<Path> Outbox::Write(const SMTPobj& mail) {
  // Without a folder the mail would land where no client looks.
  if (settings_.MailDir.empty()) return IoResult(IoResult::kPathNotFound);
  if (!CanAddress(mail.HdrTo)) return IoResult(IoResult::kAccessDenied);

  ClientChanges changes;
  Result<Path> written = [&] {
    switch (settings_.ClientKind) {
      case pop_style::pop_soup:
        return AppendToSoup(mail, changes);
      case pop_style::pop_eudora:
        return AppendToEudora(mail, changes);
      case pop_style::pop_outlook:
        return AppendToOutlook(mail, changes);
      default:
        return WriteMailFile(mail, changes);
    }
  }();
  if (written) changes.Keep();
  return written;
}

Result<Path> Outbox::WriteMailFile(const SMTPobj& mail, ClientChanges& changes) {
  Result<File> file = CreateMailFile(changes);
  if (!file) return file.Error();
  TextWriter out(std::move(*file));
  const Result<MailPlace> place = AppendText(mail, out);
  if (!place) return place.Error();
  if (IoResult closed = out.Close(); !closed) return closed;
  if (IoResult listed = WriteCompanions(mail, place->MailFile, changes); !listed) return listed;
  return place->MailFile;
}

Result<File> Outbox::CreateMailFile(ClientChanges& changes) {
  if (!MakeDirPath(Path::Exact(settings_.MailDir))) return IoResult(IoResult::kPathNotFound);
  const int mostTries = HasShortNames(settings_.ClientKind) ? kMostNameTries : kMostLongNameTries;
  for (int tries = 0; tries < mostTries; ++tries) {
    const Path path = Path::Exact(settings_.MailDir, NextName());
    if (settings_.ClientKind == pop_style::pop_uucp && HasUucpCompanions(path)) continue;
    if (settings_.ClientKind == pop_style::pop_ka9q && NameExists(Companion(path, ".WRK"))) continue;
    Result<File> file = changes.Create(path);
    if (!file.Error().IsNameTaken()) return file;
  }
  return IoResult::NameTaken();
}

std::string Outbox::NextName() {
  switch (settings_.ClientKind) {
    case pop_style::pop_nettamer:
      if (!counter_) counter_ = HighestNetTamerNumber(settings_.MailDir);
      return Concat(kNetTamerPrefix, HexWord(++*counter_));
    case pop_style::pop_uucp:
      counter_ = counter_.value_or(0) + 1;
      return Concat(kUucpPrefix, HexWord(*counter_), ".DAT");
    default:
      counter_ = counter_.value_or(clock_.NowPacked()) + kNameStep;
      return Concat(HexLong(*counter_), '.', settings_.MailExt);
  }
}

IoResult Outbox::WriteCompanions(const SMTPobj& mail, const Path& mailFile, ClientChanges& changes) const {
  const std::string to = OnOneLine(mail.HdrTo);
  switch (settings_.ClientKind) {
    case pop_style::pop_uucp:
      return WriteUucpJob(mailFile, settings_.UucpSystem, to, changes);
    case pop_style::pop_ka9q:
      return changes.CreateWith(Companion(mailFile, ".WRK"),
                                Concat(DomainOf(to), '\n', OnOneLine(mail.HdrFrom), '\n', to, '\n'));
    case pop_style::pop_pmmail:
      return PmmailWriteBag(mail, mailFile, clock_.NowPacked());
    case pop_style::pop_mr2ice:
      return Mr2iWriteEntry(mail, mailFile, clock_.NowPacked());
    case pop_style::pop_pegasus:
      return AppendToFile(settings_.MailDir + "WINPMFUA.PM", to + '\n');
    default:
      return {};
  }
}

Result<Path> Outbox::AppendToSoup(const SMTPobj& mail, ClientChanges& changes) const {
  const std::string name = SoupRepliesMailFile(settings_.MailDir);
  Result<File> file = changes.Extend(settings_.MailDir + (name.empty() ? "MAIL.MSG" : name));
  if (!file) return file.Error();
  TextWriter out(std::move(*file));
  const Result<MailPlace> place = AppendText(mail, out, kSoupLengthSize);
  if (!place) return place.Error();
  if (IoResult framed = SoupWriteLength(out.Flushed(), place->MsgStart, place->MsgLength); !framed) return framed;
  if (IoResult closed = out.Close(); !closed) return closed;
  return place->MailFile;
}

Result<Path> Outbox::AppendToEudora(const SMTPobj& mail, ClientChanges& changes) const {
  Result<File> file = changes.Extend(settings_.MailDir + "OUT.MBX");
  if (!file) return file.Error();
  TextWriter out(std::move(*file));
  const Result<MailPlace> place = AppendText(mail, out);
  if (!place) return place.Error();
  if (IoResult closed = out.Close(); !closed) return closed;

  const IoResult listed = ExtendIndex(settings_.MailDir + "OUT.TOC", changes, [&](File& toc) {
    return EudoraWriteToc(toc, mail, *place, clock_.NowPacked(), settings_.UtcOffset);
  });
  if (!listed) return listed;
  return place->MailFile;
}

Result<Path> Outbox::AppendToOutlook(const SMTPobj& mail, ClientChanges& changes) const {
  Result<File> file = changes.Extend(settings_.MailDir + ".MBX");
  if (!file) return file.Error();
  if (file->Size() == 0) {
    if (IoResult begun = OeWriteMboxHeader(*file); !begun) return begun;
  }
  TextWriter out(std::move(*file));
  const Result<MailPlace> place = AppendText(mail, out, sizeof(ol_msgrecheader));
  if (!place) return place.Error();
  const Result<ol_msgrecheader> head = OeWriteMessageHeader(out.Flushed(), *place);
  if (!head) return head.Error();
  if (IoResult closed = out.Close(); !closed) return closed;

  const IoResult listed = ExtendIndex(OeIndexOf(place->MailFile), changes, [&](File& index) {
    return OeAppendIndex(index, mail, *place, *head, settings_.ClientText);
  });
  if (!listed) return listed;
  return place->MailFile;
}

// The head space is for what can be filled in only when the mail's length is known.
Result<MailPlace> Outbox::AppendText(const SMTPobj& mail, TextWriter& out, std::size_t headSpace) const {
  MailPlace place{.MailFile = out.Flushed().Location(), .MsgStart = out.Flushed().Size()};
  out.Write(std::string(headSpace, ' '));
  IoResult written = WriteMailText(mail, settings_.ClientKind, settings_.UucpSystem, out, place);
  if (written) written = out.Flush();
  if (!written) return written;
  return place;
}

}  // namespace gorvan::internet
