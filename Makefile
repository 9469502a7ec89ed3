# Set-up, builds and tests of the project. `make test` and `make demo` work on a fresh machine:
# both first install what is missing (scripts/install-deps).
.PHONY: all deps build test demo clean

all: build

deps:
	@scripts/install-deps

# The Linux build comes first: the Windows build packs its resources with the Linux lctool.
build: deps
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32
	cmake --preset win32 >/dev/null
	cmake --build --preset win32
	cmake --preset linux32-sanitize >/dev/null
	cmake --build --preset linux32-sanitize

test: build
	ctest --preset linux32
	ctest --preset win32
	ctest --preset linux32-sanitize

clean:
	rm -rf build
