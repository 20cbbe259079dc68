/*
 * Brings single records, held as strings of bytes, to the current layout or length. The upgrades
 * change the record in place and go by a flag or mark inside it to tell what is old. The size
 * functions instead hand back a PackProc that carries the computed length with it.
 */
#include "ui/records/record_upgrades.h"

#include "shared/records/file_echo.h"
#include "shared/records/msg_area.h"
#include "shared/records/node.h"
#include "shared/records/report.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Older records hold the letters of their groups as a string, in the place of the set.
GroupArray GroupsFromLetters(const GroupArray& stored) {
  // Reads the set's own bytes as a length byte and characters, so it must run before the layout
  // mark changes and only once: a set that is already converted would be taken for letters.
  return StringToCharSet(RecordFrom<ShortString<sizeof(GroupArray) - 1>>(BytesOf(stored)));
}

PackProc EndAfterLinks(std::size_t linksOffset, std::uint8_t maxConnected) {
  const std::size_t links = maxConnected == 0 ? ExportArray::kCapacity : maxConnected;
  // Longer records are cut, shorter ones filled up with zero bytes.
  return [size = linksOffset + links * sizeof(ExportEntry)](std::string& record) { record.resize(size); };
}

}  // namespace

void UpgradeFileEchoRecord(std::string& record) {
  OnRecord<FileMGRrec>([](FileMGRrec& echo) {
    if (echo.OldFileBaseFlag != 0 && !echo.Has(EchoOption::UpdateFileBase)) {
      echo.Options.Set(EchoOption::UpdateFileBase);
      echo.OldFileBaseFlag = 0;
    }
    if (Contains(echo.AnnounceTemplate, '.')) echo.AnnounceTemplate = CutAtChar(echo.AnnounceTemplate, '.');
  })(record);
}

void UpgradeNodeGroups(std::string& record) {
  OnRecord<NodeMGRrec>([](NodeMGRrec& node) {
    // Both tests need the old mark, so it is overwritten last. The letters belong to one mark
    // alone, while CompressArcMail is turned on for every mark below Current.
    if (node.NodeLayoutMark == NodeLayout::GroupLetters)
      node.AuthorizedGroups = GroupsFromLetters(node.AuthorizedGroups);
    if (node.NodeLayoutMark < NodeLayout::Current) node.CompressArcMail = true;
    node.NodeLayoutMark = NodeLayout::Current;
  })(record);
}

void UpgradeGroupRecord(std::string& record) {
  OnRecord<GroupMgrRec>([](GroupMgrRec& report) {
    if (report.ReportLayoutMark == ReportLayout::Current) return;
    report.Groups = GroupsFromLetters(report.Groups);
    report.ReportSpare = {};
    report.ReportLayoutMark = ReportLayout::Current;
  })(record);
}

PackProc FileEchoRecordSize(std::uint8_t maxConnected) {
  return EndAfterLinks(offsetof(FileMGRrec, Links), maxConnected);
}

PackProc EchoAreaRecordSize(std::uint8_t maxConnected) {
  return EndAfterLinks(offsetof(EchoMGRrec, Links), maxConnected);
}

ByteSet StringToCharSet(std::string_view text) {
  ByteSet codes;
  // Where char is signed, codes above 127 would be negative without the cast.
  for (const char character : text) codes.Include(static_cast<std::uint8_t>(character));
  return codes;
}

}  // namespace gorvan
