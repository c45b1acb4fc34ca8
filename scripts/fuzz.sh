#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS
# (default 30) over a copy of its seed corpus in fuzz/corpus/<target>/. Fails on the first
# target that crashes, leaks or breaks one of its checks; the input that did it is left in
# build-fuzz/findings/<target>/.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

targets=(fuzz_task_file fuzz_clipboard_text fuzz_names_dat fuzz_sms_dat fuzz_version_file
         fuzz_now_argument fuzz_dav_multistatus fuzz_ical_import)

bash scripts/install-deps.sh
# Line tables are all a finding's stack needs.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DMINDLARK_FUZZ=ON -DMINDLARK_BUILD_TESTS=OFF -DMINDLARK_BUILD_BENCH=OFF
cmake --build build-fuzz -j2 --target "${targets[@]}"

# Each target runs on one core, so as many run at once as there are cores: the same time for
# each, less time for the whole.
fuzz() {
  local target=$1
  local work="build-fuzz/corpus/$target" findings="build-fuzz/findings/$target"
  rm -rf "$work" "$findings" "$findings.status"
  mkdir -p "$work" "$findings"
  cp -R "fuzz/corpus/$target/." "$work/"
  local status=0
  (cd "$findings" &&
    "../../fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "../../corpus/$target" >"../$target.log" 2>&1) || status=$?
  echo "$status" >"$findings.status"
}
at_once=$(nproc)
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= at_once)); do
    wait -n || true
  done
  fuzz "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  echo "== $target: ${seconds} s"
  # A target without a status ended without saying how: a failure too.
  if [[ "$(cat "build-fuzz/findings/$target.status" 2>/dev/null)" != 0 ]]; then
    tail -n 40 "build-fuzz/findings/$target.log" >&2
    failed+=("$target")
  else
    grep -E '^(stat::number_of_executed_units|Done)' "build-fuzz/findings/$target.log" || true
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran ${seconds} s each without a fault"
