#!/usr/bin/env bash
# Installs what is missing, builds Mindlark and runs the whole test suite: every test, the
# windows, D-Bus, Radicale, Wayland and process tests included, and nothing more. The further
# stages of CI (sanitizers, fuzzing, the package) are scripts of their own; .ci/run runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 --timeout 300
