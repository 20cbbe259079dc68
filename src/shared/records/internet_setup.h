// The setup of the transfer of files and netmail through an internet mail client.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "shared/fields.h"

namespace gorvan {

// The mail client whose spool and index formats are used.
enum class pop_style : std::uint8_t {
  pop_normal,
  pop_postroad,
  pop_nettamer,
  pop_pmmail,
  pop_uucp,
  pop_soup,
  pop_eudora,
  pop_ka9q,
  pop_mr2ice,
  pop_pegasus,
  pop_outlook,
};

struct InternetRec {
  ShortString<60> OwnAddress;  // empty: netmail is never re-routed via internet
  ShortString<60> ClientPath;  // where incoming mail is read
  ShortString<60> ClientOutPath;
  ShortString<60> SentFilesPath;  // keeps a copy of each file until it is acknowledged
  pop_style ClientKind{};
  ShortString<3> InExtension;
  Le<std::int32_t> NextSerial;    // of the next Message-ID
  std::uint8_t MaxMessageKB = 0;  // read it through RawBytesPerMail
  std::uint8_t ResendDays = 0;
  std::uint8_t MaxResends = 0;
  ShortString<30> UucpName;
  ShortString<30> UucpText2;
  std::uint8_t SpoolKeepDays = 0;
  ShortString<3> OutExtension;
  Boolean Gateway;             // local netmail to a name with "@" is sent by internet
  ShortString<30> ClientText;  // written into each entry of pop_outlook's index

  // A smaller mail has no room for a part, and a larger one is more than a receiver reads.
  static constexpr std::uint8_t kLeastMessageKB = 3;
  static constexpr std::uint8_t kMostMessageKB = 31;
  static constexpr std::uint8_t kDefaultMessageKB = 16;

  // How much of a file a mail of that size carries: 2 KB go to the header, and encoding makes four bytes of three.
  static constexpr std::size_t RawBytesIn(std::size_t messageKB) { return (messageKB - 2) * 768; }
  constexpr std::size_t RawBytesPerMail() const {
    return RawBytesIn(MaxMessageKB == 0 ? kDefaultMessageKB
                                        : std::clamp(MaxMessageKB, kLeastMessageKB, kMostMessageKB));
  }
};
static_assert(sizeof(InternetRec) == 355);

}  // namespace gorvan
