// A transfer stays linear in the number of its parts, on both sides.
#include <stdexcept>
#include <string>

#include "ratio.h"
#include "support/mail_station.h"

namespace gorvan::bench {
namespace {

// Times the sending, or else the receiving, the rebuilding and the handling of the acknowledgements.
Workload Transfer(std::size_t parts, bool timeSending) {
  return [=](Stopwatch& watch) {
    test::MailStation here(test::kHub, "bob@here.org");
    test::MailStation there(test::kLink, "ann@there.org");
    const std::string bytes = test::ArbitraryBytes(parts * here.setup.Internet.RawBytesPerMail());
    const std::string file = here.dir.Write("queue/A.ZIP", bytes);
    const auto step = [&](bool timed, const std::function<void()>& work) { timed ? watch.Time(work) : work(); };

    bool sent = false;
    step(timeSending, [&] { sent = here.Mail().SendFileToNode(file, true, there.AsNode()); });
    there.Deliver(here.TakeOutgoing());
    here.Open().Setup().Internet.ClientPath = there.dir / "mail/out/";
    step(!timeSending, [&] {
      there.Run();
      here.Run();
    });
    if (!sent || there.dir.Read("in/A.ZIP") != bytes || here.dir.Exists("system/INTLOG.GVN")) {
      throw std::runtime_error("the file did not arrive");
    }
  };
}

}  // namespace

void RegisterRatios() {
  Compare({"Mailing a file of 2,000 parts against 500", Transfer(2000, true), Transfer(500, true), 5});
  Compare({"Rebuilding and acknowledging 2,000 parts against 500", Transfer(2000, false), Transfer(500, false), 5});
}

}  // namespace gorvan::bench
