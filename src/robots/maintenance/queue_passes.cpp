/*
 * Reads the queues of two mailers and marks the files that they name, so that the later cleaning
 * spares them. The text queues are only read. The record queue is changed too: an entry whose file
 * has gone to a holding directory or by internet is deleted from it. A queue that cannot be read
 * is reported through NoteUnreadable, and the run then deletes no outgoing files.
 */
#include "config/config.h"
#include "robots/maintenance/upkeep.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// "C T /out/A.ZIP A.ZIP K": the path follows the one-letter words.
std::string_view PathOnQueueLine(std::string_view line) {
  while (line.size() >= 2 && line[1] == ' ') line.remove_prefix(2);
  // For "C T /out/A.ZIP A.ZIP K" the loop has dropped "C " and "T ", and the cut at the next space
  // leaves "/out/A.ZIP". Without a space the whole rest is the path.
  return line.substr(0, line.find(' '));
}

// True when the record has served its purpose.
bool HandleQueuedFile(const Upkeep& upkeep, const stq_record& record) {
  const GORVANcfg& setup = upkeep.Configuration.Setup();
  const StoredNode node =
      upkeep.Configuration.FindNode(ParseAddress(Trimmed(CutAtChar(record.Address, '@')), setup.MainAddress()));
  const Diversion way = DiversionFor(
      setup, node, {.Crash = record.Flags.Has(QueueFlag::Crash), .Hold = record.Flags.Has(QueueFlag::Hold)});
  // False leaves the entry in the queue, for the mailer to send.
  if (!way.Applies()) return false;

  upkeep.LogProgress(Concat(
      way.Holding ? "Moving file to holding directory for " : "Re-routing files via internet for ", record.Address));
  const AfterSending then = record.Flags.Has(QueueFlag::KillFile) ? AfterSending::Delete : AfterSending::Keep;
  return upkeep.Detour.HandleAttachedFile(node, way, {upkeep.Places.Locate(record.FileName), then});
}

}  // namespace

void ScanDBridgeQueues(const Upkeep& upkeep) {
  const std::string& directory = upkeep.Mailer.Directory();
  const Result<std::vector<DirEntry>> queues = ListDirectory(Path::Exact(directory), "Q-*.*");
  if (!queues) return upkeep.Files.NoteUnreadable(directory);
  for (const DirEntry& queue : *queues) {
    const Result<std::string> text = ReadWholeFile(queue.Location);
    if (!text) {
      upkeep.Files.NoteUnreadable(queue.Location.Text());
      continue;
    }
    for (const std::string_view line : SplitWords(*text, {'\r', '\n'})) {
      upkeep.Files.MarkIfOutgoing(PathOnQueueLine(line));
    }
  }
}

void ScanFileQueue(const Upkeep& upkeep) {
  const std::string queueName = upkeep.Mailer.Directory() + "FILQUEUE.FD";
  std::optional<FileQueue> queue = upkeep.Mailer.OpenFileQueue();
  if (!queue) return upkeep.Files.NoteUnreadable(queueName);

  IoResult updated;
  while (const std::optional<stq_record> record = queue->ReadFileQueueEntry()) {
    if (record->Flags.Has(QueueFlag::IsFile) && HandleQueuedFile(upkeep, *record)) {
      // The deletion is tried for each such entry, but its result is stored only while `updated`
      // is still good, so the first failure is the one logged.
      if (const IoResult deleted = queue->DeleteFileQueueEntry(*record); updated) updated = deleted;
    }
    // Reached for entries just handed on as well, so the cleaning does not erase their files in
    // this run.
    upkeep.Files.MarkOutboundFileUsed(record->FileName);
  }
  // The loop ends on an empty record without learning why, so damage has to be asked about
  // afterwards.
  if (queue->IsDamaged()) upkeep.Files.NoteUnreadable(queueName);
  if (const IoResult closed = queue->CloseFileQueue(); updated) updated = closed;
  if (!updated) upkeep.Logs.WriteLog(0, LogSet::Main, '?', UnableText("update", Path::Exact(queueName), updated));
}

}  // namespace gorvan
