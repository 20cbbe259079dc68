/*
 * Turns run-time error codes into message text by looking them up in a constant table, then adds
 * detail for failed file operations. The overloads are layered: the one for an IoError calls the
 * one for an IoResult, which calls the one for a plain number. A change of wording in the table
 * therefore reaches all three. Nothing is kept between calls.
 */
#include "shared/run_error.h"

#include <string_view>

#include "shared/text/concat.h"

namespace gorvan {
namespace {

// Text points at a string literal, which lives as long as the program, so the table owns no
// memory.
struct RunError {
  int Code;
  std::string_view Text;
};

// The search takes the first entry with the code and does not depend on the order, so a second
// entry for a code would never be seen. The numbers have gaps: 7 has no entry and comes out as
// "Unknown runtime error #7".
constexpr RunError kRunErrors[] = {
    {1, "Invalid DOS functioncode"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {10, "Invalid environment"},
    {11, "Invalid format"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
};

}  // namespace

std::string RunErrorText(int code) {
  for (const RunError& error : kRunErrors) {
    if (error.Code == code) return std::string(error.Text);
  }
  return Concat("Unknown runtime error #", code);
}

std::string RunErrorText(const IoResult& failure) { return failure.WithSystemReason(RunErrorText(failure.Code())); }

std::string RunErrorText(const IoError& error) {
  const IoResult& failure = error.Result();
  const std::string& file = failure.Location().Text();
  // An empty location means that no file was named, and the message then ends without " in ".
  return file.empty() ? RunErrorText(failure) : Concat(RunErrorText(failure), " in ", file);
}

}  // namespace gorvan
