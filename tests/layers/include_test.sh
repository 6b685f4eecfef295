#!/usr/bin/env bash
# Compiles one include at a time with a library's own include flags: "+HEADER" must compile, and
# "-HEADER" must fail because the header cannot be found, which is how the build keeps a library
# from reaching above its layer. HEADER is "folder/name.h" or <QtHeader>.
# Usage: include_test.sh COMPILER FLAGS... -- [+|-]HEADER...
set -uo pipefail
compiler=$1
shift
flags=()
while [[ $# -gt 0 && $1 != -- ]]; do
    flags+=("$1")
    shift
done
shift
failed=0
for item in "$@"; do
    header=${item:1}
    [[ $header == \<* ]] || header="\"$header\""
    output=$(printf '#include %s\n' "$header" |
        "$compiler" -std=c++20 -fPIC -fsyntax-only -x c++ "${flags[@]}" - 2>&1)
    status=$?
    case $item in
    +*)
        if [[ $status -ne 0 ]]; then
            echo "FAIL: $header should compile here:"
            echo "$output" | head -5
            failed=1
        fi
        ;;
    -*)
        if [[ $status -eq 0 ]]; then
            echo "FAIL: $header is reachable here"
            failed=1
        elif ! grep -q 'No such file\|file not found' <<<"$output"; then
            echo "FAIL: $header failed for another reason than not being found:"
            echo "$output" | head -5
            failed=1
        fi
        ;;
    esac
done
exit $failed
