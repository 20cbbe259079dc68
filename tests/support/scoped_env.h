#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace gorvan::test {

// Sets an environment variable, or unsets it, for as long as it lives. A changed TZ takes effect.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    Put(value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { Put(old_); }

 private:
  void Put(const std::optional<std::string>& value) const {
    value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
    tzset();
  }

  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace gorvan::test
