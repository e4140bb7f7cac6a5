#!/usr/bin/env bash
# Finds two different classes that share one name. The linker keeps one copy of a class's inline
# members (constructors, destructors, assignments) and drops the others, so two classes both
# called engine::Image silently run each other's members. Every object file that uses a class
# emits those members, and the debug information says which header declared the class: one name
# declared in two headers is a clash. Reads the symbol tables of a Debug build's libraries.
# Usage: scripts/check-odr.sh [build folder, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
mapfile -d '' libs < <(find "$build" -name '*.a' -print0)
if [ "${#libs[@]}" -eq 0 ]; then
  echo "check-odr: no static libraries under $build (build it first)" >&2
  exit 2
fi
# nm -l -A prints "lib.a:member.o:address type name<TAB>file:line".
clashes=$(nm -l -A --defined-only "${libs[@]}" 2>/dev/null |
  awk -F'\t' '{
         split($1, f, " "); type = f[2]; sym = f[3]
         if (type !~ /^[WV]$/ || sym !~ /^_ZN(6engine|4Vorn|2KQ)/ || sym !~ /(C[12]|D[012]|aS)E/ || $2 == "") next
         file = $2; sub(/:[0-9]+.*$/, "", file)
         while (sub(/[^\/]+\/\.\.\//, "", file)) {}
         # Functions of an object file all start at address 0, so a member defined in a .cpp can be
         # given another function'"'"'s line; headers are where classes are declared.
         if (file !~ /\.h$/) next
         if (!((sym, file) in seen)) { seen[sym, file] = 1; files[sym] = files[sym] (files[sym] == "" ? "" : "\t") file }
       }
       END { for (s in files) if (index(files[s], "\t")) print s "\t" files[s] }' | sort)
if [ -n "$clashes" ]; then
  echo "check-odr: one name declared by two headers (rename one of the classes):"
  printf '%s\n' "$clashes" | while IFS=$'\t' read -r sym rest; do
    rest=${rest//"$PWD/"/}
    printf '  %s: %s\n' "$(echo "$sym" | c++filt)" "${rest//$'\t'/ and }"
  done | sort -u
  exit 1
fi
echo "check-odr: no class name declared twice"
