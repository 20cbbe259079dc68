#include "shared/time/clock.h"

#include <thread>

namespace gorvan {

using std::chrono::milliseconds;

milliseconds SystemClock::SinceEpoch() const {
  return std::chrono::floor<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
}

milliseconds SystemClock::Steady() const {
  return std::chrono::floor<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::Sleep(milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace gorvan
