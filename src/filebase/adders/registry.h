// Which auto-adder serves which BBS type.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace gorvan {

class Config;
class Log;
struct FileMGRrec;

// Adds a file echo as a file area to the configuration of one BBS package. An adder serves for one area.
class TBBSAutoAdder {
 public:
  virtual ~TBBSAutoAdder() = default;

  // The outcome goes to the log only.
  virtual void AddArea(const FileMGRrec& area) = 0;
};

using TBBSAutoAdderClass = std::function<std::unique_ptr<TBBSAutoAdder>(Config&, Log&)>;

// Starts out empty; see RegisterAutoAdders.
class AutoAdderRegistry {
 public:
  // Replaces an earlier registration for the type.
  void RegisterBBSAutoAdder(std::uint8_t bbsType, TBBSAutoAdderClass adderClass) {
    classes_[bbsType] = std::move(adderClass);
  }

  // Null when nothing is registered for the type.
  std::unique_ptr<TBBSAutoAdder> CreateBBSAutoAdder(std::uint8_t bbsType, Config& config, Log& log) const {
    return classes_[bbsType] ? classes_[bbsType](config, log) : nullptr;
  }

 private:
  std::array<TBBSAutoAdderClass, 256> classes_;
};

// Registers the adders of all packages.
void RegisterAutoAdders(AutoAdderRegistry& registry);

}  // namespace gorvan
