#pragma once

#include <map>
#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include "fileecho/forward/forwarder.h"
#include "fileecho/tic/tic_record.h"
#include "msgbase/poster.h"
#include "outbound/mailers/file_box.h"
#include "outbound/mailers/file_queue.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan::test {

// A hub whose echo GAMES comes from kUplink and goes to kLink. The first Forward begins a run.
struct Hub : Station {
  Forwarder& Running() {
    if (!forwarder) {
      poster = std::make_unique<Poster>(Open(), log, counters);
      forwarder = std::make_unique<Forwarder>(Open(), log, counters, *poster);
      forwarder->LoadTicArchives();
    }
    return *forwarder;
  }

  void NextRun() {
    forwarder.reset();
    poster.reset();
    clock.WaitSeconds(60);
    shown.clear();
    Reopen();
  }

  // Sends a new file of the echo's directory on, as an import does.
  bool Forward(std::string_view name = "A.ZIP", std::size_t size = 5, Shipment shipment = {}) {
    TICrec tic = incoming;
    tic.File = name;
    tic.Size = static_cast<std::int64_t>(size);
    shipment.File = Path::Exact(dir.Write(Concat("files/games/", name), std::string(size, 'x')));
    const ForwardList list = Running().BuildForwardList(tic, echo, tic.Size, shipment.Selection);
    return Running().ForwardToLinks(list, tic, echo, shipment);
  }

  // With the station's directory taken out of the paths.
  std::string Short(std::string_view text) const { return ReplaceTextNoCase(text, dir.Root(), ""); }
  std::string Flow(std::string_view name = "011800c8.flo") const {
    const Path file = dir / Concat("flow/out/", name);
    return dir.Exists(file.Text()) ? Short(dir.Read(file.Text())) : "";
  }
  std::string TicName(std::size_t index = 0) const { return dir.List("tic").at(index); }

  std::string Netmail(int number) const { return dir.Read(Concat("netmail/", number, ".msg")); }
  std::string Subject(int number) const { return Short(CutAtNulTrim(Netmail(number).substr(72, 72))); }

  // The paths that wait for the link on each road that has any: flow files, queue files, FrontDoor's queue, file boxes,
  // file-attach netmail and the holding directory.
  std::map<std::string, std::vector<std::string>> Roads() const {
    std::map<std::string, std::vector<std::string>> roads;
    const std::string out = dir / "flow/out/";
    for (const std::string& name : dir.List("flow/out")) {
      const bool box = name == FileBoxName(kLink, false) || name == FileBoxName(kLink, true);
      const std::string text = box || name == "FILQUEUE.FD" ? "" : dir.Read(out + name);
      if (box) {
        for (const std::string& boxed : dir.List(out + name)) roads["filebox"].push_back(Concat(out, name, '/', boxed));
      } else if (name.starts_with("011800c8.") && name.ends_with("lo")) {
        for (std::string_view line : SplitWords(text, {'\n'})) {
          if (line.starts_with('^') || line.starts_with('#')) line.remove_prefix(1);
          roads["flow file"].emplace_back(line);
        }
      } else if (name.starts_with("Q-")) {
        for (const std::string_view line : SplitWords(text, {'\n'})) {
          roads["queue file"].emplace_back(SplitWords(line, {' '}).at(2));
        }
      } else if (name == "FILQUEUE.FD") {
        std::optional<FileQueue> queue = FileQueue::OpenFileQueue(out, clock);
        while (const auto record = queue->ReadFileQueueEntry()) roads["STQ"].push_back(record->FileName);
      }
    }
    // The TICs listed in a package go with its archive, which the flow file names.
    for (const std::string& name : dir.List("tic")) {
      if (name.find("._") == std::string::npos) continue;
      const std::string list = dir.Read("tic/" + name);
      for (const std::string_view line : SplitWords(list, {'\n'})) roads["flow file"].emplace_back(line);
    }
    for (const std::string& name : dir.List("netmail")) {
      const std::string message = dir.Read("netmail/" + name);
      if (!EndsWithNoCase(name, ".MSG") || message.size() < 144) continue;
      const std::string subject = CutAtNulTrim(message.substr(72, 72));
      for (const std::string_view path : SplitWords(subject, {' '})) roads["netmail"].emplace_back(path);
    }
    for (const std::string& name : dir.List("hold")) roads["holding directory"].push_back(dir / ("hold/" + name));
    return roads;
  }

  // Of each road that has anything of the file: "file and TIC", "file alone" or "TIC alone".
  std::map<std::string, std::string> WhatWaits(std::string_view name = "A.ZIP") const {
    std::map<std::string, std::string> waits;
    for (const auto& [road, paths] : Roads()) {
      bool file = false;
      bool tic = false;
      for (const std::string& path : paths) {
        if (!dir.Exists(path)) continue;
        file = file || path.substr(path.rfind('/') + 1) == name;
        tic = tic || Contains(dir.Read(path), Concat("File ", name, '\n'));
      }
      if (file || tic) waits[road] = !tic ? "file alone" : file ? "file and TIC" : "TIC alone";
    }
    return waits;
  }

  // The contents of an archive's members, one after another.
  std::string Unzipped(std::string_view archive) const {
    RunAndWait({"/bin/sh", {"-c", R"(unzip -p "$0" >"$1")", dir / archive, dir / "unzipped"}});
    return dir.Read("unzipped");
  }

  FileMGRrec& echo = AddEcho("GAMES", {kUplink, kLink});
  NodeMGRrec& link = AddNode(kLink);
  TICrec incoming{.Area = "GAMES", .Origin = {2, 5, 5, 0}, .From = kUplink, .Desc = "A game", .Crc = "0000ABCD"};
  std::unique_ptr<Poster> poster;
  std::unique_ptr<Forwarder> forwarder;
};

}  // namespace gorvan::test
