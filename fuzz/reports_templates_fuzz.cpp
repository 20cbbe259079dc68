// The first byte chooses what the rest is: 't' a template, 'c' COOKIE.DAT, 'q' the new-file queue, else a stranger's
// description, file name and subject.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "reports/newfiles/report_queue.h"
#include "reports/templates/template_writer.h"
#include "require.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan {
namespace {

// The record is taken by value because the callback below changes its echo for each file. A
// template that cannot be opened gives an empty text.
std::string Expand(test::Station& station, std::string_view text, ToBeRepRec file, std::string_view subject = "") {
  station.dir.Write("templates/T.apl", text);
  TemplateEngine engine(station.Open(), station.clock);
  if (engine.OpenTemplate("T", {.Subject = std::string(subject)}) != TemplateResult::Opened) return {};
  engine.Context() = {file, NodeMGRrec{}, FileMGRrec{}};
  std::string written;
  TemplateWriter writer(engine, [&](std::string_view piece) { written += piece; });
  while (const auto block = writer.WriteUntilBlock()) {
    // A pending block gets no files, any other kind three. Index 0 is in echo A, 1 and 2 are in B,
    // so a list has both a change of echo and two neighbours in the same one.
    writer.WriteFiles(block == BlockKind::Pending ? 0 : 3, [&](std::size_t index) {
      file.FileEcho = index == 0 ? "A" : "B";
      engine.Context().CurrentFile = file;
    });
  }
  return written;
}

void AsTemplate(test::Station& station, std::string_view text) {
  // These would reach files outside the station.
  if (ContainsNoCase(text, "OPENOUTPUT") || ContainsNoCase(text, "INCLUDE")) return;
  ToBeRepRec file;
  file.FileName = "A_LONG_FILE_NAME.ZIP";
  // The escape sequence and the carriage return give filters and wrapping in the template
  // something to work on.
  file.FileDesc = "Some words \x1B[1mthat are wrapped\rand a second line";
  Expand(station, text, file);
}

void AsQueue(test::Station& station, std::string_view bytes) {
  // The first three index records' worth of bytes become the index and the rest the queue's data,
  // so the input itself decides where the places lead.
  constexpr std::size_t kIndexSize = 3 * sizeof(ToBeRepIDX);
  station.dir.Write("system/toberep.idx", bytes.substr(0, kIndexSize));
  // The start is held to the input's size, since substr throws beyond it. An input shorter than
  // the index gives a torn index and an empty data file.
  station.dir.Write("system/toberep.gvn", bytes.substr(std::min(bytes.size(), kIndexSize)));
  const ReportQueue queue(station.Open(), station.log);
  for (const ToBeRepIDX& place : queue.LoadToBeRepIndex()) {
    // A place that leads to no entry is passed over; only what could be read is expanded.
    if (const auto entry = queue.ReadEntry(place)) {
      Expand(station, "@FILENAME @FILEDATE @FILEAGE @FILESIZEKB @FILECOST @UNITSIZE @TOTALKB @FILEDESC", *entry);
    }
  }
}

void AsStrangersText(test::Station& station, std::string_view text) {
  constexpr std::size_t kWidth = 30;
  ToBeRepRec file;
  file.FileName = text;
  file.FileDesc = text;
  // The result is dropped, as this expansion only has to come to an end. It sends the same text
  // through justifying, centring, copying and the filters, with overflow lines between them.
  Expand(station,
         "@JUST(@FILENAME,R,1)\n@OVERFLOW\n@CENTER(@MSGSUBJECT,9,*,R)\n@OVERFLOW\n@COPY(@FILEDESC,7,12)\n@OVERFLOW\n"
         "@FILTERANSI@FILEDESC\n@OVERFLOW\n@FILTERDESC@CENTER(@FILEDESC,20)\n@OVERFLOW\n@FILTERCR@FILEDESC",
         file, text.substr(0, 72));

  // A column is never exceeded, and short of the limit on its lines it loses no letter.
  const std::string written = Expand(station, Concat("@JUST(@FILEDESC,L,", kWidth, ")\n@OVERFLOW"), file);
  const auto lines = SplitWords(written, {'\r'});
  // Split at carriage returns, so this measures each line as written, without its end.
  for (const std::string_view line : lines) Require(line.size() <= kWidth);
  const auto letters = [](std::string_view each) { return std::count_if(each.begin(), each.end(), IsLetterChar); };
  // Only letters are counted, because wrapping may turn spaces into line ends. They are compared
  // with the description as the record holds it, not with the input. With more than 255 lines the
  // text may have been cut off, and the count is not asked for.
  Require(lines.size() > 255 || letters(written) == letters(file.FileDesc));
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gorvan;
  // One station serves all inputs, and each case writes the files it needs over those of the run
  // before.
  static test::Station station(test::kHub, test::RamDisk());
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0]) {
    case 't':
      AsTemplate(station, bytes);
      break;
    case 'c':
      station.dir.Write("system/COOKIE.DAT", bytes);
      // The record is left empty, since the cookie text is all that this template uses.
      Expand(station, "@COOKIE", {});
      break;
    case 'q':
      AsQueue(station, bytes);
      break;
    default:
      AsStrangersText(station, bytes);
  }
  return 0;
}
