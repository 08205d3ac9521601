#!/usr/bin/env bash
# Makes the pictures of the user guide again (docs/pictures/*.png): drives the
# real program under Xvfb with openbox and the set-up's fonts through every
# window the guide shows and the main journeys (copy a tile into the editor,
# paint, save all, undo), and keeps each picture as a small indexed PNG.
# Run it by hand after a window changed; CI does not. It needs xvfb, openbox,
# xdotool, x11-utils and imagemagick (scripts/setup.sh xvfb openbox xdotool
# x11-utils imagemagick).
# Usage: scripts/make-guide-pictures.sh [PROGRAM]   (default build/app/mosak)
# The points clicked are those of the windows at the default layout, in the
# main window's client area; they move when a window of it moves.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/mosak}")
out=$PWD/docs/pictures

if [ -z "${MOSAK_PICTURES_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env MOSAK_PICTURES_DISPLAY=1 "$0" "$program"
fi

work=$(mktemp -d)
openbox >/dev/null 2>&1 &
openbox_pid=$!
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  kill "$openbox_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

# A private settings folder, runtime folder and backup folder.
mkdir -p "$work/config" "$work/run" "$work/state" "$out"
chmod 700 "$work/run"
export MOSAK_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/run XDG_STATE_HOME=$work/state

# A Game Boy file whose tiles show shapes, so that the browser shows graphics.
python3 - "$work/demo.gb" <<'PY'
import sys
rom = bytearray(65536)
def tile(n):
    out = []
    for y in range(8):
        lo = hi = 0
        for x in range(8):
            dx, dy, k = x - 3.5, y - 3.5, n % 8
            c = [3 if abs(dx) + abs(dy) < 4 else 0, (x + y + n) % 4,
                 2 if dx * dx + dy * dy < 10 else 1, 3 if x in (0, 7) or y in (0, 7) else 0,
                 (x // 2 + y // 2) % 4, 1 if y < 4 else 2, 3 if x == y or x == 7 - y else 0,
                 (n // 8 + x * y) % 4][k]
            lo |= (c & 1) << (7 - x)
            hi |= ((c >> 1) & 1) << (7 - x)
        out += [lo, hi]
    return bytes(out)
for n in range(0x150 // 16, len(rom) // 16):
    rom[n * 16:(n + 1) * 16] = tile(n)
rom[0x134:0x144] = b'MOSAK DEMO'.ljust(16, b'\0')
open(sys.argv[1], 'wb').write(rom)
PY

# The program sees the file at /srv/roms, in a mount namespace of its own
# where a fresh tmpfs covers /srv: the pictures show no folder of this
# machine. Without user namespaces it runs on the file where it is.
if unshare -rm true 2>/dev/null; then
  unshare -rm sh -c 'mount -t tmpfs none /srv && mkdir /srv/roms && cp "$1" /srv/roms/ &&
    cd /srv/roms && exec "$2" /srv/roms/demo.gb' sh "$work/demo.gb" "$program" &
else
  (cd "$work" && exec "$program" demo.gb) &
fi
program_pid=$!

main=
for _ in $(seq 50); do
  main=$(xdotool search --name "demo.gb – Mosak 2002" 2>/dev/null | head -n 1) && [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || { echo "the main window did not come up"; exit 1; }
sleep 1

origin() { # the client area's top left corner on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}
read -r main_x main_y < <(origin "$main")

settle() { sleep "${1:-0.6}"; }
# A click at a point of the main window's client area.
click() { xdotool mousemove $((main_x + $1)) $((main_y + $2)); settle 0.2; xdotool click "${3:-1}"; settle; }
key() { xdotool key "$@"; settle; }

# A window by its title, as its client shows it.
window() {
  local id=
  for _ in $(seq 25); do
    # Some titles come after the program's name: "Mosak 2002 - Save?".
    id=$(xdotool search --onlyvisible --name "(^| - )$1\$" 2>/dev/null | tail -n 1) && [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "no window '$1'" >&2; exit 1; }
  echo "$id"
}

# Saves a picture of window (or of its part WxH+X+Y) as docs/pictures/NAME.png:
# indexed, few colours, without the metadata that would change every run.
shot() {
  local name=$1 id=$2 crop=${3:-}
  import -window "$id" -depth 8 "$work/shot.png"
  [ -n "$crop" ] && convert "$work/shot.png" -crop "$crop" +repage "$work/shot.png"
  convert "$work/shot.png" -strip -dither None -colors 64 -define png:exclude-chunks=date,time \
    "PNG8:$out/$name.png"
  echo "$name.png: $(stat -c %s "$out/$name.png") bytes"
}

# The main window at the default layout, and its windows one by one.
shot main-window "$main"
shot browser "$main" 398x465+0+70
shot editor "$main" 263x430+396+70
shot tile-tool "$main" 137x175+663+70
shot palette-panel "$main" 126x196+532+313

# Copy a tile into the editor: a double click on a browser cell.
click 196 181
xdotool click --repeat 2 --delay 80 1
settle
shot journey-copy "$main" 665x440+0+0

# The find-tile window: slot 0, which holds the copied tile, selected (the
# copy moved the selection on), then the tile tool's search.
click 413 108
click 686 221
shot find-tile "$(window 'Find tile')"
key alt+F4

# Paint: the paint tool, a colour of the palette, a stroke across the slot.
click 459 358
click 559 415
xdotool mousemove $((main_x + 404)) $((main_y + 99))
xdotool mousedown 1
for step in 1 2 3 4 5 6 7; do
  xdotool mousemove $((main_x + 404 + 3 * step)) $((main_y + 99 + 3 * step))
  sleep 0.05
done
xdotool mouseup 1
settle
shot journey-paint "$main" 665x440+0+0

# Save all: Ctrl+S asks first, with the message box.
key ctrl+s
shot message-box "$(window 'Save\?')"
key Return
shot journey-save "$main"

# Undo: writing the old bytes back is a write too, asked the same way.
key ctrl+z
key Return
shot journey-undo "$main"

# The colour dialog: a right click on an entry of the palette panel.
click 559 415 3
shot color-dialog "$(window Color)"
key alt+F4

# The tool windows of the toolbar, each closed again after its picture.
tool() { # tool NAME TITLE X: the toolbar button at X shows the window
  click "$3" 41
  shot "$1" "$(window "$2")"
  key alt+F4
}
tool color-set 'Color Set' 194
tool patterns 'Editor Address Pattern' 154
tool favorites Favorites 234
tool file-info 'File Info' 274
tool options Options 442


# The C converter, a window inside the main window: the editor control
# panel's last button.
click 459 475
settle 1.5
shot c-converter "$main" 310x328+249+148
