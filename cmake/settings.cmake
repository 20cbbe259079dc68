# Compiler settings that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Kind of build" FORCE)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

set(GORVAN_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 sees overlapping copies in plain std::string operations (its bug 105329).
  list(APPEND GORVAN_WARNINGS -Wno-restrict)
endif()
if(GORVAN_WERROR)
  list(APPEND GORVAN_WARNINGS -Werror)
endif()

if(GORVAN_ODR_CHECK)
  # Two classes of one name share the inline functions that the linker keeps of either, which shows only where they
  # are not inlined. GCC sees the two definitions when it links the whole program.
  add_compile_options(-flto)
  add_link_options(-flto=1 -Werror=odr -Werror=lto-type-mismatch)
endif()
if(GORVAN_SANITIZE OR GORVAN_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()
if(GORVAN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
