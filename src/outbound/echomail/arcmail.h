// ArcMail bundles in the inbound: archives of packets, one a day for each system that sends them.
#pragma once

#include <string>
#include <string_view>

#include "archive/archives.h"
#include "outbound/echomail/tosser.h"

namespace gorvan {

// "x.MO0" to "x.SU9", with any last character and in any case.
bool IsArcMailName(std::string_view name);

// The Echo command.
class ArcMail {
 public:
  ArcMail(const Config& config, Log& log, Archives& archives, Tosser& tosser)
      : config_(config), log_(log), archives_(archives), tosser_(tosser) {}

  // The packets in the inbounds, then those in their bundles.
  void TossEchomail();
  // Unpacks the bundles of both inbounds and tosses their packets.
  void ProcessArcMail();

 private:
  bool UnpackBundle(const std::string& directory, const DirEntry& bundle);

  const Config& config_;
  Log& log_;
  Archives& archives_;
  Tosser& tosser_;
};

}  // namespace gorvan
