# Initial cache for the libFuzzer targets: Clang with the system's own C++ library, for which libFuzzer is built.

set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Checked CACHE STRING "")
set(CMAKE_CXX_FLAGS_CHECKED -O1 CACHE STRING "")
