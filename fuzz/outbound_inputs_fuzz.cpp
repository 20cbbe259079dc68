// The input is in turn the records of FILQUEUE.FD, an uplink's area list, a flow file, and the name of a file to send.
#include <algorithm>
#include <array>

#include "outbound/outbound.h"
#include "outbound/uplink_area_list.h"
#include "require.h"
#include "support/station.h"

namespace gorvan {
namespace {

void EmptyTheQueue(Outbound& outbound) {
  // This handle is still open when the queue is opened again below, so the deletions must already
  // show in the file without waiting for it to close.
  FileQueue queue = outbound.OpenFileQueue().value();
  while (const auto record = queue.ReadFileQueueEntry()) Require(queue.DeleteFileQueueEntry(*record));
  Require(!outbound.OpenFileQueue().value().ReadFileQueueEntry());
}

// Whatever the name, it is refused or becomes exactly one line.
void Attach(Outbound& outbound, const test::TempDir& dir, std::string_view name) {
  constexpr netaddress kNode{2, 1, 1, 0};
  // Cut at the first zero byte, where a path ends for the system. Without one, find gives npos and
  // the whole name is kept.
  const Path file = Path::Exact("/files/" + std::string(name.substr(0, name.find('\0'))));
  // The name is net 1 and node 1 as four hex digits each, matching kNode. It is emptied first, so
  // that any line found afterwards comes from this call.
  const Path flowFile = Path::Exact(dir.Write("flow/out/00010001.flo", ""));
  if (outbound.FlowFileAttach(kNode, std::array{Attachment{file}}, {})) {
    const std::vector<FlowLine> lines = *ReadFlowFile(flowFile);
    Require(lines.size() == 1 && lines[0].File == file.Text() && lines[0].Then == AfterSending::Keep);
  }
  const std::string queue = dir.Write("flow/out/Q-002001.001", "");
  if (outbound.AddDBridgeQueueEntry(kNode, {file}, {})) {
    const std::string line = dir.Read(queue);
    // Three spaces make four fields, so a space let through from the name would show. The only
    // line feed must be the last character. For an empty line size() - 1 wraps round to npos and
    // equals what find returns, so it is the count that rejects it.
    Require(std::count(line.begin(), line.end(), ' ') == 3 && line.find('\n') == line.size() - 1);
  }
}

void Exercise(std::string_view input) {
  static test::Station station(test::kHub, test::RamDisk());
  static Outbound outbound(station.Open(), station.log);

  // The zeroed 1024 bytes stand in front so that the input starts at offset 1024, among the
  // records.
  station.dir.Write("flow/out/FILQUEUE.FD", std::string(1024, '\0').append(input));
  EmptyTheQueue(outbound);

  const Path text = Path::Exact(station.dir.Write("text", input));
  for (const AreaListForm form : {AreaListForm::Plain, AreaListForm::Extended}) {
    // Opened anew for each form, since the first pass has read the list to its end.
    TextReader list = *ResetTextEx(text);
    while (const auto line = ReadAreaListLine(list, form)) Require(line->Tag.find(' ') == std::string::npos);
  }
  for (const FlowLine& line : *ReadFlowFile(text)) {
    const FileNameParts parts = SplitFileName(line.File);
    const auto address = outbound.Names().AddressFromOutboundPath(parts.Directory, parts.Name);
    // A path may give no address at all, but an address that is given must have a zone.
    Require(!address || address->Zone != 0);
  }
  // The raw input serves as the name, with any slashes, spaces and line ends it holds.
  Attach(outbound, station.dir, input);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
