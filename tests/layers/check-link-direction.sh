#!/usr/bin/env bash
# check-link-direction.sh NM LIB... : the static libraries, lowest first, link in one direction: no
# library leaves undefined a symbol that only a library above it defines. Prints each such
# symbol (demangled) with the two libraries, and fails.
set -euo pipefail
nm_tool=$1
shift
libs=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in "${!libs[@]}"; do
    [[ -f ${libs[i]} ]] || { echo "missing library ${libs[i]}: build it first"; exit 1; }
    # Everything the library defines, and its strong definitions (weak ones are inline copies).
    "$nm_tool" -g --defined-only "${libs[i]}" | awk 'NF >= 3 { print $3 }' | sort -u >"$work/defined.$i"
    "$nm_tool" -g --defined-only "${libs[i]}" | awk 'NF >= 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/strong.$i"
    "$nm_tool" -g -u "${libs[i]}" | awk '$1 == "U" { print $2 }' | sort -u | comm -23 - "$work/defined.$i" >"$work/needs.$i"
done

status=0
for i in "${!libs[@]}"; do
    for ((j = i + 1; j < ${#libs[@]}; ++j)); do
        comm -12 "$work/needs.$i" "$work/strong.$j" >"$work/up" || true
        if [[ -s $work/up ]]; then
            status=1
            echo "$(basename "${libs[i]}") needs $(wc -l <"$work/up") symbol(s) of the higher $(basename "${libs[j]}"):"
            c++filt <"$work/up" | sed 's/^/    /'
        fi
    done
done
[[ $status == 0 ]] && echo "${#libs[@]} libraries link in one direction"
exit $status
