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
// The same for a failure that ends a run, with the file it was met on when the file layer named it:
// "Disk write error (No space left on device) in /srv/gorvan/FAREAS.GVN".
std::string RunErrorText(const IoError& error);

}  // namespace gorvan
