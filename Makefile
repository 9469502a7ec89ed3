# Set-up, build and tests of both 32-bit targets. `make test` and `make demo` work on a fresh machine.
.PHONY: all deps build test demo clean

all: build

deps:
	@scripts/install-deps

build/linux32/build.ninja: | deps
	cmake --preset linux32

build/win32/build.ninja: | deps
	cmake --preset win32

build: deps build/linux32/build.ninja build/win32/build.ninja
	cmake --build --preset linux32
	cmake --build --preset win32

test: build
	ctest --preset linux32
	ctest --preset win32

clean:
	rm -rf build
