#!/bin/bash
# Checks under a real X server with a window manager that a tool window stays
# above the main window after a dialog it opened was cancelled (and has the
# focus back) and after a click in the main window. Needs xvfb-run, openbox, xdotool, xprop and
# ImageMagick's import.
#
#   scripts/check-stacking.sh [path to the mosak program] [screenshot.png]
#
# Runs itself again inside xvfb-run; exits 0 when the tool window is above.
set -euo pipefail

program=${1:-build/app/mosak}
shot=${2:-}

if [ -z "${STACKING_INSIDE_X:-}" ]; then
    export STACKING_INSIDE_X=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$shot"
fi

work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 10 s for a command to succeed.
wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*" >&2
    return 1
}

# The window ids from the bottom of the stack to its top, in decimal.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | while read -r id; do
        [ -n "$id" ] && printf '%d\n' "$id"
    done
}

# True when window $1 stands above window $2.
above() {
    local order
    order=$(stacking)
    local upper lower
    upper=$(grep -n -x "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -n -x "$2" <<<"$order" | cut -d: -f1)
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

clients() {
    xprop -root _NET_CLIENT_LIST | sed 's/.*# //' | tr ',' '\n' | grep -c 0x
}

more_clients_than() { [ "$(clients)" -gt "$1" ]; }
clients_are() { [ "$(clients)" -eq "$1" ]; }

# True when the newest window is the active one.
newest_active() {
    local newest
    newest=$(xprop -root _NET_CLIENT_LIST | sed 's/.*# //' | tr ',' '\n' | tail -1)
    [ "$(printf '%d' "$newest")" = "$(xdotool getactivewindow)" ]
}

# True once the window manager has taken over and says what it supports.
window_manager_ready() {
    xprop -root _NET_SUPPORTED | grep -q _NET_CLIENT_LIST_STACKING
}

openbox >/dev/null 2>&1 &
wm=$!
wait_for window_manager_ready

mkdir -m 700 "$work/config" "$work/runtime"
MOSAK_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$program" 2>"$work/log" &
app=$!
wait_for xdotool search --onlyvisible --name '^Mosak 2002 0\.64$'
main=$(xdotool search --onlyvisible --name '^Mosak 2002 0\.64$' | head -1)
sleep 1

# The toolbar's Color Set button, 176 pixels from the left, 8 pixels below
# the top of the toolbar under the menu bar.
xdotool mousemove --window "$main" 194 48 click 1
wait_for xdotool search --name '^Color Set$'
sets=$(xdotool search --name '^Color Set$' | head -1)
sleep 0.5
result=0
above "$sets" "$main" || { echo "the Color Set window opened below the main window"; result=1; }

# Its Save button opens the save dialog; Escape cancels it.
before=$(clients)
xdotool mousemove --window "$sets" 178 18 click 1
wait_for more_clients_than "$before"
wait_for newest_active
sleep 0.5
xdotool key Escape
wait_for clients_are "$before"
sleep 0.5
above "$sets" "$main" || { echo "the Color Set window fell below the main window after a cancelled dialog"; result=1; }
[ "$(xdotool getactivewindow)" = "$sets" ] || { echo "the focus did not go back to the Color Set window"; result=1; }

# A click on the main window's empty purple area.
xdotool mousemove --window "$main" 700 450 click 1
sleep 0.5
above "$sets" "$main" || { echo "the Color Set window fell below the main window after a click on it"; result=1; }

[ -n "$shot" ] && import -window root -depth 8 "$shot"
[ "$result" -eq 0 ] && echo "the Color Set window stayed above the main window"
exit "$result"
