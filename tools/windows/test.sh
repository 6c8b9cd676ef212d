#!/bin/sh
# The Windows tests under Wine (make windows-test, after make windows): GoogleTest
# cross-built from Debian's sources once, the Windows test program (unit tests, and sessions with
# falconte.exe through Windows pipes and typed to in a console, among them a book compared with
# the one the Linux program makes from the same games), then falconte.exe reading a Unix pipe (as
# a Linux program runs it under Wine), then the bench signature of both builds.
# Usage: sh tools/windows/test.sh <Linux release build> <Windows build> [jobs]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
linux=${1:-build}
windows=${2:-build-windows}
jobs=${3:-2}
start=$(date +%s)
sh tools/windows/need.sh wine wine64 googletest xvfb xauth

gtest="$root/$windows/googletest-install"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$windows/googletest" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
    cmake --build "$windows/googletest" -j "$jobs" >/dev/null
    cmake --install "$windows/googletest" >/dev/null
fi
cmake -S . -B "$windows" -DGTest_DIR="$gtest/lib/cmake/GTest" >/dev/null
cmake --build "$windows" -j "$jobs" --target falconteWindowsTests

# The Linux programs, for the reference book and the bench (their tests are make test's).
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$linux" -j "$jobs" --target falconte falconte-probe
sh book/rebuildStartBook.sh "$linux" "$windows/linux-Start.obk"
# From the test program's own folder: a bare program name is looked for there and in the current
# folder before the PATH, and no falconte.exe may be found there by mistake. Under Xvfb, so that
# the console the tests type into takes key presses; Wine's processes end before the X server.
status=0
(cd "$windows/tests/windows" &&
    FALCONTE_LINUX_BOOK="$root/$windows/linux-Start.obk" xvfb-run -a sh -c \
        'sh "$1/tools/windows/wine.sh" --console "$1/$2" ./falconteWindowsTests.exe --gtest_brief=1
         status=$?; WINEPREFIX="$1/$2/wine" wineserver -w; exit $status' - "$root" "$windows") ||
    status=$?
# falconte.exe with a Unix pipe as its standard input, as a Linux program starts it under Wine.
sh tools/windows/unixPipe.sh "$windows" || status=1
sh tools/windows/bench.sh "$linux" "$windows" || status=1
echo "windows-test took $(( $(date +%s) - start )) s"
exit $status
