# The native world: unit tests of the portable code and end-to-end tests that drive Wine.
option(QUIV_SANITIZE "Build the native code with address and undefined-behaviour sanitizers" ON)
set(QUIV_WIN64_DIR "" CACHE PATH "Build folder of the x86_64 Windows build (qsx.exe, uidriver.exe, wintests.exe)")
set(QUIV_WIN32_DIR "" CACHE PATH "Build folder of the i686 Windows build (the same programs for 32-bit Windows)")

option(QUIV_TESTS "Build the native tests (off: the quiv program alone, as make install ships it)" ON)

if(QUIV_SANITIZE)
  foreach(t quiv_core quiv_format quiv_portable quiv_builder quiv_host_fatal)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${t} PRIVATE -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
    endif()
  endforeach()
  # The archive format's memory copies are real calls here, so that the address sanitizer
  # checks them (overlapping ranges, too); inlined, it would see plain loads and stores.
  target_compile_options(quiv_format PRIVATE -fno-builtin-memcpy -fno-builtin-memmove)
  add_link_options(-fsanitize=address,undefined)
  if(TARGET quiv)   # made before this file was read
    target_link_options(quiv PRIVATE -fsanitize=address,undefined)
  endif()
  # The engine code has no RTTI, so no code that uses it can check the dynamic type of its
  # objects (vptr).
  set(QUIV_TEST_SANITIZE -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
endif()

# Benchmarks (bench/): only in an optimised build of their own, see bench/CMakeLists.txt.
option(QUIV_BENCH "Build the benchmarks of bench/ (use a Release build without sanitizers)" OFF)
if(QUIV_BENCH)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()

if(NOT QUIV_TESTS)
  return()
endif()
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)   # the tests read and write the screenshots' PNG files
enable_testing()

# Support code shared by the native tests (temporary folders, the Wine runner, ...).
quiv_glob(TEST_SUPPORT_SOURCES DIRS tests/support)
quiv_library(quiv_test_support ${TEST_SUPPORT_SOURCES})
quiv_link(quiv_test_support quiv_builder quiv_portable quiv_host_fatal GTest::gtest ZLIB::ZLIB)
# The prefix snapshots read some hundred thousand registry lines per snapshot: optimised even in
# the debug build, they take about half the time.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/PrefixSnapshot.cpp PROPERTIES COMPILE_OPTIONS -O2)
get_target_property(_type quiv_test_support TYPE)
if(NOT _type STREQUAL "INTERFACE_LIBRARY")
  target_compile_options(quiv_test_support PRIVATE ${QUIV_TEST_SANITIZE})
  target_compile_definitions(quiv_test_support PRIVATE
    QUIV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUIV_NATIVE_DIR="${CMAKE_BINARY_DIR}"
    QUIV_WIN64_DIR="${QUIV_WIN64_DIR}")
endif()

quiv_glob(UNIT_SOURCES DIRS tests/unit)
if(UNIT_SOURCES)
  add_executable(unit_tests ${UNIT_SOURCES})
  target_compile_options(unit_tests PRIVATE ${QUIV_TEST_SANITIZE})
  target_compile_definitions(unit_tests PRIVATE QUIV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(unit_tests PRIVATE quiv_test_support quiv_builder quiv_portable quiv_host_fatal
    GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME unit COMMAND unit_tests)
  # Undefined behaviour fails the test that reaches it (by default it is only reported).
  set_tests_properties(unit PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()

set(WINE_SESSION ${CMAKE_SOURCE_DIR}/tools/wine-session)
if(QUIV_WIN64_DIR AND EXISTS ${WINE_SESSION})
  add_test(NAME wine_start COMMAND ${WINE_SESSION} start)
  add_test(NAME wine_stop COMMAND ${WINE_SESSION} stop)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

  # The Windows tests and the end-to-end tests run once for each Windows build: the x86_64 one
  # and, when it is configured, the i686 one (the 32-bit process that ships). QUIV_WIN_DIR names
  # the build whose engine the end-to-end tests put into their installers and whose programs
  # they run (tests/support/WineRun.h).
  set(QUIV_WIN_BUILDS win64 ${QUIV_WIN64_DIR})
  if(QUIV_WIN32_DIR)
    list(APPEND QUIV_WIN_BUILDS win32 ${QUIV_WIN32_DIR})
  endif()

  quiv_glob(WINTEST_SOURCES DIRS tests/win)
  quiv_glob(E2E_SOURCES DIRS tests/e2e)
  if(E2E_SOURCES)
    add_executable(e2e_tests ${E2E_SOURCES})
    target_compile_options(e2e_tests PRIVATE ${QUIV_TEST_SANITIZE})
    target_link_libraries(e2e_tests PRIVATE quiv_test_support quiv_builder quiv_portable quiv_host_fatal
      GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  while(QUIV_WIN_BUILDS)
    list(POP_FRONT QUIV_WIN_BUILDS name dir)
    if(WINTEST_SOURCES)
      add_test(NAME wintests_${name} COMMAND ${WINE_SESSION} run ${dir}/tests/win/wintests.exe)
      set_tests_properties(wintests_${name} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    if(E2E_SOURCES)
      add_test(NAME e2e_${name} COMMAND e2e_tests)
      # One end-to-end run at a time: both install the same products into the one prefix.
      set_tests_properties(e2e_${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_e2e
        ENVIRONMENT "QUIV_WIN_DIR=${dir};UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    endif()
  endwhile()
endif()

# Fuzzing harnesses (tests/fuzz/<Name>Fuzz.cpp, program fuzz_<name>). In this build each is
# linked with a replay driver, and the tests replay the committed corpora and crash files
# through it (tests/fuzz/corpus/<name>, tests/fuzz/crashes/<name>), so a fixed finding stays
# fixed. With QUIV_FUZZ (a clang build of its own, made by tools/fuzz) they are libFuzzer
# programs. fuzz_seeds writes the seed inputs, made by the builder.
option(QUIV_FUZZ "Build the fuzzing harnesses as libFuzzer programs (clang; see tools/fuzz)" OFF)
file(GLOB FUZZ_HARNESSES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
foreach(src ${FUZZ_HARNESSES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "Fuzz$" "" name ${name})
  string(TOLOWER ${name} name)
  if(QUIV_FUZZ)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/Replay.cpp)
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name}
      ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/crashes/${name})
    # As under the fuzzer: an allocation above 256 MiB is a finding (a few bytes announcing
    # gigabytes), not a slow success.
    set_tests_properties(fuzz_replay_${name} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=max_allocation_size_mb=256:allocator_may_return_null=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()
  target_compile_options(fuzz_${name} PRIVATE ${QUIV_TEST_SANITIZE})
  target_link_libraries(fuzz_${name} PRIVATE quiv_test_support quiv_builder quiv_portable quiv_host_fatal)
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/SeedMaker.cpp)
  add_executable(fuzz_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/SeedMaker.cpp)
  target_link_libraries(fuzz_seeds PRIVATE quiv_test_support quiv_builder quiv_portable quiv_host_fatal)
endif()
