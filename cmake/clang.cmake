# Initial cache for a build with FreeBSD's toolchain: Clang and libc++.

set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Checked CACHE STRING "")
set(CMAKE_CXX_FLAGS_CHECKED -O1 CACHE STRING "")

# Debian's GoogleTest library is built for libstdc++, so it is built again from its sources.
if(EXISTS /usr/src/googletest)
  set(CMAKE_CXX_FLAGS -stdlib=libc++ CACHE STRING "")
  set(GORVAN_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
endif()
