# Precompiled headers. Parsing GoogleTest and GoogleMock (or Google Benchmark), the JSON library
# and the standard headers took about three seconds of every test source: each test or benchmark
# program reuses one header precompiled per kind. The layers' sources precompile the standard and
# JSON headers, one header per layer.
#
# With a compiler cache (ccache through CMAKE_CXX_COMPILER_LAUNCHER) they default to off: the cache
# then misses on every test source whenever the precompiled header is rebuilt, and it keeps the
# compiled objects anyway. Turn them on or off with -DQUORREL_PCH=ON/OFF.
if(CMAKE_CXX_COMPILER_LAUNCHER OR DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  set(quorrel_pch_default OFF)
else()
  set(quorrel_pch_default ON)
endif()
option(QUORREL_PCH "Precompile the common headers of the tests, benchmarks and layers" ${quorrel_pch_default})

set(QUORREL_PCH_STD_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <thread>
  <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)

# GCC before 13 drops the libstdc++ headers' own "#pragma GCC diagnostic ignored" when it loads
# them from a precompiled header, and then reports its known false -Warray-bounds on
# std::string's operator+ (inlined char_traits::copy). These are the three warnings char_traits.h
# turns off; builds without precompiled headers (every build with ccache) still check them.
set(QUORREL_PCH_OPTIONS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(QUORREL_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# quorrel_use_pch(<target> <kind> <libs>...): <target> compiles with the headers precompiled for
# <kind> (test or bench), by a do-nothing program of that kind. It is a program so that it compiles
# with the same flags as <target> (-fPIE, not a library's -fPIC), and it links the same imported
# libraries that bring flags (SDL's -D_REENTRANT, -pthread), which GCC also checks: one such
# program per set of them.
# Should flags still differ (say, a library linked after quorrel_test()), GCC warns that it cannot
# use the header and the sources parse the headers themselves: a slower build, not a broken one.
function(quorrel_use_pch target kind)
  if(NOT QUORREL_PCH)
    return()
  endif()
  set(imported "")
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "::" AND TARGET ${lib})
      get_target_property(options ${lib} INTERFACE_COMPILE_OPTIONS)
      get_target_property(definitions ${lib} INTERFACE_COMPILE_DEFINITIONS)
      if(options OR definitions)
        list(APPEND imported ${lib})
      endif()
    endif()
  endforeach()
  list(SORT imported)
  list(REMOVE_DUPLICATES imported)
  set(owner quorrel_${kind}_pch)
  foreach(lib IN LISTS imported)
    string(MAKE_C_IDENTIFIER "${lib}" id)
    string(APPEND owner "_${id}")
  endforeach()
  if(NOT TARGET ${owner})
    if(kind STREQUAL "test")
      set(framework GTest::gtest GTest::gmock)
      set(headers <gmock/gmock.h> <gtest/gtest.h>)
    else()
      set(framework benchmark::benchmark)
      set(headers <benchmark/benchmark.h>)
    endif()
    add_executable(${owner} ${QUORREL_ROOT}/cmake/pch_owner_main.cpp)
    target_link_libraries(${owner} PRIVATE ${imported} ${framework} nlohmann_json::nlohmann_json
                                           quorrel_warnings)
    target_include_directories(${owner} PRIVATE ${QUORREL_ROOT})
    target_precompile_headers(${owner} PRIVATE ${headers} ${QUORREL_PCH_STD_HEADERS})
    target_compile_options(${owner} PRIVATE ${QUORREL_PCH_OPTIONS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch ${QUORREL_PCH_OPTIONS})
endfunction()

# quorrel_layer_pch(<target>...): the layers' own sources compile with the standard and JSON
# headers precompiled, one header per layer with its own flags (about a quarter less time).
function(quorrel_layer_pch)
  if(NOT QUORREL_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} PRIVATE ${QUORREL_PCH_STD_HEADERS})
    target_compile_options(${target} PRIVATE ${QUORREL_PCH_OPTIONS})
    # A source with flags of its own (the software rasteriser's -O3) parses its headers itself:
    # GCC 12 crashes compiling it with ASan and the header precompiled at the layer's flags.
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      if(options)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()
