#!/usr/bin/env bash
# Installs what is missing, builds the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Line tables are all a sanitizer's report needs, and -O1 keeps its stacks whole: together they
# take over a third off this build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINDLARK_SANITIZE=ON \
  -DMINDLARK_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build build-asan -j2
# Leaks inside the system's libraries (fontconfig, D-Bus, GStreamer) are not ours to fix;
# everything else fails the run.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j2 --timeout 600
