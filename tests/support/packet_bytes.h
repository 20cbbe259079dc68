// Packets as other programs write them, byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"

namespace gorvan::test {

inline std::string Word(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A header of type 2+, or of plain type 2, which has no zones and points. 5 March 2024, 14:07:09.
inline std::string PacketHeader(const netaddress& orig, const netaddress& dest, std::string_view password = "",
                                bool plus = true) {
  std::string header = Word(orig.Node) + Word(dest.Node) + Word(2024) + Word(2) + Word(5) + Word(14) + Word(7) +
                       Word(9) + Word(0) + Word(2);
  const bool point = plus && orig.Point != 0;
  header += Word(point ? 0xFFFF : orig.Net.Value()) + Word(dest.Net);
  header += std::string{'\xFE', '\x01'};
  header += std::string(password).append(8 - password.size(), '\0');
  header += plus ? Word(0) + Word(0) + Word(point ? orig.Net.Value() : 0) : Word(orig.Zone) + Word(dest.Zone) + Word(0);
  header += plus ? std::string{'\0', '\x01', '\0', '\x05'} + Word(1) : std::string(6, '\0');
  header += plus ? Word(orig.Zone) + Word(dest.Zone) + Word(orig.Point) + Word(dest.Point) : std::string(8, '\0');
  header += std::string(4, '\0');
  return header;
}

inline std::string PackedMessage(const netaddress& orig, const netaddress& dest, std::string_view text,
                                 std::string_view subject = "Hello", std::uint16_t attributes = 0,
                                 std::string_view date = "05 Mar 24  14:07:09") {
  std::string message =
      Word(2) + Word(orig.Node) + Word(dest.Node) + Word(orig.Net) + Word(dest.Net) + Word(attributes) + Word(0);
  message += std::string(date).append(20 - date.size(), '\0');
  for (const std::string_view piece : {std::string_view("All"), std::string_view("Alice"), subject, text}) {
    message += piece;
    message += '\0';
  }
  return message;
}

inline constexpr std::string_view kPacketEnd{"\0\0", 2};

// How often each of the messages whose subjects are "<subject> 1" to "<subject> <count>" is among packet bytes, such as
// all that a link has received.
inline std::vector<int> TimesEachArrived(std::string_view received, std::string_view subject, int count) {
  std::vector<int> times;
  for (int number = 1; number <= count; ++number) {
    const std::string wanted = std::string(1, '\0').append(subject) + ' ' + std::to_string(number) + '\0';
    int found = 0;
    for (std::size_t at = received.find(wanted); at != std::string_view::npos; at = received.find(wanted, at + 1)) {
      ++found;
    }
    times.push_back(found);
  }
  return times;
}

}  // namespace gorvan::test
