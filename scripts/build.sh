#!/usr/bin/env bash
# Installs what is missing and builds Mindlark into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Nothing reads debug information from this build (the sanitizer build has its own line
# tables), and leaving it out takes a good part off every compile and link.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
cmake --build build -j2
