# The Windows world: the engine qsx.exe, uidriver.exe and the tests run under Wine.
option(QUIV_WIN_TESTS "Build the Windows tests (run under Wine)" ON)

enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_SOURCE_DIR}")

# Small, static programs: every byte of the engine is copied into every installer.
add_compile_options(-ffunction-sections -fdata-sections)
set(QUIV_WIN_LINK -static -Wl,--gc-sections)

# The engine imports only libraries that the system always loads from its own directory
# (version.dll, which it is not, is looked up at run time: platform/SystemLibrary.h).
set(QUIV_WIN_SYSTEM_LIBS gdi32 user32 shell32 ole32 oleaut32 advapi32 uuid comdlg32)

# The engine's code, less its entry point, its fatal-error box and its operator new (so tests
# can link the rest). The operator new is linked as an object, not taken from a library, so
# that it replaces the C++ runtime's one whichever library asks for it.
quiv_glob(ENGINE_SOURCES DIRS platform archive install uninstall ui app
  EXCLUDE "/portable/" "/archive/format/" "/app/WinMain.cpp$" "/app/FatalError.cpp$"
          "/platform/OperatorNew.cpp$" "/app/ProcessEntry.cpp$"
          "/app/LongDivisionHelpers.cpp$" "/app/UnpackEntry.cpp$")
quiv_library(quiv_engine ${ENGINE_SOURCES})
quiv_engine_code(quiv_engine)
quiv_link(quiv_engine quiv_portable quiv_format quiv_core ${QUIV_WIN_SYSTEM_LIBS})

# The engine's code is optimised across files at link time: with -Os, inlining the many
# one-caller functions and dropping what no caller needs makes qsx.exe about a quarter smaller.
# The programs built from that code (tests, fixtures) are linked the same way.
set(QUIV_ENGINE_TARGETS quiv_core quiv_format quiv_portable quiv_engine)
foreach(t ${QUIV_ENGINE_TARGETS})
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_property(TARGET ${t} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endforeach()
# Functions called from one place are not inlined there (about 2.3 KB of the i686 engine, 0.5 KB
# of the x86_64 one): merged into their callers they made a few very large functions whose
# locals no longer fit in registers or in short stack offsets. The archive format's code
# (the block decoder, whose hot loop is built from such functions) keeps the inlining, so its
# code is unchanged. The flags are recorded per function, so the link keeps them apart.
foreach(t quiv_core quiv_portable quiv_engine)
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${t} PRIVATE -fno-inline-functions-called-once)
  endif()
endforeach()
# GCC 12's link-time pass that drops unused parameters (IPA-SRA) fails with an internal
# compiler error on Vector's element placement once the file-extraction code is linked in;
# every program linked from the engine's code goes without that pass.
target_link_options(quiv_engine INTERFACE -fno-ipa-sra)
# The optimised code is generated at link time: with the engine's flags (stack alignment).
target_link_options(quiv_engine INTERFACE ${QUIV_ENGINE_FLAGS})

file(GLOB QSX_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/resources/*.rc)
# The resource compiler reports no dependencies: the manifest Manifest.rc takes in is named here.
set_source_files_properties(${CMAKE_SOURCE_DIR}/ui/resources/Manifest.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/ui/resources/qsx.manifest)
set(QSX_ENTRY ${CMAKE_SOURCE_DIR}/app/WinMain.cpp ${CMAKE_SOURCE_DIR}/app/FatalError.cpp
  ${CMAKE_SOURCE_DIR}/platform/OperatorNew.cpp ${CMAKE_SOURCE_DIR}/app/ProcessEntry.cpp)
# qsx.exe starts at its own entry point (app/ProcessEntry.cpp): without the C run-time's start-up
# files (-nostartfiles) it leaves out their argument parsing, TLS callbacks and exit-time
# tables (about 10 KB). Before it comes the unpacking entry (app/UnpackEntry.cpp), the
# linker's entry: it runs before the packed code and data are there, so it is compiled on its
# own (no link-time optimisation, no loop turned into a C run-time call) into a section of its
# own. The entry's symbol has the 32-bit C prefix '_' there.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QSX_ENTRY_SYMBOL _qsxUnpackEntry)
else()
  set(QSX_ENTRY_SYMBOL qsxUnpackEntry)
endif()
set(QSX_UNPACK ${CMAKE_SOURCE_DIR}/app/UnpackEntry.cpp ${CMAKE_SOURCE_DIR}/archive/format/PackedImageDecoder.cpp)
list(APPEND QSX_ENTRY ${QSX_UNPACK})
set_source_files_properties(${QSX_UNPACK} PROPERTIES COMPILE_OPTIONS "-fno-lto;-fno-tree-loop-distribute-patterns")
# The 32-bit engine takes the compiler's 64-bit division helpers from app/LongDivisionHelpers.cpp
# (about 3 KB less, with the unwind tables of the runtime's ones). Compiled without link-time
# optimisation, so that the linker has these names before the optimised code calls them.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QSX_DIVISION ${CMAKE_SOURCE_DIR}/app/LongDivisionHelpers.cpp)
  list(APPEND QSX_ENTRY ${QSX_DIVISION})
  set_source_files_properties(${QSX_DIVISION} PROPERTIES COMPILE_OPTIONS -fno-lto)
endif()
# It carries no relocations either (about 3 KB): an installer runs at its preferred base
# address, so the image is not moved (no address-space randomisation for it).
set(QSX_LINK -nostartfiles -Wl,-e,${QSX_ENTRY_SYMBOL} -Wl,--disable-dynamicbase,--disable-reloc-section)
# Its optimised code is generated as one piece, not in parallel parts: the parts could neither
# share their constant texts nor inline across each other (about 1 KB).
list(APPEND QSX_LINK -flto-partition=one)
if(EXISTS ${CMAKE_SOURCE_DIR}/app/WinMain.cpp)
  add_executable(qsx WIN32 ${QSX_ENTRY} ${QSX_RESOURCES})
  set_property(TARGET qsx PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  target_compile_options(qsx PRIVATE ${QUIV_ENGINE_FLAGS} -fno-inline-functions-called-once)
  target_link_libraries(qsx PRIVATE quiv_engine)
  target_link_options(qsx PRIVATE ${QUIV_WIN_LINK} ${QSX_LINK} -s)

  # qsx.exe is packed once linked (builder/EnginePacker.h, about two fifths of its size gone):
  # by enginepack, a tool of this build compiled for the build machine. The image as linked
  # stays beside it as qsx-linked.exe.
  option(QUIV_PACK_ENGINE "Pack qsx.exe once linked" ON)
  if(QUIV_PACK_ENGINE)
    find_program(QUIV_HOST_CXX NAMES c++ g++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(ENGINEPACK_SOURCES ${CMAKE_SOURCE_DIR}/tools/enginepack/EnginePack.cpp
      ${CMAKE_SOURCE_DIR}/builder/EnginePacker.cpp ${CMAKE_SOURCE_DIR}/builder/ImageEncoder.cpp
      ${CMAKE_SOURCE_DIR}/builder/PeHeaders.cpp ${CMAKE_SOURCE_DIR}/archive/portable/ArchiveSection.cpp)
    set(ENGINEPACK ${CMAKE_BINARY_DIR}/tools/enginepack)
    add_custom_command(OUTPUT ${ENGINEPACK}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools
      COMMAND ${QUIV_HOST_CXX} -std=c++17 -O2 -I${CMAKE_SOURCE_DIR} ${ENGINEPACK_SOURCES} -o ${ENGINEPACK}
      DEPENDS ${ENGINEPACK_SOURCES} ${CMAKE_SOURCE_DIR}/builder/EnginePacker.h
        ${CMAKE_SOURCE_DIR}/builder/ImageEncoder.h ${CMAKE_SOURCE_DIR}/builder/PeHeaders.h
        ${CMAKE_SOURCE_DIR}/archive/format/PackedImage.h ${CMAKE_SOURCE_DIR}/archive/format/ArchiveFormat.h
        ${CMAKE_SOURCE_DIR}/archive/portable/ArchiveSection.h
      COMMENT "Building enginepack for the build machine")
    add_custom_target(enginepack_tool DEPENDS ${ENGINEPACK})
    add_dependencies(qsx enginepack_tool)
    add_custom_command(TARGET qsx POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:qsx> ${CMAKE_BINARY_DIR}/qsx-linked.exe
      COMMAND ${ENGINEPACK} ${CMAKE_BINARY_DIR}/qsx-linked.exe $<TARGET_FILE:qsx>
      VERBATIM)
  endif()
endif()

# uidriver: starts a program, reports and answers its windows (a console program).
file(GLOB UIDRIVER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/uidriver/*.cpp)
if(UIDRIVER_SOURCES)
  add_executable(uidriver ${UIDRIVER_SOURCES})
  target_include_directories(uidriver PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(uidriver PRIVATE ${QUIV_ENGINE_FLAGS})
  target_link_libraries(uidriver PRIVATE gdi32 user32 psapi)
  target_link_options(uidriver PRIVATE ${QUIV_WIN_LINK})
endif()

if(QUIV_WIN_TESTS)
  # GoogleTest from the machine's sources, cross-built.
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # MinGW's win32 thread model has no std::mutex, which GoogleTest's Notification uses.
  target_compile_options(gtest PUBLIC -include ${CMAKE_SOURCE_DIR}/tests/win/support/GTestNotification.h)

  quiv_glob(WINTEST_SOURCES DIRS tests/win)
  if(WINTEST_SOURCES)
    # The builder's block writer and compressor make the blocks the decoding tests read; the
    # dialog templates let the tests open the progress window.
    add_executable(wintests ${WINTEST_SOURCES} ${CMAKE_SOURCE_DIR}/builder/BitWriter.cpp
      ${CMAKE_SOURCE_DIR}/builder/BlockWriter.cpp ${CMAKE_SOURCE_DIR}/builder/Compressor.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/DamagedBlock.cpp ${QSX_RESOURCES})
    target_link_options(wintests PRIVATE -static)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      # GoogleTest calls the C++ library's member functions, which were compiled with the
      # system's convention (this in ECX), not the engine's -mabi=sysv. So in the i686 build
      # the tests, GoogleTest and a second copy of the engine's code take the system's
      # convention, without link-time optimisation. Every Windows callback and COM method is
      # still declared stdcall, so a declaration that forgets it fails here too; qsx.exe itself,
      # as it ships, is what the end-to-end tests run.
      add_library(quiv_engine_tested STATIC ${CORE_SOURCES} ${FORMAT_SOURCES} ${QUIV_PORTABLE_SOURCES}
        ${ENGINE_SOURCES} ${CMAKE_SOURCE_DIR}/core/host/StderrFatal.cpp)
      target_include_directories(quiv_engine_tested PUBLIC ${CMAKE_SOURCE_DIR})
      target_compile_options(quiv_engine_tested PRIVATE ${QUIV_ENGINE_FLAGS})
      target_link_libraries(quiv_engine_tested PUBLIC ${QUIV_WIN_SYSTEM_LIBS})
      target_link_libraries(wintests PRIVATE quiv_engine_tested GTest::gtest GTest::gmock)
      foreach(t quiv_engine_tested wintests gtest gmock)
        foreach(p COMPILE_OPTIONS LINK_OPTIONS)
          get_target_property(v ${t} ${p})
          if(v)
            list(REMOVE_ITEM v "$<$<COMPILE_LANGUAGE:C,CXX>:-mabi=sysv>" -mabi=sysv)
            set_property(TARGET ${t} PROPERTY ${p} ${v})
          endif()
        endforeach()
      endforeach()
    else()
      target_link_libraries(wintests PRIVATE quiv_engine quiv_host_fatal GTest::gtest GTest::gmock)
    endif()
    set_target_properties(wintests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/win)
  endif()

  # DLLs that hold nothing but a version resource (tests/fixtures/versiondll/FileVersion*.rc, one
  # per version text), placed in the system directory by the end-to-end tests.
  file(GLOB VERSION_DLL_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/versiondll/*.rc)
  foreach(rc ${VERSION_DLL_RESOURCES})
    get_filename_component(name ${rc} NAME_WE)
    add_library(${name} SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/versiondll/VersionDll.cpp ${rc})
    set_target_properties(${name} PROPERTIES PREFIX ""
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures/versiondll)
    target_link_options(${name} PRIVATE ${QUIV_WIN_LINK} -s)
  endforeach()

  # What the end-to-end tests install and read back: a self-registering COM server, a type
  # library compiled with widl, and the programs that read shell links, list font families and
  # read registry values as bytes.
  add_library(comserver SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/comserver/ComServer.cpp)
  set_target_properties(comserver PROPERTIES PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
  target_link_options(comserver PRIVATE ${QUIV_WIN_LINK} -s -Wl,--kill-at)

  # A COM server that imports a library from its own folder (tests/fixtures/comdependency).
  add_library(quivdependency SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/comdependency/Dependency.cpp)
  add_library(dependentserver SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/comdependency/DependentServer.cpp)
  target_link_libraries(dependentserver PRIVATE quivdependency)
  foreach(name quivdependency dependentserver)
    set_target_properties(${name} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
    target_link_options(${name} PRIVATE ${QUIV_WIN_LINK} -s -Wl,--kill-at)
  endforeach()

  find_program(QUIV_WIDL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-widl widl NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(QUIV_TYPELIB ${CMAKE_BINARY_DIR}/tests/fixtures/QuivProbe.tlb)
  add_custom_command(OUTPUT ${QUIV_TYPELIB}
    COMMAND ${QUIV_WIDL} -t -o ${QUIV_TYPELIB} ${CMAKE_SOURCE_DIR}/tests/fixtures/typelib/QuivProbe.idl
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/typelib/QuivProbe.idl
    COMMENT "Compiling the test type library")
  add_custom_target(typelib ALL DEPENDS ${QUIV_TYPELIB})

  foreach(name linkprobe fontprobe regprobe)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/${name}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE gdi32 user32 ole32 uuid shell32)
    target_link_options(${name} PRIVATE ${QUIV_WIN_LINK} -s)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
  endforeach()
endif()

# A library that writes a marker beside itself when loaded: the end-to-end tests plant it
# beside an installer under the names of system libraries (tests/fixtures/planted.dll).
add_library(planted SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/planted/Planted.cpp)
set_target_properties(planted PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
target_link_options(planted PRIVATE ${QUIV_WIN_LINK} -s)

# Small Windows programs that the end-to-end tests drive (tests/fixtures/<name>/*.cpp, *.rc).
foreach(name uiprobe holdfile)
  set(dir ${CMAKE_SOURCE_DIR}/tests/fixtures/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE gdi32 user32)
  target_link_options(${name} PRIVATE ${QUIV_WIN_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
endforeach()

# The engine's code in a test program of its own (tests/fixtures/imageprobe): it exposes what
# the engine computes (the uninstaller image) without a switch in the shipped qsx.exe.
file(GLOB IMAGEPROBE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/imageprobe/*.cpp)
if(IMAGEPROBE_SOURCES)
  add_executable(imageprobe WIN32 ${IMAGEPROBE_SOURCES})
  target_compile_options(imageprobe PRIVATE ${QUIV_ENGINE_FLAGS})
  target_link_libraries(imageprobe PRIVATE quiv_engine quiv_host_fatal)
  target_link_options(imageprobe PRIVATE ${QUIV_WIN_LINK} -s)
  set_target_properties(imageprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
endif()

# uishow: the installer's windows on their own, with the engine's code and dialog templates.
file(GLOB UISHOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/uishow/*.cpp)
if(UISHOW_SOURCES)
  add_executable(uishow WIN32 ${UISHOW_SOURCES} ${CMAKE_SOURCE_DIR}/app/FatalError.cpp ${QSX_RESOURCES})
  target_compile_options(uishow PRIVATE ${QUIV_ENGINE_FLAGS})
  target_link_libraries(uishow PRIVATE quiv_engine)
  target_link_options(uishow PRIVATE ${QUIV_WIN_LINK})
  set_target_properties(uishow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
endif()

# floor_install (bench/floor): the bench's floor, the payload's files created from memory with
# nothing but the calls every installer makes. Built only for make bench (bench/run asks for it).
file(GLOB FLOOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/floor/*.cpp)
if(FLOOR_SOURCES)
  add_executable(floor_install WIN32 EXCLUDE_FROM_ALL ${FLOOR_SOURCES})
  target_link_options(floor_install PRIVATE ${QUIV_WIN_LINK} -s)
  set_target_properties(floor_install PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
