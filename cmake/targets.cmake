# The kinds of target in this tree. A folder's sources are all the .cpp files below it.

function(gorvan_sources variable directory)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${directory}/*.cpp)
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# gorvan_library(<name> <libraries it stands on>...): the library of the current folder.
function(gorvan_library name)
  gorvan_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${GORVAN_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# gorvan_program(<name> SOURCES <files>... USES <libraries>...)
function(gorvan_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE ${GORVAN_WARNINGS})
  target_link_libraries(${name} PRIVATE ${arg_USES})
endfunction()
