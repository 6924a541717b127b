# Warnings for the project's own targets (third-party headers come in as system headers).
# GCC 12 at -O3 (the Release build) inlines libstdc++'s std::string and std::vector code deep
# enough to report its memcpy, memmove and memcmp calls as overlapping or out of bounds (a
# known false positive of that compiler, e.g. for "text" + std::string); in that one build the
# three warnings behind it are off, every other warning stays an error.
function(tavelo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      $<$<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:CXX>>:-Wno-restrict;-Wno-array-bounds;-Wno-stringop-overread>)
  endif()
endfunction()

# The project's layers are object libraries, so every object (and with it every class that
# registers itself at static-initialisation time) lands in the programs; object libraries
# hand their objects only to the targets that link them directly, hence this list.
# The sanitizer build makes each layer a shared library instead (TAVELO_LAYER_KIND): its
# instrumentation multiplies code and data several times over, and some forty test programs
# each carrying every layer would take tens of gigabytes. A shared layer still holds all of
# its objects, and the loader runs its registrations before the program's own.
function(tavelo_link_layers target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()

# A layer of the app: an object library over SOURCES that uses DEPS. A layer with no sources
# yet is an interface library carrying only its include path and dependencies.
#   tavelo_layer(name SOURCES a.cpp b.cpp DEPS lower_layer)
function(tavelo_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  if(L_SOURCES)
    add_library(${name} ${TAVELO_LAYER_KIND} ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    tavelo_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
