# Spinville — one command to play, one to test.
#   make play    set up, build and start the game in a window
#   make test    set up, build and run the whole test suite (normal and sanitizer builds)
#   make build   build only (build/bin/spinville, build/bin/spinville-sim, tests, benchmarks)
#   make web     build the browser version into build-web/ (make play-web serves it)
#   make install [PREFIX=/usr/local] [DESTDIR=...]   install the game; make uninstall removes it
#   make package build/spinville_<version>_<arch>.deb
#   make setup   install what every target needs (setup-play, setup-web, setup-package,
#                setup-test and setup-fuzz: what one target needs; each target runs its own)

BUILD_DIR     ?= build
ASAN_DIR      ?= build-asan
WEB_DIR       ?= build-web
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE    ?= RelWithDebInfo
# WERROR=ON makes every compiler warning an error (.ci/run sets it).
WERROR        ?= OFF

# The Debian packages, one set per target; each set-up target installs its own sets and no more.
# The window game: the compiler, the build tools, the libraries it links (and the test and
# benchmark libraries, since make build builds those too), the GL driver and the UI's font.
PLAY_PACKAGES = cmake make g++ pkg-config ninja-build \
                nlohmann-json3-dev liblmdb-dev libicu-dev libsqlite3-dev \
                libgtest-dev libgmock-dev libbenchmark-dev \
                libsdl2-dev libsdl2-mixer-dev libimgui-dev libgles-dev libegl-dev libglm-dev \
                libstb-dev libgl1-mesa-dri fonts-dejavu-core
# The browser build: emscripten, the ICU tools that trim ICU's data, fonttools to cut the font
# down to the UI's characters, dpkg-dev for apt-get source, node.js for emscripten, python3 for
# the service worker and make play-web's server, vorbis-tools to pack the page's sounds as Ogg
# Vorbis.
WEB_PACKAGES = emscripten icu-devtools fonttools dpkg-dev nodejs python3 vorbis-tools
# make package: the Debian package's tools and its checks.
PACKAGE_PACKAGES = dpkg-dev lintian desktop-file-utils appstream
# The suite on top of those: the format check's clang-format, the scene checks' python3, the
# window tests' X server, the browser that the page's tests drive and npm for their driver, and
# the file systems of the crash-image test of the save (ext4 in a loop image, snapshots by
# reflink on XFS).
TEST_PACKAGES = clang-format python3 xvfb xdotool xauth chromium npm e2fsprogs xfsprogs
# make fuzz: clang's libFuzzer and its sanitizer runtimes.
FUZZ_PACKAGES = clang libclang-rt-14-dev
# Debian's node finds Debian's node modules (emscripten needs acorn) only when told where.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: setup setup-play setup-web setup-package setup-test setup-fuzz build build-asan play \
        test test-fast test-asan bench clean format format-check soak fuzz install uninstall \
        package web play-web

# Each set-up names what it installs in one line before it starts; not as root it prints the
# apt-get line for its own set and stops. The browser build also needs the Debian source packages
# of its libraries, and the page's tests their node modules.
setup-play:
	@bash scripts/setup.sh $@ $(PLAY_PACKAGES)

setup-web:
	@bash scripts/setup.sh $@ $(PLAY_PACKAGES) $(WEB_PACKAGES)
	@bash scripts/web/fetch-sources.sh

setup-package:
	@bash scripts/setup.sh $@ $(PLAY_PACKAGES) $(PACKAGE_PACKAGES)

setup-test:
	@bash scripts/setup.sh $@ $(PLAY_PACKAGES) $(WEB_PACKAGES) $(PACKAGE_PACKAGES) $(TEST_PACKAGES)
	@bash scripts/web/fetch-sources.sh
	@bash scripts/web/npm-setup.sh

setup-fuzz:
	@bash scripts/setup.sh $@ $(PLAY_PACKAGES) $(FUZZ_PACKAGES)

# Everything every target needs.
setup:
	@bash scripts/setup.sh $@ $(PLAY_PACKAGES) $(WEB_PACKAGES) $(PACKAGE_PACKAGES) \
	  $(TEST_PACKAGES) $(FUZZ_PACKAGES)
	@bash scripts/web/fetch-sources.sh
	@bash scripts/web/npm-setup.sh

# SPINVILLE_WEB_DIR: when set (by test-fast), the suite also runs the node programs built there.
build: setup-play
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DSPINVILLE_WERROR=$(WERROR) -DSPINVILLE_WEB_DIR=$(WEB_TESTS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) $(BUILD_TARGETS)

build-asan: setup-play
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSPINVILLE_SANITIZE=ON \
	  -DSPINVILLE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)

# make play builds the window game alone (make build builds the tests and benchmarks too).
play: BUILD_TARGETS = --target spinville
play: build
	@$(BUILD_DIR)/bin/spinville $(ARGS)

# The normal suite, with the browser build's node programs and page (label web).
test-fast: WEB_TESTS = $(abspath $(WEB_DIR))
test-fast: setup-test web build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'no-sanitizer|web'

test: setup-test format-check
	@$(MAKE) --no-print-directory test-fast
	@$(MAKE) --no-print-directory test-asan

# The GNUInstallDirs layout under PREFIX (bin/, share/spinville/, share/applications/, ...);
# the files installed are listed in $(BUILD_DIR)/install_manifest.txt, which uninstall reads.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall:
	@test -f $(BUILD_DIR)/install_manifest.txt || { echo "uninstall: nothing was installed from $(BUILD_DIR)"; exit 1; }
	@tr '\n' '\0' < $(BUILD_DIR)/install_manifest.txt | xargs -0 rm -fv
	@# The game's own data folders go too, once empty; the shared ones (bin/, share/man/) stay.
	@while IFS= read -r f; do d=$$(dirname "$$f"); echo "$$d"; echo "$${d%/spinville/*}/spinville"; \
	  done < $(BUILD_DIR)/install_manifest.txt | grep '/spinville\(/\|$$\)' | sort -ur | \
	  while IFS= read -r d; do rmdir "$$d" 2>/dev/null || true; done
	@rm -f $(BUILD_DIR)/install_manifest.txt

# The Debian package, built in $(BUILD_DIR)/package/ in Debian's layout for games.
package: setup-package
	@JOBS=$(JOBS) bash scripts/package-deb.sh $(BUILD_DIR)

bench: build
	@$(BUILD_DIR)/bin/bench-store
	@if [ -x $(BUILD_DIR)/bin/bench-frame ]; then $(BUILD_DIR)/bin/bench-frame; fi

# The soak bot for HOURS simulated hours per seed, four seeds (the suite plays 0.75 h each).
HOURS ?= 25
soak: build
	@SPINVILLE_SOAK_HOURS=$(HOURS) $(BUILD_DIR)/bin/test-soak --gtest_filter='Seeds/Soak.*'

# The fuzzers (clang's libFuzzer with the sanitizers) built in FUZZ_DIR and run SECONDS seconds
# each from the seed corpus in fuzz/corpus with the words in fuzz/*.dict; new inputs go to
# FUZZ_DIR/corpus, crashes and hangs to FUZZ_DIR/findings.
FUZZ_DIR ?= build-fuzz
SECONDS  ?= 60
fuzz: setup-fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSPINVILLE_FUZZ=ON -DSPINVILLE_DESKTOP=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz-scene fuzz-script fuzz-save
	@for target in scene:131072 script:8192 save:65536; do \
	  name=$${target%%:*}; mkdir -p $(FUZZ_DIR)/corpus/$$name $(FUZZ_DIR)/findings/$$name; \
	  echo "fuzz-$$name: $(SECONDS) s"; \
	  $(FUZZ_DIR)/bin/fuzz-$$name -max_total_time=$(SECONDS) -timeout=25 -max_len=$${target##*:} \
	    -dict=fuzz/$$name.dict -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/findings/$$name/ \
	    $(FUZZ_DIR)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

# The browser build: the libraries come from a cache outside the checkout (built once by
# scripts/web/build-deps.sh), so a second run only rebuilds the game.
web: setup-web
	@deps=$$(JOBS=$(JOBS) bash scripts/web/build-deps.sh | tail -n 1) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DSPINVILLE_WEB_DEPS="$$deps" -DSPINVILLE_WERROR=$(WERROR) >/dev/null && \
	  $(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

# Serves the browser build. HOST=0.0.0.0 (or the machine's address) reaches it from a phone on
# the same network.
HOST ?= 127.0.0.1
PORT ?= 8080
play-web: web
	@echo "Spinville in a browser: http://$(HOST):$(PORT)/  (Ctrl+C stops)"
	@cd $(WEB_DIR) && exec python3 -m http.server $(PORT) --bind $(HOST)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Every C++ file as the repository's .clang-format writes it (make format mends them).
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WEB_DIR)
