# Set-up, builds and tests of the project. `make test` and `make demo` work on a fresh machine:
# both first install what is missing (scripts/install-deps).
.PHONY: all deps build products test check mutate coverage format format-check fresh-check status review review-screenshot window-screenshot demo fuzz-build fuzz bench bench-tools dll-size dist dist-check clean

all: build

deps:
	@scripts/install-deps

# The two products. The Linux build comes first: the Windows build packs its resources with the
# Linux lctool.
products: deps
	cmake --preset linux32 -DLCLIB_REQUIRE_ALL=ON >/dev/null
	cmake --build --preset linux32
	cmake --preset win32 >/dev/null
	cmake --build --preset win32

build: products
	cmake --preset linux32-sanitize >/dev/null
	cmake --build --preset linux32-sanitize
	cmake --preset linux64-tsan >/dev/null
	cmake --build --preset linux64-tsan

test: build fuzz-build
	@scripts/format-check
	ctest --preset linux32
	ctest --preset win32
	ctest --preset linux32-sanitize
	ctest --preset linux64-tsan
	LCLIB_FUZZ_SECONDS=5 ctest --preset fuzz

# The developer's loop: the i386 Linux build and its tests only, in seconds rather than minutes.
# `make test` remains the gate before a commit: it adds Wine, the sanitizers and the fuzzers.
# It installs and needs only what that build and its tests need: without Google Benchmark or
# valgrind it leaves out the benchmarks and the memcheck, and says so.
check:
	@scripts/install-deps check
	@scripts/format-check
	cmake --preset linux32 -DLCLIB_REQUIRE_ALL=OFF >/dev/null
	cmake --build --preset linux32
	ctest --preset linux32

# Each guarding condition of the library's readers of outside bytes, of lctool's file writer,
# importers and library reader, and of the kit's picker and library check removed or weakened in
# turn, and the lock-free path's orderings weakened: a test must fail for every one
# (scripts/mutate). Copies of the tree build and test the mutants side by side, half the
# processors' worth (JOBS=n for another count): about 25 minutes on 15 processors, 7 copies,
# most of it lctool's tests and the first build of each copy. FILTER=text runs only the mutants
# whose description holds the text, such as FILTER=tools/ or FILTER=include/lclib_verify.c.
mutate: deps
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 --target lctool
	scripts/mutate $(if $(JOBS),--jobs $(JOBS)) "$(FILTER)"

# The Linux tests, threaded ones included, in a build with gcov counters, then line and branch
# coverage per module, and an HTML report of every file in build/coverage/index.html. For finding
# untested paths, not a gate on the figures; a failing test fails it, as the figures would lie.
coverage:
	@scripts/install-deps coverage
	cmake --preset linux32-coverage -DLCLIB_REQUIRE_ALL=OFF >/dev/null
	cmake --build --preset linux32-coverage
	find build/linux32-coverage -name '*.gcda' -delete
	ctest --preset linux32-coverage --quiet
	scripts/coverage-report build/linux32-coverage

# How far each language folder is translated against the English source texts of resources/0409.
status:
	@scripts/install-deps check
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 --target lctool >/dev/null
	build/linux32/bin/lctool status resources

# A review page per language folder for reviewers, build/review/<code>.html (and <code>-1.html and
# on for a language of more than 2,000 strings), and index.html with each language's figures. The
# pages are written even when a language has errors.
review: deps
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 --target lctool >/dev/null
	build/linux32/bin/lctool review resources --all -o build/review

# The README's picture of the 0404 page.
review-screenshot: review
	scripts/chromium-headless --window-size=1200,900 --screenshot=$(CURDIR)/docs/review-0404.png \
	  "file://$(CURDIR)/build/review/0404.html#text=styles%20dialog"

# The picture of the window sample in README-hosts.md, as its test under Xvfb and Wine takes it.
window-screenshot: deps
	cmake --preset linux32 >/dev/null && cmake --build --preset linux32 --target lctool
	cmake --preset win32 >/dev/null && cmake --build --preset win32
	ctest --preset win32 --tests-regex '^WindowSampleTest$$'
	cp build/win32/window-0404.png docs/window-0404.png

# Applies .clang-format to every C and C++ source of the tree, with the clang-format that
# format-check judges by; `make check` and `make test` fail on a file that differs.
format:
	@scripts/install-deps check
	git ls-files -z '*.cpp' '*.h' '*.c' '*.hpp' | xargs -0 /usr/bin/clang-format -i

format-check:
	@scripts/install-deps check
	@scripts/format-check

# libFuzzer targets (clang, i386, both sanitizers) over every reader of outside bytes and the
# exports; `make test` runs each for 5 seconds, `make fuzz` for FUZZ_SECONDS (eight at a time).
# Five seconds replays the seeds, the large ones too (nesting tens of thousands deep, resource
# tables of 65,535 shared entries), and catches what a change broke on their paths; a minute a
# target is the run after changing a reader. The resource-table fuzzers reach all the edges they
# find in 20 minutes after about 12 (lctool verify's reader: 921 of 944 after 5), and the
# importers, whose inputs reach a megabyte, run 2 (PO) to 20 (XLIFF) inputs a second:
# FUZZ_SECONDS=1800 before a release.
FUZZ_SECONDS ?= 60
fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

fuzz: fuzz-build
	LCLIB_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz

# The benchmarks: the Linux build's library next to GNU gettext's, Qt's and ICU's lookups, written
# into bench/README.md and bench/cost-vs-size.svg; then the Windows DLL under Wine next to Win32
# string tables, with the loader counted (about 6 minutes, 3 processes), into bench/README.md and
# bench/string-table-vs-size.svg.
BENCH_RESULTS := build/linux32/bench/LocaleLookupVsGettextBench.json
bench:
	@scripts/install-deps bench
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 --target LocaleAxisSingleLoadBench LibraryLockBench LocaleLookupVsGettextBench LocaleLookupVsGettextBenchData
	build/linux32/bin/LocaleAxisSingleLoadBench
	build/linux32/bin/LibraryLockBench
	build/linux32/bin/LocaleLookupVsGettextBench --benchmark_out=$(BENCH_RESULTS) --benchmark_out_format=json
	python3 bench/BenchReport.py $(BENCH_RESULTS) bench/README.md bench/cost-vs-size.svg "make bench"
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 --target LocaleLookupVsStringTableBenchData
	python3 bench/StringTableBench.py build/win32 bench/README.md bench/string-table-vs-size.svg "make bench"

# Each lctool command on generated references of BENCH_TOOLS_SIZES strings beside the gettext or
# translate-toolkit command that a team would otherwise run for the same job: wall time and peak
# memory into bench/README.md and bench/ToolsBench*.svg, the raw figures into build/bench-tools/.
# A command past BENCH_TOOLS_LIMIT seconds or BENCH_TOOLS_MEMORY MiB is stopped and recorded so.
# The default sizes take about 25 minutes today, 20 of them two runs stopped at the limit; 300000
# adds about half an hour (BENCH_TOOLS_SIZES="10000 100000 300000").
BENCH_TOOLS_SIZES ?= 10000 100000
BENCH_TOOLS_LIMIT ?= 600
BENCH_TOOLS_MEMORY ?= 4096
bench-tools:
	@scripts/install-deps bench
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 --target lctool lc0409
	/usr/bin/python3 bench/ToolsBench.py --lctool build/linux32/bin/lctool --library build/linux32/bin/lc0409.so \
	  --sizes "$(BENCH_TOOLS_SIZES)" --limit $(BENCH_TOOLS_LIMIT) --memory $(BENCH_TOOLS_MEMORY) --output build/bench-tools
	/usr/bin/python3 bench/ToolsBenchReport.py build/bench-tools/results.json bench/README.md bench "make bench-tools"

# The size of each section of every language's DLL, into bench/DllSize.md. Debian's interpreter:
# the PE reader is its package.
dll-size: products
	/usr/bin/python3 bench/DllSizeReport.py --write bench/DllSize.md $$(ls build/win32/bin/lc*.dll | grep -E '/lc[0-9A-Fa-f]{4}\.dll$$')

# A host loads each library through the operating system's loader and shows what it serves:
# the Windows lc0404.dll under Wine, then the Linux build's library.
DEMO_QUERIES := --id 331 --id 429 --text-point "MAIN WINDOW - FILE MENU - SAVE AS" --text-point "about - ok button"
demo: products
	build/win32/wine-run build/win32/bin/lctool.exe query build/win32/bin/lc0404.dll $(DEMO_QUERIES)
	build/linux32/bin/lctool query build/linux32/bin/lc0404.so $(DEMO_QUERIES)

# The host kit, in dist/: one zip with every language's DLL, the headers, units, catalogues and
# samples, the README's section for host developers, LICENSE, NOTICES and SHA256SUMS; a developer
# zip with lc0501.dll; SHA256SUMS beside them. dist-check builds it twice from two fresh clones of the
# current commit in different folders and compares every byte (minutes; not part of `make test`).
dist: products
	python3 scripts/dist

dist-check: deps
	scripts/dist-check

# The README's two commands on clean Debian systems of this machine's release (mmdebstrap, chroot
# as root): bare, and with a compiler but no multilib. About 1 GB of downloads a variant; run it
# whenever install-deps, a package list or the build's requirements change. Not part of make test.
fresh-check:
	scripts/fresh-check

clean:
	rm -rf build dist
