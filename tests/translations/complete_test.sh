#!/usr/bin/env bash
# Every text the sources put through translation has its Polish translation: lupdate over
# the sources into a copy of the .ts file finds nothing new, and lrelease reports nothing
# unfinished. A text added without its translation fails here, not in front of a user.
# Usage: complete_test.sh LUPDATE LRELEASE SOURCE_DIR TS_FILE
set -euo pipefail
lupdate=$1 lrelease=$2 sources=$3 ts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"

updated=$("$lupdate" -no-obsolete -locations none -I "$sources/gui" -I "$sources/core" \
  -tr-function-alias QT_TRANSLATE_NOOP+=MINDLARK_TEXT "$sources" -ts "$work/check.ts" 2>&1)
echo "$updated"
if ! grep -q '(0 new and' <<<"$updated"; then
  echo "FAIL: the sources hold texts that $(basename "$ts") lacks"
  exit 1
fi
if ! cmp -s "$ts" "$work/check.ts"; then
  echo "FAIL: $(basename "$ts") keeps texts the sources no longer have:"
  diff "$ts" "$work/check.ts" | head -20
  exit 1
fi
released=$("$lrelease" "$work/check.ts" -qm "$work/check.qm" 2>&1)
echo "$released"
# An empty translation is "untranslated" to lrelease, one with a text still marked "unfinished".
if ! grep -q ' 0 unfinished' <<<"$released" || grep -q 'untranslated' <<<"$released" ||
  grep -q 'type="unfinished"' "$work/check.ts"; then
  echo "FAIL: unfinished translations"
  grep -B2 'type="unfinished"' "$work/check.ts" | grep '<source>' | head -20
  exit 1
fi
