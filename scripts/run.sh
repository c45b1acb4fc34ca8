#!/usr/bin/env bash
# Installs what is missing, builds Mindlark and starts the tray program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
exec build/src/mindlark "$@"
