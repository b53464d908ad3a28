# The front door. Each preset of CMakePresets.json builds into build/<preset>.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.h' '*.c' '*.cpp')

build = cmake --preset $(1) && cmake --build --preset $(1) --parallel $(JOBS)
check = $(call build,$(1)) && ctest --preset $(1) --parallel $(JOBS)

.PHONY: all demo test test-threads test-portable wine-steps test-install bench fuzz lint format check-format clean

all:
	@scripts/install-packages build
	$(call build,release)

demo: all
	@mkdir -p out
	build/release/bin/print_page --output out/page.prn --preview out/page.png

test:
	@scripts/install-packages build test
	$(call check,release)
	$(call check,sanitize)

# Whole jobs, and the parts that start threads, under ThreadSanitizer.
test-threads:
	@scripts/install-packages build
	$(call check,threads)

test-portable: all
	@scripts/install-packages test portable wine
	$(call check,x86)
	$(call build,windows)
	@for preset in release x86 windows; do scripts/check-exports $$preset || exit; done
	build/release/bin/job_digests > build/release/digests.txt
	qemu-i386 build/x86/bin/job_digests | diff build/release/digests.txt -
	build/release/bin/conversion_digests > build/release/conversion_digests.txt
	qemu-i386 build/x86/bin/conversion_digests | diff build/release/conversion_digests.txt -
	@trap 'scripts/run-windows --stop' EXIT INT TERM; $(MAKE) --no-print-directory wine-steps

# The Windows programs of test-portable, under Wine in build/wine. test-portable stops the Wine server after them, also
# when one fails, so that nothing is left running.
wine-steps:
	scripts/check-install windows
	scripts/check-example
	ctest --preset windows --parallel $(JOBS)
	scripts/run-windows build/windows/bin/job_digests.exe | diff --strip-trailing-cr build/release/digests.txt -
	scripts/run-windows build/windows/bin/conversion_digests.exe | diff --strip-trailing-cr build/release/conversion_digests.txt -

test-install: all
	scripts/check-install

bench: all
	@for program in build/release/bin/*_bench; do $$program || exit; done

# For example: make fuzz FUZZ_SECONDS=60 FUZZ_TARGETS="ini container"
fuzz:
	@scripts/install-packages build fuzz
	$(call build,fuzz)
	scripts/run-fuzzers $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

lint:
	@scripts/install-packages build lint
	cmake --preset release
	scripts/run-clang-tidy $(JOBS)

format:
	@scripts/install-packages format
	@clang-format -i $(SOURCES)

check-format:
	@scripts/install-packages format
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build out
