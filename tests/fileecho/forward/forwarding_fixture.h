#pragma once

#include <memory>

#include <gmock/gmock.h>

#include "fileecho/forward/forwarder.h"
#include "fileecho/tic/tic_record.h"
#include "msgbase/poster.h"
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
