# Initial cache for the build that checks the one-definition rule: GCC, which checks it as it links a whole program, and
# no optimisation, under which nothing is inlined that could hide a second definition from the tests.

set(CMAKE_CXX_COMPILER g++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Unoptimised CACHE STRING "")
set(CMAKE_CXX_FLAGS_UNOPTIMISED -O0 CACHE STRING "")
set(GORVAN_ODR_CHECK ON CACHE BOOL "")
