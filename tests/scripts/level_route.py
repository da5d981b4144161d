"""Plans a steered run through a level template and writes it as an automation script.

A route is a list of [distance, x] waypoints: the sideways offset she should have at each
distance along the path, straight lines between them. From the template this module reads the
path (its length, the speed-up events, the last jump) and everything placed on it, then
  - checks the route against the layout: which tail pickups, pearls and hoops it takes, and that
    it keeps clear of every hazard (over the whole sweep of a moving one) and takes only nets it
    can afford to push through;
  - works out when she reaches each distance (base speed, the speed-up stretch, rush mode after
    the fourth hoop, the stop while pushing a net);
  - writes the drags that follow the route (18 pixels of drag move her one unit sideways).
Used by teaching_levels_run.py; run it alone to print a level's plan:
    level_route.py TEMPLATE '[[0, 0], [60, -4], ...]'"""
import json
import math
import sys

SPEED, ACCEL_FACTOR, RUSH_SPEED, JUMP_FACTOR = 18.0, 1.6, 45.0, 2.2
RUSH_SECONDS, RUSH_DELAY = 5.0, 0.2   # the meter drains over 5 s; it fills in 0.2 s first
PUSH_POWER, TAIL_START, TAIL_PICKUP = 6.3, 0.6, 0.5
PX_PER_UNIT, FPS = 18.0, 60
MERMAID_RADIUS = 0.45


def load_jsonc(path):
    """JSON with // comments (outside strings), as the game's content files are written."""
    text = open(path).read()
    out, i, in_string = [], 0, False
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        else:
            out.append(c)
        i += 1
    return json.loads("".join(out))


def path_length(points):
    """Arc length of the centripetal Catmull-Rom curve the game's paths use, the distance of
    each control point along it, and the curve as (distance, point) pairs every quarter unit."""
    p = [tuple(map(float, q)) for q in points]
    n = len(p)

    def at(i):
        if i < 0:
            return tuple(2 * a - b for a, b in zip(p[0], p[1]))
        if i >= n:
            return tuple(2 * a - b for a, b in zip(p[n - 1], p[n - 2]))
        return p[i]

    def sub(a, b):
        return tuple(x - y for x, y in zip(a, b))

    def norm(a):
        return math.sqrt(sum(x * x for x in a))

    length, at_point, polyline = 0.0, [0.0], [(0.0, p[0])]
    for i in range(n - 1):
        a, b, c, d = at(i - 1), at(i), at(i + 1), at(i + 2)
        t0, t1, t2 = math.sqrt(norm(sub(b, a))), math.sqrt(norm(sub(c, b))), math.sqrt(norm(sub(d, c)))
        t0 = t0 if t0 >= 1e-4 else t1
        t2 = t2 if t2 >= 1e-4 else t1
        m0 = tuple(((bb - aa) / t0 - (cc - aa) / (t0 + t1) + (cc - bb) / t1) * t1 for aa, bb, cc in zip(a, b, c))
        m1 = tuple(((cc - bb) / t1 - (dd - bb) / (t1 + t2) + (dd - cc) / t2) * t1 for bb, cc, dd in zip(b, c, d))
        steps = max(8, min(256, math.ceil(norm(sub(c, b)) / 0.25)))
        last = b
        for j in range(1, steps + 1):
            u = j / steps
            u2, u3 = u * u, u * u * u
            q = tuple((2 * u3 - 3 * u2 + 1) * P0 + (u3 - 2 * u2 + u) * M0 + (-2 * u3 + 3 * u2) * P1 + (u3 - u2) * M1
                      for P0, M0, P1, M1 in zip(b, m0, c, m1))
            length += norm(sub(q, last))
            last = q
            polyline.append((length, q))
        at_point.append(length)
    return length, at_point, polyline


# Sideways half-width of each hazard's collider, and how far its own motion sweeps it (from the
# obstacle templates): a hook's hook part swings about 3 units either way of its pivot and
# reaches 1.4 to the right of its line; a shark patrols along world x from where it stands.
HAZARDS = {
    "templates/obstacles/bomb.json": ("bomb", 1.15, 1.15),
    "templates/obstacles/buzzsaw.json": ("buzzsaw", 1.3, 1.3),
    "templates/obstacles/hook.json": ("hook", 3.5, 4.5),
    "templates/obstacles/shark.json": ("shark", 1.9, 1.9),
}
PICKUPS = {"templates/pickups/tail_pickup.json": ("tail", 1.0), "templates/pickups/pearl.json": ("pearl", 0.8),
           "templates/pickups/hoop.json": ("hoop", 1.3)}
PICKUPS_BY_KIND = {kind for kind, _ in PICKUPS.values()}
NET = "templates/obstacles/fishnet.json"


class Level:
    def __init__(self, template):
        root = load_jsonc(template)
        spline = next(c for c in root["components"] if c["type"] == "PathSpline")
        self.length, self.point_distance, self.polyline = path_length(spline["points"])
        self.events = sorted((e["distance"] if "distance" in e else e["fraction"] * self.length, e["operation"])
                             for e in spline["events"])
        self.things = []   # (distance, x, kind, info)
        for child in root.get("children", []):
            self._collect(child)
        self.things.sort(key=lambda t: t[0])

    def _collect(self, obj):
        placer = next((c for c in obj.get("components", []) if c["type"] == "PathPlacer"), None)
        if placer and not placer.get("fromEnd") and placer.get("heightMode") != "World":
            layout = placer.get("layout", "Self")
            offset, step = placer.get("offset", [0, 0]), placer.get("offsetStep", [0, 0])
            if layout == "Self" and "template" in obj:
                self._add(obj["template"], placer["distance"], offset[0], obj)
            elif layout in ("Row", "Arc") and "item" in placer:
                for k in range(placer["count"]):
                    self._add(placer["item"], placer["distance"] + k * placer.get("spacing", 2),
                              offset[0] + k * step[0], obj)
        for child in obj.get("children", []):
            self._collect(child)

    def _add(self, template, distance, x, obj):
        comps = {c["type"]: c for c in obj.get("components", [])}
        if template in PICKUPS:
            kind, radius = PICKUPS[template]
            self.things.append((distance, x, kind, {"radius": radius}))
        elif template in HAZARDS:
            kind, left, right = HAZARDS[template]
            lo, hi = x - left, x + right
            if kind == "shark":
                move = comps.get("ObstacleController", {}).get("movingEndValue", [8, 0, 0])[0]
                lo, hi = min(lo, lo + move), max(hi, hi + move)
            slide = comps.get("ObstacleController", {})
            if slide.get("isMoving"):
                move = slide.get("movingEndValue", [0, 0, 0])[0]
                lo, hi = min(lo, lo + move), max(hi, hi + move)
            self.things.append((distance, x, kind, {"lo": lo, "hi": hi, "name": obj.get("name")}))
        elif template == NET:
            health = comps.get("ObstacleWithHealth", {}).get("health", 30)
            self.things.append((distance, x, "net", {"lo": x - 3.5, "hi": x + 3.5, "health": health,
                                                    "name": obj.get("name")}))

    def event(self, operation):
        return next(d for d, op in self.events if op == operation)


def route_x(route, d):
    if d <= route[0][0]:
        return route[0][1]
    for (d0, x0), (d1, x1) in zip(route, route[1:]):
        if d <= d1:
            return x0 + (x1 - x0) * (d - d0) / (d1 - d0) if d1 > d0 else x1
    return route[-1][1]


def push_speed(health):
    for limit, s in ((10, 2), (30, 3), (50, 4), (100, 6)):
        if health <= limit:
            return s
    return 7


class Plan:
    """Follows a route through a level in distance order: what it takes and hits, the tail
    length, and the time at which she reaches every distance."""

    def __init__(self, level, route):
        self.level, self.route = level, route
        self.taken = {"tail": 0, "pearl": 0, "hoop": 0}
        self.totals = {"tail": 0, "pearl": 0, "hoop": 0}
        self.problems, self.nets_pushed, self.rushes = [], [], []
        self._simulate()

    def _simulate(self):
        level, frame = self.level, 1.0 / FPS
        things = level.things
        for d, x, kind, info in things:
            if kind in self.totals:
                self.totals[kind] += 1
        d, t, tail, meter, speed_up = 0.0, 0.0, TAIL_START, 0.0, False
        rush_from, rush_until = None, -1.0
        self.samples = [(0.0, 0.0)]
        i = 0
        jump = level.event("LevelPrefab.LastJump")
        accel = [(dd, op) for dd, op in level.events if op in ("LevelPrefab.Accelerate", "LevelPrefab.Decelerate")]
        while d < level.length:
            rushing = rush_from is not None and rush_from <= t < rush_until
            if rush_from is not None and t >= rush_until:
                rush_from, speed_up = None, False   # the end of rush mode returns to base speed
            while accel and accel[0][0] <= d:
                if not rushing:
                    speed_up = accel[0][1] == "LevelPrefab.Accelerate"
                accel.pop(0)
            # What she meets here: she reaches a thing as her front (1.45 ahead) meets its collider.
            while i < len(things) and things[i][0] - 1.45 - things[i][3].get("radius", 0) <= d:
                td, tx, kind, info = things[i]
                i += 1
                x = route_x(self.route, td)
                if kind in PICKUPS_BY_KIND:
                    if abs(x - tx) < info["radius"] + MERMAID_RADIUS - 0.3:
                        self.taken[kind] += 1
                        if kind == "tail":
                            tail += TAIL_PICKUP
                        if kind == "hoop" and not rushing and rush_from is None:
                            meter += 0.3
                            if meter >= 1.0:
                                meter, rush_from = 0.0, t + RUSH_DELAY
                                rush_until = rush_from + RUSH_SECONDS
                                self.rushes.append((td, rush_from))
                    continue
                clear = x < info["lo"] - MERMAID_RADIUS - 0.6 or x > info["hi"] + MERMAID_RADIUS + 0.6
                if clear or rushing:
                    continue
                if kind == "net":
                    cost = 0.1 * info["health"]
                    if tail - cost < 0.3:
                        self.problems.append(f"net {info['name']} at {td:.0f} (health {info['health']}) with tail {tail:.1f}")
                    tail -= cost
                    t += info["health"] / (PUSH_POWER * push_speed(info["health"]))
                    self.nets_pushed.append(info["name"])
                else:
                    self.problems.append(f"{kind} {info['name']} at {td:.0f}: route x {x:.1f} in {info['lo']:.1f}..{info['hi']:.1f}")
            if d >= jump:
                speed = SPEED * JUMP_FACTOR
            elif rushing:
                speed = RUSH_SPEED
            else:
                speed = SPEED * (ACCEL_FACTOR if speed_up else 1.0)
            d += speed * frame
            t += frame
            self.samples.append((d, t))
        self.tail = tail
        self.arrival = t

    def time_at(self, distance):
        for (d0, t0), (d1, t1) in zip(self.samples, self.samples[1:]):
            if d1 >= distance:
                return t0 + (t1 - t0) * (distance - d0) / (d1 - d0) if d1 > d0 else t1
        return self.samples[-1][1]

    def script(self, shots=()):
        """The automation lines after the run starts: drags along the route, `shots` as
        (distance, file) screenshots on the way. Times are counted in frames so nothing drifts."""
        actions = []   # (frame, kind, payload)
        for (d0, x0), (d1, x1) in zip(self.route, self.route[1:]):
            if abs(x1 - x0) > 1e-6:
                f0, f1 = round(self.time_at(d0) * FPS), round(self.time_at(d1) * FPS)
                actions.append((f0, "drag", (x1 - x0, max(3, f1 - f0 - 3))))
        for d, shot in shots:
            actions.append((round(self.time_at(d) * FPS), "shot", shot))
        actions.sort(key=lambda a: (a[0], a[1] != "shot"))
        lines, now = [], 0
        for frame, kind, payload in actions:
            if frame > now:
                lines.append(f"frames {frame - now}")
                now = frame
            if kind == "shot":
                lines.append(f"screenshot {payload}")
            else:
                dx, frames = payload
                lines.append(f"drag {dx * PX_PER_UNIT:.1f} {frames / FPS:.4f}")
                # the next drag waits for this one's last movement to land
                now += frames
                lines.append("frames 3")
                now += 3
        return lines, now

    def report(self):
        return (f"{self.level.length:.0f} units ({self.level.length / SPEED:.0f} s at base speed), arrives at "
                f"{self.arrival:.1f} s; tail pickups {self.taken['tail']}/{self.totals['tail']}, pearls "
                f"{self.taken['pearl']}/{self.totals['pearl']}, hoops {self.taken['hoop']}/{self.totals['hoop']}, "
                f"rush at {[round(r[0]) for r in self.rushes]}, nets pushed {self.nets_pushed}, tail {self.tail:.1f}")


if __name__ == "__main__":
    plan = Plan(Level(sys.argv[1]), json.loads(sys.argv[2]))
    print(plan.report())
    for p in plan.problems:
        print("PROBLEM:", p)
