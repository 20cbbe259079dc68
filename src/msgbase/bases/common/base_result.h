#pragma once

#include <cstdint>
#include <string_view>

namespace gorvan {

// Why a message base was not changed.
enum class BaseFault : std::uint8_t {
  None,
  NotWritable,  // closed, or open for reading only
  NoSuchMessage,
  Damaged,
  Full,  // a number, a length or a file would outgrow the format
  FileError,
};

// The outcome of a change to a message base; true on success. After a failure the base is as it was.
class [[nodiscard]] BaseResult {
 public:
  constexpr BaseResult(BaseFault fault = BaseFault::None) : fault_(fault) {}

  constexpr explicit operator bool() const { return fault_ == BaseFault::None; }
  constexpr BaseFault Fault() const { return fault_; }

  // For the log.
  constexpr std::string_view Reason() const {
    switch (fault_) {
      case BaseFault::None:
        break;
      case BaseFault::NotWritable:
        return "the base is not open for writing";
      case BaseFault::NoSuchMessage:
        return "there is no such message";
      case BaseFault::Damaged:
        return "the base is damaged";
      case BaseFault::Full:
        return "the base cannot hold any more";
      case BaseFault::FileError:
        return "a file could not be written";
    }
    return {};
  }

 private:
  BaseFault fault_;
};

}  // namespace gorvan
