#pragma once

#include <cstdint>

namespace gorvan {

// Adds to the count of bytes that the MainDoor mailer has sent today, which it keeps in TODAY.MD in the directory named
// by the environment variable MD. False when there is no such file or it could not be updated.
bool AddToTodayMd(std::int64_t amount);

}  // namespace gorvan
