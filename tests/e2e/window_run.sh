#!/usr/bin/env bash
# A level of the game scene played in a real window under Xvfb, driven by xdotool like a finger:
# a click on the start button, a drag to the right, one to the left, short drags that bring her
# back to the centre line, and a tap once the finish step screen is up. The game writes a state dump every half second of game time (its automation
# script does nothing else), which this script reads to follow the run and to check it: the run
# started, each drag moved her sideways the way it went, the tap unrolled her tail and the level
# was won. X screenshots of the run and of the result.
#   tests/e2e/window_run.sh BUILD_DIR OUT_DIR
set -euo pipefail
build="$1"
out="$2"
mkdir -p "$out"
rm -rf "$out"/*.json "$out"/*.png "$out"/data
live="$out/live.json"

# The bonus level (the same one whatever the table's length): its few hazards lie out on the
# edges, so after a drag to each side she swims the centre line to the finish.
{
  echo "pref TEMPLEVEL 8"
  for _ in $(seq 240); do echo "wait 0.5"; echo "dump $live"; done
} >"$out/dumps.txt"

display=":$((90 + RANDOM % 500))"
Xvfb "$display" -screen 0 540x960x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
game=""
trap 'kill $game "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$build/app/tidetail" --data-dir "$out/data" --script "$out/dumps.txt" >"$out/game.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name Tidetail | head -n 1)

# Reads a value from the latest dump: "screen" (the screens shown), "offset" (her sideways
# offset on the path), "distance" (path progress).
probe() {
  python3 - "$live" "$1" <<'PY' 2>/dev/null || echo "?"
import json, sys
d = json.load(open(sys.argv[1]))
objects = {o["path"]: o for o in d["objects"]}
mermaid = objects["Mermaid"]["components"]
if sys.argv[2] == "screen":
    print(",".join(p for p in objects if p.startswith("Screens/") and p.count("/") == 1))
elif sys.argv[2] == "offset":
    print(mermaid["PathFollower"]["motionOffset"][0])
elif sys.argv[2] == "time":
    print(d["time"])
else:
    print(mermaid["MermaidController"]["pathProgress"])
PY
}
number() {  # number WHAT: like probe, waiting (at most 2 s) for the first dump that has the value
  local seen
  for _ in $(seq 20); do
    seen="$(probe "$1")"
    [[ "$seen" =~ ^-?[0-9] ]] && { echo "$seen"; return 0; }
    sleep 0.1
  done
  echo "window run: no $1 in the dumps" >&2
  return 1
}
settled_offset() {  # her offset from a dump written 1.5 s of game time after the latest one
  local since
  since="$(number time)" || return 1
  for _ in $(seq 100); do
    python3 -c "import sys; sys.exit(float('$(probe time)') < $since + 1.5)" 2>/dev/null && break
    sleep 0.1
  done
  number offset
}
wait_for() {  # wait_for WHAT PATTERN SECONDS: polls the dump until WHAT matches, at most SECONDS
  local deadline=$((SECONDS + $3)) seen
  while ((SECONDS < deadline)); do
    seen="$(probe "$1")"
    [[ "$seen" =~ $2 ]] && return 0
    if [[ "$1" == screen && "$seen" =~ FailScreen ]]; then
      echo "window run: she failed the level while waiting for '$2'" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "window run: no '$2' in $1 after $3 s (last: $(probe "$1"))" >&2
  return 1
}
drag() {  # drag DX: a finger held at the middle of the window, moved sideways, released
  xdotool mousemove --window "$window" 270 600 mousedown 1
  for step in $(seq 10); do xdotool mousemove --window "$window" $((270 + $1 * step / 10)) 600; sleep 0.03; done
  xdotool mouseup 1
}

wait_for screen HomeScreen 20
xdotool mousemove --window "$window" 270 433 click 1  # the start button ("TAP TO SWIM")
wait_for screen GameplayScreen 10

# Drags short enough to stay inside the steering limits, so each one moves her by its own length.
drag 60
right=$(settled_offset)
import -window root "$out/x-run.png"
drag -120
left=$(settled_offset)
# Back to the centre line, which the bonus level keeps clear. Steering eases after the finger
# and follows its moves frame by frame, so how far a drag takes her depends on the frame rate:
# like a player, the script looks where she went and corrects, at the scale the first drag showed.
# On a loaded machine frames come slowly and the dumps lag the window, so each look waits for a
# dump written after the last drag has settled.
for _ in $(seq 8); do
  offset=$(settled_offset)
  python3 -c "import sys; sys.exit(abs($offset) > 0.5)" && break
  drag "$(python3 -c "print(max(-150, min(150, round(-$offset * 60 / max(1.0, $right)))))")"
done
centre=$(settled_offset)

wait_for screen FinishStepScreen 90
import -window root "$out/x-finish.png"
xdotool mousemove --window "$window" 270 480 click 1
wait_for screen LevelCompleteScreen 20
sleep 1
import -window root "$out/x-win.png"
cp "$live" "$out/result.json"
kill "$game" 2>/dev/null || true

python3 - "$out/result.json" "$right" "$left" "$centre" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
right, left, centre = (float(v) for v in sys.argv[2:5])
assert right > 1.0, f"a drag to the right moves her right: offset {right}"
assert left < right - 2.0, f"a drag to the left moves her back left: {right} then {left}"
assert abs(centre) < 1.0, f"short drags brought her back to the centre line: {centre}"
levels = next(o["components"]["LevelManager"] for o in d["objects"] if "LevelManager" in o["components"])
assert levels["rewardMultiplier"] >= 1, "the tap unrolled her tail over the steps"
print(f"window run: offset {right:.1f} after the right drag, {left:.1f} after the left one, {centre:.1f} "
      f"after the way back, "
      f"won with multiplier {levels['rewardMultiplier']}, {d['frame']} frames")
PY
for shot in x-run x-finish x-win; do test -s "$out/$shot.png"; done
