# Thin wrapper over CMake + Ninja. The README documents `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 60
FUZZ_TARGETS ?= settings property_list user_data script_line command_line window_ini script_file picture_header settings_file
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local
DESTDIR    ?=
INSTALLED  ?= $(BUILD)/installed-files.txt

WEB_BUILD  ?= build/web-cmake
WEB_OUT    ?= build/web

.PHONY: all deps configure build play test golden test-asan fuzz bench install uninstall deb web clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the game, its art and its sounds: no tests, fuzzers or benchmarks.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target skybolt resources sounds
	scripts/play $(BUILD)

# The test tools come first, so the configure that follows finds them.
test: deps
	@scripts/install-deps test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Renews the pinned checkpoint hashes (tests/host/desktop/golden/) after a
# change that is meant to alter play; commit them with the change.
golden: build
	SKYBOLT_RENEW_GOLDEN=1 $(BUILD)/bin/test_host_desktop --gtest_filter='GoldenHash.*'

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYBOLT_SANITIZE=ON $(CMAKE_ARGS)

test-asan: deps $(ASAN_BUILD)/build.ninja
	@scripts/install-deps test
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer needs clang: a build of its own with the fuzz targets only.
$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYBOLT_FUZZ=ON $(CMAKE_ARGS)

# Every target for FUZZ_TIME seconds each; stops at the first finding.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	@scripts/install-deps test
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@for t in $(FUZZ_TARGETS); do fuzz/run.sh $(FUZZ_BUILD) $$t $(FUZZ_TIME) || exit 1; done

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

# The list of installed files (DESTDIR included) is kept in the build folder;
# uninstall removes exactly those (and the game's own folders once they are empty).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	sed "s|^|$(DESTDIR)|" $(BUILD)/install_manifest.txt > $(INSTALLED)

uninstall:
	scripts/uninstall $(INSTALLED)

# The Debian package of what `make install` installs: $(BUILD)/skybolt_VERSION_ARCH.deb.
# Builds only what is installed (the game, its resources and the desktop files).
deb: configure
	@scripts/install-deps deb
	cmake --build $(BUILD) -j $(JOBS) --target skybolt desktop_files
	cd $(BUILD) && cpack -G DEB

# The browser build into WEB_OUT from the native build's resources (only the
# asset tools and what they make are built natively); the libraries it needs
# are built once and cached (scripts/build-web-libs).
web: configure
	cmake --build $(BUILD) -j $(JOBS) --target resources sounds
	scripts/build-web $(BUILD) $(WEB_BUILD) $(WEB_OUT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_OUT)

# The browser build's server and tests. WEB_PORT: where web-serve listens.
WEB_PORT  ?= 8080

.PHONY: web-serve test-web

web-serve:
	scripts/web-serve --dir $(WEB_OUT) --port $(WEB_PORT)

test-web: web
	scripts/test-web $(WEB_OUT) $(BUILD)
