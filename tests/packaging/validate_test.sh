#!/usr/bin/env bash
# Runs one validator on one file and fails on any complaint it prints, not only on its exit
# code: a desktop entry or a manual page with a warning is a fault here.
#
#   validate_test.sh desktop|metainfo|manpage FILE
set -uo pipefail

kind=$1
file=$2
need() {
    command -v "$1" >/dev/null || {
        echo "FAIL: $1 is missing (package $2; scripts/install-deps.sh installs it)" >&2
        exit 1
    }
}

case $kind in
    desktop)
        need desktop-file-validate desktop-file-utils
        output=$(desktop-file-validate "$file" 2>&1)
        status=$?
        ;;
    metainfo)
        need appstreamcli appstream
        output=$(appstreamcli validate --no-net --no-color "$file" 2>&1)
        status=$?
        # Only the id's top-level domain is unknown to the validator (an information).
        output=$(grep -E '^[EWP]:' <<<"$output")
        ;;
    manpage)
        need man man-db
        output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
        status=$?
        ;;
    *)
        echo "usage: validate_test.sh desktop|metainfo|manpage FILE" >&2
        exit 2
        ;;
esac

if ((status != 0)) || [[ -n $output ]]; then
    echo "FAIL: $file ($kind, exit code $status):" >&2
    echo "$output" >&2
    exit 1
fi
echo "$kind: $file is valid"
