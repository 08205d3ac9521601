#!/usr/bin/env bash
# The layers of lib/ and app/, checked by their includes.
#
# lib/ never includes Qt, app/ or cli/. Its folders come in this order, and a
# file includes only headers of its own folder and of folders before it:
#
#   core  shell  compress  tiles  browser  editor  palette  navigation
#
# Two kinds of exception, both of the one workspace record that every part
# reads, each named below one header to a line:
# - the value headers the record is made of may be included anywhere;
# - a file that runs a sequence reaching later folders names each header of
#   theirs it includes. An exception that no include uses any more fails the
#   check too, so that the list says what the code does.
#
# app/ is layered as core <- windows <- shell:
# - app/core includes nothing else of app/;
# - a window folder (browser, editor, navigation, palette) includes app/core and
#   its own folder, and reaches the other windows and the shell only through
#   app/shell/Shell.h;
# - app/shell and app/main.cpp may include everything.
set -euo pipefail
cd "$(dirname "$0")/.."

order=(core shell compress tiles browser editor palette navigation)

# Included anywhere in lib/: the value headers the workspace record is made of.
record_headers=(
  tiles/ModeRecord.h
  browser/Surface.h
  editor/EditorSlot.h
)

# "file header": the file may include that header of a later folder.
exceptions=(
  # the start-up defaults of every part
  "core/Workspace.cpp editor/EditorSlots.h"
  "core/Workspace.cpp palette/Palette.h"
  "core/Workspace.cpp tiles/ModeTable.h"
  # opening a file, which asks the user and keeps the recent list
  "core/RomFile.cpp shell/ProgramSettings.h"
  "core/RomFile.cpp shell/Prompter.h"
  "core/RomFile.cpp shell/SettingsStore.h"
  "core/RomFile.cpp tiles/ModeTable.h"
)

window_folders=(browser editor navigation palette)

status=0
fail() {
  echo "$1"
  status=1
}

rank() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo 99
}

# The quoted includes of a file, one path to a line.
includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

declare -A used=()
while IFS= read -r file; do
  relative=${file#lib/}
  folder=${relative%%/*}
  own=$(rank "$folder")
  [ "$own" -lt 99 ] || fail "$file: lib/$folder/ has no place in the layers of lib/"
  while IFS= read -r qt; do
    fail "$file: lib/ must not include <$qt>"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(Q[^>]*\)>.*/\1/p' "$file")
  while IFS= read -r header; do
    case "$header" in
      app/* | cli/*)
        fail "$file: lib/ must not include $header"
        continue
        ;;
      lib/*) ;;
      *) continue ;;
    esac
    header=${header#lib/}
    [ "$(rank "${header%%/*}")" -le "$own" ] && continue
    [[ " ${record_headers[*]} " == *" $header "* ]] && continue
    if [[ " ${exceptions[*]/ /:} " == *" $relative:$header "* ]]; then
      used["$relative $header"]=1
      continue
    fi
    fail "$file: $folder/ may not include lib/$header (a later layer)"
  done < <(includes "$file")
done < <(git ls-files 'lib/*.cpp' 'lib/*.h')

for exception in "${exceptions[@]}"; do
  [ -n "${used[$exception]:-}" ] ||
    fail "scripts/check-layers.sh: no include uses the exception \"$exception\": remove it"
done

while IFS= read -r file; do
  relative=${file#app/}
  folder=${relative%%/*}
  [ "$folder" = "$relative" ] && folder=top
  if [[ " ${window_folders[*]} " == *" $folder "* ]]; then
    kind=window
  else
    kind=$folder
  fi
  case "$kind" in
    core | window | shell | top) ;;
    *)
      fail "$file: app/$folder/ has no place in the layers of app/"
      continue
      ;;
  esac
  while IFS= read -r header; do
    case "$header" in
      app/*) ;;
      *) continue ;;
    esac
    target=${header#app/}
    target=${target%%/*}
    case "$kind" in
      core)
        [ "$target" = core ] && continue
        fail "$file: app/core/ includes nothing else of app/, not $header"
        ;;
      window)
        [ "$target" = core ] || [ "$target" = "$folder" ] || [ "$header" = app/shell/Shell.h ] &&
          continue
        fail "$file: a window reaches $header only through app/shell/Shell.h"
        ;;
    esac
  done < <(includes "$file")
done < <(git ls-files 'app/*.cpp' 'app/*.h')

exit $status
