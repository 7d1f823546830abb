# Helpers for the check scripts of the hostile cases, sourced by them. The inputs of
# these cases are generated at test time and their outputs are too large to keep, so
# each check script compares the parts that matter with values worked out by hand.
set -u
failures=0

# expect DESCRIPTION EXPECTED ACTUAL
expect() {
    if [[ $2 != "$3" ]]; then
        echo "$1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}

# The number of lines of FILE that are exactly TEXT.
count_lines() {
    grep -c -x -F -e "$2" "$1"
}

# The number of lines of FILE that match the extended regular expression.
count_matching() {
    grep -c -E -e "$2" "$1"
}

# The error numbers listed after numbered source line N of LISTING, in listing order
# (blank-separated; empty when none). Only for listings whose lines are short.
errors_after() {
    awk -v n="$2" '
        /^ *[0-9]+\t/ { current = $1 + 0; next }
        /^ \*\*\* error / && current == n { list = list (list == "" ? "" : " ") $3 }
        END { print list }' "$1"
}

# The number of the last numbered source line of LISTING.
last_numbered_line() {
    awk '/^ *[0-9]+\t/ { last = $1 } END { print last + 0 }' "$1"
}

# The number of the last source line listed before the local symbol table of the
# first function.
line_before_local_table() {
    awk '/^ *[0-9]+\t/ { last = $1 } /^\*\*\* local symbol table \*\*\*$/ { print last + 0; exit }' "$1"
}

# The last line of the console text: the summary of the last file with its release.
console_summary() {
    tail -n 1 console.actual
}

finish() {
    exit $((failures > 0))
}
