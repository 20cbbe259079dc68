# The front door. Works with GNU and BSD make; CMake and Ninja do the building.

CMAKE_FLAGS =
FUZZ_SECONDS = 30
# "no" builds the benchmarks without running them.
BENCH_RUN = yes
PREFIX = /usr/local
DESTDIR =
TIDY = changed
TIDY_JOBS = `getconf _NPROCESSORS_ONLN`
CONFIGURE = cmake -S . -G Ninja --log-level=WARNING

all:
	@scripts/install-deps build
	$(CONFIGURE) -B build $(CMAKE_FLAGS)
	cmake --build build

# Builds only what it runs, makes a sample station in build/demo and takes it through the upgrade, Mgr and File.
demo:
	@scripts/install-deps build
	$(CONFIGURE) -B build $(CMAKE_FLAGS)
	cmake --build build --target programs
	@examples/demo build

# The programs to PREFIX/bin, the sample templates to PREFIX/share/gorvan/templates, the manual pages to
# PREFIX/share/man/man1; all below DESTDIR when that is given.
install:
	@scripts/install-deps build
	$(CONFIGURE) -B build $(CMAKE_FLAGS)
	cmake --build build --target gvnupdate gorvan gsetup
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

test: all
	ctest --test-dir build --output-on-failure --parallel `getconf _NPROCESSORS_ONLN`

# The tests again, built as on FreeBSD (Clang, libc++) and under the address and undefined-behaviour sanitizers.
sanitize:
	@scripts/install-deps build clang
	$(CONFIGURE) -B build-sanitize -C cmake/clang.cmake -DGORVAN_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-sanitize
	ctest --test-dir build-sanitize --output-on-failure --parallel `getconf _NPROCESSORS_ONLN`

# The tests again, unoptimised and linked with GCC's check that each name has one definition in the whole program.
odr:
	@scripts/install-deps build
	$(CONFIGURE) -B build-odr -C cmake/odr.cmake $(CMAKE_FLAGS)
	cmake --build build-odr
	ctest --test-dir build-odr --output-on-failure --parallel `getconf _NPROCESSORS_ONLN`

bench:
	@scripts/install-deps build bench
	$(CONFIGURE) -B build-bench -DGORVAN_BENCH=ON -DGORVAN_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench
	@[ "$(BENCH_RUN)" = no ] || for program in build-bench/bench/*_bench; do $$program || exit; done

# FUZZ_SECONDS=0 only replays the seeds.
fuzz:
	@scripts/install-deps build fuzz
	$(CONFIGURE) -B build-fuzz -C cmake/fuzz.cmake -DGORVAN_FUZZ=ON -DGORVAN_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz
	scripts/run-fuzzers build-fuzz/fuzz $(FUZZ_SECONDS)

format:
	@scripts/install-deps lint
	scripts/format -i

lint:
	@scripts/install-deps lint
	scripts/format --dry-run --Werror
	scripts/check-layers
	scripts/check-map

# clang-tidy over the sources that differ from main or the commit before; TIDY=all takes the whole tree.
tidy:
	@scripts/install-deps build lint
	$(CONFIGURE) -B build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_FLAGS)
	scripts/tidy build $(TIDY) $(TIDY_JOBS)

clean:
	rm -rf build build-sanitize build-odr build-bench build-fuzz

.PHONY: all demo install test sanitize odr bench fuzz format lint tidy clean
