#pragma once

#include <string>

#include "shared/files/io_result.h"

namespace gorvan {

// The run-time error numbers for failures other than those of a file, which have the code of their IoResult.
inline constexpr int kRangeCheckError = 201;
inline constexpr int kHeapOverflowError = 203;
inline constexpr int kUnhandledException = 217;

// The text by which a run-time error is reported.
std::string RunErrorText(int code);
// The same for a failed file operation, with the reason the system gave.
std::string RunErrorText(const IoResult& failure);

}  // namespace gorvan
