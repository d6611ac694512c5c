# quiv: everything from a fresh machine.
#   make test         install what is missing, build all worlds, run every test
#   make demo         build the example installer, install it under Wine, show the result
#   make bench        build the benchmark payload and print the comparison table
#   make install      the optimised quiv, the engines, the docs and the examples under PREFIX
#   make fuzz         run each fuzzing harness FUZZ_SECONDS (default 600) under clang's libFuzzer
#   make docs-images  the README's pictures, from an installer quiv builds, run under Wine

BUILD   := build
NATIVE  := $(BUILD)/native
RELEASE := $(BUILD)/release
WINQUIV := $(BUILD)/quiv-win64
WIN64   := $(BUILD)/win64
WIN32   := $(BUILD)/win32
CMAKE_GEN := -G Ninja
PREFIX  ?= /usr/local
DESTDIR ?=
# With a compiler cache, paths below the checkout are hashed relative to it, so checkouts share.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all deps build native release winquiv win64 win32 engines test demo bench fuzz docs-images install clean

all: build

deps:
	@tools/install-deps

# One configuration per Windows build, whichever target builds in it (win64, win32, engines).
CONFIGURE_WIN64 := cmake -S . -B $(WIN64) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
CONFIGURE_WIN32 := cmake -S . -B $(WIN32) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel -DQUIV_WIN_TESTS=ON

win64: deps
	@$(CONFIGURE_WIN64) >/dev/null
	@cmake --build $(WIN64)

win32: deps
	@$(CONFIGURE_WIN32) >/dev/null
	@cmake --build $(WIN32)

# The builder and the tests with sanitizers: what make test runs.
native: deps
	@cmake -S . -B $(NATIVE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUIV_WIN64_DIR=$(abspath $(WIN64)) -DQUIV_WIN32_DIR=$(abspath $(WIN32)) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@cmake --build $(NATIVE)

# The quiv a user runs: optimised, without sanitizers and tests (build/release/quiv).
release: deps
	@cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUIV_SANITIZE=OFF -DQUIV_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) --target quiv

# quiv.exe, the builder for Windows (build/quiv-win64/quiv.exe), tested under Wine.
winquiv: deps
	@cmake -S . -B $(WINQUIV) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64-posix.cmake -DCMAKE_BUILD_TYPE=Release -DQUIV_WINDOWS_BUILDER=ON >/dev/null
	@cmake --build $(WINQUIV) --target quiv

# The two engines alone, without the Windows tests.
engines: deps
	@$(CONFIGURE_WIN64) >/dev/null
	@cmake --build $(WIN64) --target qsx
	@$(CONFIGURE_WIN32) >/dev/null
	@cmake --build $(WIN32) --target qsx

build: win64 win32 native release winquiv
	@ls -l $(WIN64)/qsx.exe $(WIN32)/qsx.exe 2>/dev/null | awk '{print "engine", $$NF, $$5, "bytes"}'

test: build
	@cd $(NATIVE) && ctest --output-on-failure -j2

demo: release engines
	@tools/demo

bench: deps
	@bench/run

FUZZ_SECONDS ?= 600
fuzz: deps
	@tools/fuzz -t $(FUZZ_SECONDS)

# The README's pictures: an installer built by quiv, run under Wine by the end-to-end test that
# checks its look (tests/e2e/InstallerLookTest.cpp), which saves them compressed.
docs-images: build
	@cd $(NATIVE) && ./e2e_tests --gtest_filter='InstallerLook.*'
	@cp $(WIN64)/ui-shots/docs/*.png docs/images/

# PREFIX/bin/quiv; the engines in PREFIX/share/quiv (qsx.exe, the x86_64 one quiv takes without
# --stub, and qsx-i686.exe); README, docs and examples in PREFIX/share/doc/quiv.
install: release engines
	@install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/quiv $(DESTDIR)$(PREFIX)/share/doc/quiv
	@install -m 755 $(RELEASE)/quiv $(DESTDIR)$(PREFIX)/bin/quiv
	@install -m 644 $(WIN64)/qsx.exe $(DESTDIR)$(PREFIX)/share/quiv/qsx.exe
	@install -m 644 $(WIN32)/qsx.exe $(DESTDIR)$(PREFIX)/share/quiv/qsx-i686.exe
	@install -m 644 README.md $(DESTDIR)$(PREFIX)/share/doc/quiv/README.md
	@cp -R docs examples $(DESTDIR)$(PREFIX)/share/doc/quiv/
	@echo "installed quiv $$($(RELEASE)/quiv --version | cut -d' ' -f2) in $(DESTDIR)$(PREFIX)"

clean:
	rm -rf $(BUILD)
