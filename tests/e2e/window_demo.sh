#!/usr/bin/env bash
# The built game in a real window under Xvfb, driven by xdotool like a person: a click on the
# demo's start button and a sideways drag. Checked through the state dump the game writes when
# it ends, plus an X screenshot of the window.
#   tests/e2e/window_demo.sh BUILD_DIR OUT_DIR
set -euo pipefail
build="$1"
out="$2"
mkdir -p "$out"
rm -f "$out/state.json"

display=":$((90 + RANDOM % 500))"
Xvfb "$display" -screen 0 540x960x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$build/app/tidetail" --scene Demo --data-dir "$out/data" --seconds 6 --dump-state "$out/state.json" \
  >"$out/game.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name Tidetail | head -n 1)
sleep 1.5
# The start button sits near the bottom of the window, across its middle.
xdotool mousemove --window "$window" 270 800 click 1
sleep 0.3
xdotool mousemove --window "$window" 270 480 mousedown 1
for x in 300 330 360 390 420; do xdotool mousemove --window "$window" "$x" 480; sleep 0.05; done
xdotool mouseup 1
import -window root "$out/x-screenshot.png"
wait "$game"

python3 - "$out/state.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
toasts = [t["text"] for t in d["services"]["toasts"]]
assert "Pressed!" in toasts, f"a real click on the start button shows its toast, got {toasts}"
assert d["frame"] > 60, "the window ran frames in real time"
print(f"window e2e: {d['frame']} frames, toasts {toasts}")
PY
test -s "$out/x-screenshot.png"
