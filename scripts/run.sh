#!/usr/bin/env bash
# Installs what is missing, builds Mindlark and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
# The tray program is not part of this build yet: show the demo tasks on the command line.
exec build/src/mindlark list --data-dir tests/data/cli "$@"
