// The names of a BinkleyTerm-style outbound. All that is made up here is in lower case, the only one in which Unix
// mailers find directories and busy flags:
//
//   out/00fa0001.flo                     250/1 of the main zone
//   out.00a/00fa0001.pnt/0000000c.clo    10:250/1.12, crash
//   othernet.015/00fa0001.bsy            21:250/1, when the setup puts zone 21 in another domain
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/flavours.h"
#include "shared/address.h"
#include "shared/files/path.h"

namespace gorvan {

struct GORVANcfg;

// The files of one system, which differ only in their extension.
class SystemFiles {
 public:
  // `base` is the path of each up to and including its dot.
  explicit SystemFiles(std::string base) : base_(std::move(base)) {}
  // Those of the system that an outbound file, named in any case, belongs to.
  static SystemFiles Beside(const Path& outboundFile);

  const std::string& Base() const { return base_; }
  std::string Directory() const;

  Path BusyFlag() const;
  Path FlowFile(char flavourLetter) const;
  // Takes the lines that arrive while the system is busy. The mailer does not read it.
  Path PendingFlowFile(char flavourLetter) const;
  // The name is one of a PendingFlowFile.
  static bool IsPendingFlowName(std::string_view name);

 private:
  std::string base_;
};

// Of the first that is present of Crash, Hold, Direct, Normal and Immediate; Normal's when none is.
char FlavourLetter(FlavourTypeSet flavours);

class FlowNames {
 public:
  // `root` is the main zone's directory, absolute and ending in "/". The setup must outlive this.
  FlowNames(const GORVANcfg& setup, std::string root) : setup_(setup), root_(std::move(root)) {}

  // Ends in "/".
  std::string ZoneDirectory(std::uint16_t zone) const;
  SystemFiles FilesOf(const netaddress& address) const;

  // Whom a file of the outbound is for. Names may be in any case; nothing for those that spell no address.
  std::optional<netaddress> AddressFromOutboundPath(std::string_view directory, std::string_view fileName) const;

 private:
  std::string OutboundDomain(std::uint16_t zone) const;
  std::optional<std::uint16_t> ZoneOf(std::string_view directory) const;

  const GORVANcfg& setup_;
  std::string root_;
};

}  // namespace gorvan
