#!/usr/bin/env bash
# The layers of lib/, checked by its includes. lib/ never includes Qt, app/ or
# cli/. Its folders come in this order, and a file includes only headers of
# its own folder and of folders before it:
#
#   core  shell  tiles  browser  editor  palette  navigation
#
# Two exceptions, both of the one workspace record that every part reads:
# - the value headers the record is made of (tiles/ModeRecord.h,
#   browser/Surface.h, editor/EditorSlot.h) may be included anywhere;
# - core/Workspace.cpp (the start-up defaults of every part) and
#   core/RomFile.cpp (opening a file, which asks the user and keeps the recent
#   list) run sequences that reach every folder.
set -euo pipefail
cd "$(dirname "$0")/.."

order=(core shell tiles browser editor palette navigation)
rank() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo 99
}

record_headers=" tiles/ModeRecord.h browser/Surface.h editor/EditorSlot.h "
sequences=" core/Workspace.cpp core/RomFile.cpp "

status=0
while IFS= read -r file; do
  relative=${file#lib/}
  folder=${relative%%/*}
  own=$(rank "$folder")
  while IFS= read -r line; do
    case "$line" in
      *'#include <Q'* | *'#include "app/'* | *'#include "cli/'*)
        echo "$file: lib/ must not include ${line#*#include }"
        status=1
        continue
        ;;
    esac
    header=$(sed -n 's/.*#include "lib\/\([^"]*\)".*/\1/p' <<<"$line")
    [ -n "$header" ] || continue
    target=${header%%/*}
    [ "$(rank "$target")" -le "$own" ] && continue
    [[ "$record_headers" == *" $header "* ]] && continue
    [[ "$sequences" == *" $relative "* ]] && continue
    echo "$file: $folder/ may not include lib/$header (a later layer)"
    status=1
  done < <(grep -E '^[[:space:]]*#include' "$file" || true)
done < <(git ls-files 'lib/*.cpp' 'lib/*.h')
exit $status
