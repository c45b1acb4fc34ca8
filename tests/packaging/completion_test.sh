#!/usr/bin/env bash
# The bash completion, sourced in bash and asked as bash asks it, against the subcommands and
# options that the built program's --help names; and the manual page names them all too.
#
#   completion_test.sh MINDLARK COMPLETION MANPAGE
set -uo pipefail

program=$1
completion=$2
manpage=$3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: $completion does not load" >&2; exit 1; }
complete -p mindlark | grep -q -- '-F _mindlark' || fail "no completion registered for mindlark"

# Completes the command line given as words, the last one being the word under the cursor.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _mindlark mindlark "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]-}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [[ $got == "$want" ]] || fail "'$*': expected '$want', got '$got'"
}

# What the program itself says: its subcommands, and each one's options.
help=$("$program" --help) || fail "mindlark --help exits with $?"
mapfile -t commands < <(sed -n '/^Subcommands:/,/^$/p' <<<"$help" | awk 'NF && !/:$/ {print $1}')
((${#commands[@]} == 10)) || fail "expected the ten subcommands in --help, got: ${commands[*]}"
expect "$(printf '%s\n' "${commands[@]}" | sort | tr '\n' ' ' | sed 's/ $//')" mindlark ''
expect '--data-dir --help --version' mindlark -
expect 'postpone' mindlark po

for command in "${commands[@]}"; do
    usage=$("$program" "$command" --help) || fail "mindlark $command --help exits with $?"
    [[ $usage == "Usage: mindlark $command"* ]] || fail "mindlark $command --help: $usage"
    mapfile -t options < <(sed -n '/^Options:/,$p' <<<"$usage" | grep -o '^  --[a-z0-9-]*' | tr -d ' ')
    want=$(printf '%s\n' "${options[@]}" --help | sort | tr '\n' ' ' | sed 's/ $//')
    expect "$want" mindlark "$command" -
    # The manual page describes the subcommand and every option it takes.
    grep -Eq "^\.BI? \"?$command\b" "$manpage" ||
        fail "the manual page does not describe '$command'"
    for option in "${options[@]}"; do
        grep -q -- "${option//-/\\\\-}" "$manpage" || fail "the manual page lacks $option"
    done
done

# Values: folders for --data-dir, file names for the calendar file, nothing for a value the
# user makes up, and no options after "--".
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data" "$work/dance"
touch "$work/dates.ics" "$work/notes.txt"
cd "$work" || exit 1
expect 'dance data' mindlark list --data-dir da
expect 'dance data' mindlark add X --data-dir=da
expect 'dance data' mindlark sync --data-dir = da
expect 'dance data' mindlark --data-dir da
expect 'dance data dates.ics' mindlark export da
expect 'dance data dates.ics' mindlark import --data-dir data da
expect 'notes.txt' mindlark export no
expect '' mindlark add X --at ''
expect '' mindlark add X --repeat 1
expect '' mindlark sync --url h
expect '' mindlark list d
expect '' mindlark accept ''
expect '' mindlark add -- -
expect '' mindlark frobnicate ''
expect '--help' mindlark show -

if ((failures)); then
    echo "$failures completion check(s) failed" >&2
    exit 1
fi
echo "completion: all checks passed"
