#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop
# reads of it: the desktop entry is valid and claims the ROM types, the MIME
# package names our own files, and a file manager's look-up (xdg-mime, here
# through GIO) gives those types and the program for a ROM.
# Usage: check-install.sh BUILD_FOLDER
set -euo pipefail
build=$1

for tool in desktop-file-validate update-desktop-database update-mime-database xdg-mime gio; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/mosak.desktop
desktop-file-validate --no-hints "$entry"
grep -qx 'MimeType=.*application/x-gba-rom;.*' "$entry" || { echo "the entry does not claim GBA ROMs"; exit 1; }
if grep -q 'application/octet-stream' "$entry"; then
  echo "the entry claims every file"; exit 1
fi

test -f "$prefix/share/mime/packages/mosak.xml" || { echo "no MIME package installed"; exit 1; }
# Every picture the guide shows is installed beside it.
guide=$prefix/share/doc/Mosak2002/user-guide.html
for picture in $(grep -o 'src="pictures/[^"]*"' "$guide" | sed 's/^src="//; s/"$//'); do
  test -f "$(dirname "$guide")/$picture" || { echo "the guide's $picture is not installed"; exit 1; }
done
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

# Only the installed prefix and the system's database: nothing of the user's.
export XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config

fail=0
expect() { # expect WHAT ACTUAL WANTED
  if [ "$2" != "$3" ]; then
    echo "$1: '$2', expected '$3'"; fail=1
  else
    echo "$1: $2"
  fi
}

head -c 512 /dev/zero >"$work/game.gba"
printf 'Mosak 2002 palette file\r\n0\r\n\r\n' >"$work/sets.palette"
printf 'MOA' >"$work/pattern.eap"
printf 'Mosak 2002 favorites file\r\n' >"$work/places.favorites"
expect "game.gba" "$(xdg-mime query filetype "$work/game.gba")" application/x-gba-rom
expect "sets.palette" "$(xdg-mime query filetype "$work/sets.palette")" application/x-mosak-palette
expect "pattern.eap" "$(xdg-mime query filetype "$work/pattern.eap")" application/x-mosak-address-pattern
expect "places.favorites" "$(xdg-mime query filetype "$work/places.favorites")" application/x-mosak-favorites
expect "the program for GBA ROMs" "$(xdg-mime query default application/x-gba-rom)" mosak.desktop
exit $fail
