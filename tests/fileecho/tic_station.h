#pragma once

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fileecho/tic/tic_record.h"
#include "shared/programs/program_runner.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"
#include "support/file_run.h"

namespace gorvan::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The flow files of kLink and kOtherLink.
inline constexpr std::string_view kLinkFlow = "011800c8.flo";
inline constexpr std::string_view kOtherFlow = "0119012c.flo";

// A file that a flow file names, with the TIC that follows it there.
struct Sent {
  std::string File;  // from the station's directory
  std::string TicText;
  TICrec Tic;
  // The file is there, and has the name, size and CRC that the TIC gives.
  bool IsSound = false;
};

// A hub whose echo GAMES comes from kUplink and goes to kLink.
struct TicStation : Station {
  using Station::Station;

  // Puts a file and its TIC into the inbound. The TICs are called 1.TIC, 2.TIC and so on.
  void Deliver(std::string_view name, std::string_view contents = "data", std::string_view moreLines = "") {
    dir.Write(Concat("in/", name), contents);
    dir.Write(Concat("in/", ++tics, ".TIC"), TicFromUplink("GAMES", name, contents).append(moreLines));
  }

  // A run of its own, a minute after the last.
  void RunFile(const CommandLine& switches = {}) {
    clock.WaitSeconds(60);
    shown.clear();
    Reopen();
    ProcessTicsOf(*this, switches);
  }

  // With the lines that wait in the pending flow file while the system is busy.
  std::string Flow(std::string_view flow = kLinkFlow) const {
    std::string text;
    for (const std::string& name : {std::string(flow), WithExtension(flow, ".fgv")}) {
      const Path file = dir / ("flow/out/" + name);
      if (dir.Exists(file.Text())) text += dir.Read(file.Text());
    }
    return text;
  }

  std::vector<Sent> SentTo(std::string_view flow = kLinkFlow) const {
    std::vector<Sent> sent;
    const std::string text = Flow(flow);
    for (const std::string_view line : SplitWords(text, {'\r', '\n'})) {
      if (!line.starts_with('^')) {
        sent.push_back({.File = std::string(line.substr(dir.Root().size()))});
      } else if (!sent.empty() && line.ends_with(".TIC")) {
        Sent& last = sent.back();
        last.TicText = dir.Read(line.substr(1));
        last.Tic = ParseTic(last.TicText, kHub);
        const std::string contents = dir.Exists(last.File) ? dir.Read(last.File) : "gone";
        last.IsSound = Contains(last.TicText, Concat("\nFile ", FileNameOf(last.File), '\n')) &&
                       last.Tic.Size == std::ssize(contents) && last.Tic.Crc == HexLong(StrCrc32(contents));
      }
    }
    return sent;
  }

  // Those without a TIC that fits them are marked with "?".
  std::vector<std::string> FilesSent(std::string_view flow = kLinkFlow) const {
    std::vector<std::string> files;
    for (const Sent& sent : SentTo(flow)) files.push_back(sent.File + (sent.IsSound ? "" : "?"));
    return files;
  }

  void Shell(const std::string& script) const {
    ASSERT_EQ(RunAndWait({"/bin/sh", {"-c", script}}, {.WorkDirectory = dir.Root(), .Quiet = true}), 0) << script;
  }

  std::string Zip(const std::map<std::string, std::string>& members) const {
    for (const auto& [name, contents] : members) dir.Write("scratch/" + name, contents);
    // At one time, so that the same members make the same bytes.
    Shell("cd scratch && find . -exec touch -t 202403051200 {} + && zip -qrDy - . >../made && cd .. && rm -r scratch");
    std::string archive = dir.Read("made");
    dir.Remove("made");
    return archive;
  }

  // The sorted names of an archive's members, each followed by a blank.
  std::string Members(const std::string& archive) const {
    Shell("unzip -Z1 '" + archive + "' | LC_ALL=C sort | tr '\\n' ' ' >listed");
    return dir.Read("listed");
  }

  FileMGRrec& echo = AddEcho("GAMES", {kUplink, kLink});
  NodeMGRrec& uplink = AddNode(kUplink);
  int tics = 0;
};

// The first line of the log that holds the text; empty when none does.
inline std::string LineWith(std::string_view log, std::string_view text) {
  for (const std::string_view line : SplitWords(log, {'\n'})) {
    if (Contains(line, text)) return std::string(line);
  }
  return "";
}

class InboundTest : public testing::Test, public TicStation {};

}  // namespace gorvan::test
