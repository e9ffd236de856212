# The front door: `make run` speaks a sentence, `make test` checks everything.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
# Benchmarks build Release in a tree of their own, so the tests keep their build type.
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local
# CMake's own makefiles run under this one: keep their directory changes out of the output.
MAKEFLAGS  += --no-print-directory

.PHONY: all deps build run test test-normal test-sanitize install package check-package-install bench bench-speech bench-report fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: a first run need not wait for the tests and benchmarks.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target mowa
	@$(BUILD)/mowa

test: deps build test-normal test-sanitize

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOWA_SANITIZE=ON -DMOWA_WERROR=ON -DMOWA_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# The program, its manual page and the Speech Dispatcher module under PREFIX (DESTDIR is honoured).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, as $(BUILD)/mowa_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# Installs the package machine-wide, runs it and removes it: only for a machine that may be
# changed (make test looks at the package without installing it).
check-package-install: build
	scripts/check-package-install $(BUILD)

# The front end's and the pipeline's benchmarks, then the output module at its output: first
# audio, STOP, the rates, and a soak of mixed messages with the engine killed and stopped.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target mowa_bench sd_mowa mowa_module_bench
	$(BENCH_BUILD)/mowa_bench
	$(BENCH_BUILD)/mowa_module_bench $(BENCH_BUILD)/sd_mowa 50

# Whole-process timing against the bare engine and eSpeak NG (hyperfine), then the output
# module at its own output; prints the tables.
bench-speech: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target mowa mowa_prose sd_mowa mowa_module_bench
	scripts/bench-speech $(BENCH_BUILD)

# mowa against the bare engine, eSpeak NG and RHVoice on the same texts: the README's table of
# speed, with the machine and the date.
bench-report: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target mowa mowa_prose
	scripts/bench-report $(BENCH_BUILD)

# Each fuzzer runs FUZZ_SECONDS on its scratch corpus (the committed seeds plus what earlier runs
# found); a crash, leak, timeout or sanitizer report fails the target and leaves the input in
# $(FUZZ_BUILD) as crash-*, leak-* or timeout-*. The sentence fuzzer changes directory as it
# starts, so every path a fuzzer gets is absolute.
FUZZ_OUT   = $(abspath $(FUZZ_BUILD))
FUZZ_FLAGS = -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1
define run_fuzzer
	rm -rf $(FUZZ_OUT)/tmp
	mkdir -p $(FUZZ_OUT)/corpus-$(1) $(FUZZ_OUT)/tmp
	cp tests/fuzz/seeds/$(1)/* $(FUZZ_OUT)/corpus-$(1)/
	TMPDIR=$(FUZZ_OUT)/tmp $(FUZZ_OUT)/tests/fuzz/$(1)_fuzz $(FUZZ_FLAGS) $(2) \
		-artifact_prefix=$(FUZZ_OUT)/ $(FUZZ_OUT)/corpus-$(1)
endef

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMOWA_FUZZ=ON -DMOWA_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target sentence_fuzz archive_fuzz line_fuzz text_fuzz module_fuzz lexicon_fuzz
	$(call run_fuzzer,sentence,-max_len=3999)
	$(call run_fuzzer,archive,-max_len=4096)
	$(call run_fuzzer,line,-max_len=40000)
	$(call run_fuzzer,text,-max_len=40000)
	$(call run_fuzzer,module,-max_len=40000)
	$(call run_fuzzer,lexicon,-max_len=65536)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
