# Shared build helpers: one library per source folder, one test binary per area.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(PLUMETTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined)
endif()
# lld links the tree's hundred or so programs (each with the whole wire code, a few hundred MB in
# the sanitizer build) in well under half of the default linker's time; that one stays where lld
# is missing.
find_program(PLUMETTA_LLD ld.lld)
if(PLUMETTA_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()
# g++ 12 reports false -Wrestrict, -Wstringop-overflow, -Wmaybe-uninitialized and -Warray-bounds
# warnings inside libstdc++'s inlined string code at -O2 and -O3 (known compiler faults, gone in
# g++ 13). The test build keeps all four.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-maybe-uninitialized -Wno-array-bounds)
endif()
# The test tree (scripts/setup test) links our libraries as shared objects: each library's code is
# linked once instead of into every test program, which keeps the tree's programs small and their
# links short. The release and fuzz trees stay static. A shared library must name every library it
# uses: an undefined symbol fails its link rather than the first program that loads it.
if(BUILD_SHARED_LIBS)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endif()
if(PLUMETTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT PLUMETTA_SANITIZE)
    message(FATAL_ERROR "PLUMETTA_FUZZ needs clang and PLUMETTA_SANITIZE (scripts/setup fuzz configures both)")
  endif()
  # Every library a fuzz target links reports its branches to libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # clang 14 cannot assemble UBSan's function-type check together with the coverage counters in
  # coroutine code ("Cannot represent a difference across sections"): that one check stays off here.
  add_compile_options(-fno-sanitize=function)
endif()

# Compile cost. Most of a test build's time goes into code every file generates again: the
# templates and inline functions of the standard library, GoogleTest and our engine headers. Two
# standard means cut it: unity builds compile the sources of a target in batches, so each batch
# generates that code once; precompiled headers parse the common headers once per kind of target
# instead of once per file.
#
# Files of one batch share a translation unit, so names with internal linkage (in an anonymous
# namespace, static, or `using namespace` at file scope) must not clash between the files of one
# target: give a file's own helpers names only it uses (after its type or subject, not `Case`,
# `Fixture` or `MakeScene`), or put them in a namespace named after the file.
option(PLUMETTA_UNITY "Compile the sources of each target in batches" ON)
set(PLUMETTA_UNITY_BATCH 8 CACHE STRING "Sources per batch (0: a whole target in one)")
if(PLUMETTA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${PLUMETTA_UNITY_BATCH})
  # In a batch every source is an included file, so GCC takes each of its classes for a class of a
  # header that several units may define, and warns when one holds a file-local type. A source of
  # a batch is compiled once, in one unit: the warning has no ground there.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# CMake makes a precompiled header a system header, which would silence every warning of our own
# headers in it: ours stay ordinary headers (the libraries' are system headers by their folder).
set(CMAKE_PCH_PROLOGUE "")

# The precompiled headers, one per kind of target. Each is built once, by a small holder target,
# and every target of its kind reuses it; a header here is one that most files of the kind include
# (directly or through the engine headers) and that rarely changes.
set(PLUMETTA_PCH_library
  <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <exception> <filesystem> <fstream> <functional> <iostream> <limits> <map> <memory> <mutex>
  <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <type_traits>
  <unordered_map> <unordered_set> <utility> <variant> <vector>
  [["engine/core/Exceptions.h"]] [["engine/core/EnumInfo.h"]]
  [["engine/core/Debug.h"]] [["engine/core/Object.h"]]
  [["engine/core/Mathf.h"]] [["engine/core/Vector2.h"]]
  [["engine/core/Vector3.h"]] [["engine/core/Color.h"]]
  [["engine/core/Rect.h"]] [["engine/core/MainThread.h"]]
  [["engine/core/PlayerLoop.h"]] [["engine/tasks/Tasks.h"]]
  [["engine/rx/Observable.h"]] [["engine/rx/Subjects.h"]]
  [["engine/scene/GameObject.h"]])
set(PLUMETTA_PCH_tests ${PLUMETTA_PCH_library}
  <gtest/gtest.h> <gmock/gmock.h> [["engine/core/TestClock.h"]])
# The wire headers: what the generated message and service code includes.
set(PLUMETTA_PCH_generated <algorithm> <functional> <limits> <string>
  <google/protobuf/descriptor.h> <google/protobuf/generated_message_reflection.h>
  <google/protobuf/io/coded_stream.h> <google/protobuf/message.h> <google/protobuf/reflection_ops.h>
  <google/protobuf/wire_format.h> <google/protobuf/empty.pb.h>
  <grpcpp/client_context.h> <grpcpp/completion_queue.h> <grpcpp/generic/async_generic_service.h>
  <grpcpp/impl/client_unary_call.h> <grpcpp/impl/codegen/server_callback_handlers.h>
  <grpcpp/impl/rpc_service_method.h> <grpcpp/server_context.h> <grpcpp/support/async_stream.h>
  <grpcpp/support/async_unary_call.h> <grpcpp/support/client_callback.h>
  <grpcpp/support/method_handler.h> <grpcpp/support/server_callback.h> <grpcpp/support/sync_stream.h>)
set(PLUMETTA_PCH_library_wire ${PLUMETTA_PCH_library} ${PLUMETTA_PCH_generated})
set(PLUMETTA_PCH_tests_wire ${PLUMETTA_PCH_tests} ${PLUMETTA_PCH_generated})
# The tools and benchmarks: the library headers, built apart only for their own options.
set(PLUMETTA_PCH_program ${PLUMETTA_PCH_library})
set(PLUMETTA_PCH_program_wire ${PLUMETTA_PCH_library_wire})
# ccache caches a compilation with a precompiled header only when the preprocessed text names it.
set(PLUMETTA_PCH_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
# What the code of a kind compiles with besides (the header of a kind must be built with it too).
# The tests and the generated wire code are no hot path: the test build compiles them without
# optimisation, which halves their cost and keeps every local of a test in the debugger. The
# libraries keep the build type's level, so the code that ships is tested as optimised code.
set(PLUMETTA_KIND_OPTIONS_generated $<$<CONFIG:Debug>:-O0>)
set(PLUMETTA_KIND_OPTIONS_tests ${PLUMETTA_KIND_OPTIONS_generated})
set(PLUMETTA_KIND_OPTIONS_tests_wire ${PLUMETTA_KIND_OPTIONS_generated})
# The same holds for the programs of tools/ and bench/: a tool is a thin front over the libraries,
# and a benchmark in the sanitizer build measures nothing (the release tree builds both optimised,
# and its flow-based warnings see them there).
set(PLUMETTA_KIND_OPTIONS_program ${PLUMETTA_KIND_OPTIONS_generated})
set(PLUMETTA_KIND_OPTIONS_program_wire ${PLUMETTA_KIND_OPTIONS_generated})

# plumetta_use_pch(TARGET KIND [DEPS ...]) compiles TARGET with the precompiled header of KIND
# (library, tests, program or generated), in its wire form when the DEPS reach the generated wire
# code. A header is only valid with the macros it was built with, so the holder links what brings
# them to its users (GoogleTest's, gRPC's); GCC warns (-Winvalid-pch) and parses the headers
# instead when they differ.
function(plumetta_use_pch target kind)
  if("GTest::gtest" IN_LIST ARGN)
    set(kind tests)
  endif()
  foreach(wire_dep IN ITEMS proto app_proto localserver_lib)
    if(NOT kind STREQUAL "generated" AND wire_dep IN_LIST ARGN)
      set(kind "${kind}_wire")
      break()
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE ${PLUMETTA_KIND_OPTIONS_${kind}})
  # GCC refuses a precompiled header built with other -fpic/-fpie settings than its user's. The
  # library kinds are compiled as shared-library code throughout, by the programs that share their
  # header too; the test programs and their static support library keep the compiler's default.
  set(pic_options)
  if(BUILD_SHARED_LIBS AND NOT kind MATCHES "^tests")
    set(pic_options -fPIC)
  endif()
  target_compile_options(${target} PRIVATE ${pic_options})
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  set(holder plumetta_pch_${kind})
  if(NOT TARGET ${holder})
    set(empty ${CMAKE_BINARY_DIR}/pch/${holder}.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// Holds the precompiled header its kind of target shares.\n")
    endif()
    add_library(${holder} OBJECT ${empty})
    set_target_properties(${holder} PROPERTIES UNITY_BUILD OFF)
    target_include_directories(${holder} PRIVATE ${CMAKE_SOURCE_DIR})
    if(kind MATCHES "^tests")
      target_link_libraries(${holder} PRIVATE GTest::gtest GTest::gmock)
    endif()
    if(kind MATCHES "_wire$|^generated$")
      target_link_libraries(${holder} PRIVATE PkgConfig::GRPC)
    endif()
    target_precompile_headers(${holder} PRIVATE ${PLUMETTA_PCH_${kind}})
    target_compile_options(${holder} PRIVATE ${PLUMETTA_PCH_OPTIONS} ${PLUMETTA_KIND_OPTIONS_${kind}} ${pic_options})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  target_compile_options(${target} PRIVATE ${PLUMETTA_PCH_OPTIONS})
endfunction()

# plumetta_library(NAME DIR [STATIC] [SUBDIRS SUB ...] [DEPS ...]) builds every .cpp of DIR, and of
# each DIR/SUB, into a library: shared where BUILD_SHARED_LIBS is on, unless STATIC (for one that
# only programs link). A folder grown large keeps its sources in sub-folders by job, one library.
function(plumetta_library name dir)
  cmake_parse_arguments(ARG "STATIC" "" "SUBDIRS;DEPS" ${ARGN})
  set(globs ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${dir}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    if(ARG_STATIC)
      add_library(${name} STATIC ${sources})
    else()
      add_library(${name} ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    plumetta_use_pch(${name} library ${ARG_DEPS})
  else()
    # header-only so far
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# plumetta_tests(NAME DIR [DEPS ...]) builds every .cpp of DIR into one GoogleTest binary.
function(plumetta_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  plumetta_use_pch(${name} tests ${ARG_DEPS})
  # Parameterised cases are named by their suite's name generator; without NO_PRETTY_VALUES ctest
  # would add the parameter's bytes to each name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "PLUMETTA_RESOURCES=${CMAKE_SOURCE_DIR}/resources")
endfunction()

# plumetta_bench(NAME SOURCE [DEPS ...]) builds one Google Benchmark program.
function(plumetta_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  plumetta_use_pch(${name} program ${ARG_DEPS})
endfunction()

# plumetta_tool(NAME SOURCE [DEPS ...]) builds one command-line program into bin/.
function(plumetta_tool name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  plumetta_use_pch(${name} program ${ARG_DEPS})
endfunction()
