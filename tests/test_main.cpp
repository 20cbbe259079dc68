#include <cstdlib>
#include <ctime>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
  // No result may depend on where the tests run, or on a station that is installed there.
  setenv("TZ", "UTC0", 1);
  tzset();
  for (const char* name : {"TZUTC", "GORVAN", "MD", "COMSPEC"}) unsetenv(name);

  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
