#!/usr/bin/env python3
"""Checks `motionsim springs` against spring and wind timelines worked out by hand, and its
answers to bad lines. Usage: motionsim_springs_check.py BIN_DIR"""
import math
import subprocess
import sys

tool = sys.argv[1] + "/motionsim"
failures = []


def run(script):
    done = subprocess.run([tool, "springs"], input=script, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def expect_lines(name, script, want, tolerance=1e-4):
    status, out, err = run(script)
    got = out.splitlines()
    if status != 0 or err:
        failures.append(f"{name}: exit {status}, stderr {err!r}")
        return
    if len(got) != len(want):
        failures.append(f"{name}: {len(got)} lines, expected {len(want)}:\n{out}")
        return
    for line, expected in zip(got, want):
        words, wanted = line.split(), expected.split()
        same = len(words) == len(wanted)
        for w, e in zip(words, wanted):
            try:
                same = same and abs(float(w) - float(e)) <= tolerance
            except ValueError:
                same = same and w == e
        # Every number has six decimals.
        for w in words[2:] if words[0] == "bone" else words[1:4]:
            same = same and "." in w and len(w.split(".")[1]) == 6
        if not same:
            failures.append(f"{name}: {line!r}, expected {expected!r}")


frame = "0.016666667"

# One bone without a child: its tip rests one unit along X. A step moves it by
# (1,0,0) + (1,0,0) - (1,0,0) + 0.4 × 0 + (0.1,0,0) + gravity, then back to unit length:
#   (1.1, -0.5) / 1.208305 = (0.910366, -0.413803), atan2 → -24.443955°
# the next step carries 0.6 × (curr - prev) = (-0.053780, -0.248282):
#   (0.956586, -1.162085) / 1.505157 = (0.635539, -0.772069), → -50.540016°
expect_lines("verlet", f"""bone hair root 0 0 0
set hair springForce 0 -0.5 0
frames 1 {frame}
print
frames 1 {frame}
print
""", ["bone hair 0.910366 -0.413803 0.000000 -24.443955", "wind 0.000000 0.000000 0.000000 0",
      "bone hair 0.635539 -0.772069 0.000000 -50.540016", "wind 0.000000 0.000000 0.000000 0"], 1e-3)

# Half the ratio blends half the turn; the tip is simulated in full.
expect_lines("ratio", f"""bone hair root 0 0 0
set hair springForce 0 -0.5 0
ratio 0.5
frames 1 {frame}
print
""", ["bone hair 0.910366 -0.413803 0.000000 -12.221977", "wind 0.000000 0.000000 0.000000 0"], 1e-3)

# A sag far under a tenth of a degree still turns the bone: 40 frames of 1/64 s under gravity
# alone (the tip back at rest along X at each step's start, as the bone is not animated) leave the
# tip about 0.001 below X, and the bone points at it.
def sagging_tip(frames, dt):
    s = 60 * dt
    curr = prev = (1.0, 0.0)
    for _ in range(frames):
        x = curr[0] + (curr[0] - prev[0]) + 0.4 * (prev[0] - curr[0]) + s * 0.1
        y = curr[1] + (curr[1] - prev[1]) + 0.4 * (prev[1] - curr[1]) + s * -0.0001
        length = math.hypot(x, y)
        prev, curr = curr, (x / length, y / length)
    return curr


tx, ty = sagging_tip(40, 0.015625)
sag = math.degrees(math.atan2(ty, tx))
assert -0.1 < sag < -0.05, sag
expect_lines("small sag", """bone a root 0 0 0
frames 40 0.015625
print
""", [f"bone a {tx:.6f} {ty:.6f} 0.000000 {sag:.6f}", "wind 0.000000 0.000000 0.000000 0"], 5e-5)

# A collider 50 units away in z but on the tip in x and y still catches it: pushed 0.8 (0.3 + 0.5)
# from the collider's centre towards the tip, to about (1, 0, 49.2), then back to unit length:
# (1, 0, 49.2) / 49.210162 = (0.020321, 0, 0.999793), the bone turned by almost nothing.
expect_lines("planar collider", f"""bone hair root 0 0 0
set hair isColliderTarget 1
collider 1 0 50 0.5
frames 1 {frame}
print
""", ["bone hair 0.020321 0.000000 0.999793 0.000000", "wind 0.000000 0.000000 0.000000 0"])

# Wind blowing down (forward turned to -y), no wobble: (0, -100, 0) on the bone, so a step adds
# 0.0025 × 100 = 0.25 downwards: (1.1, -0.2501) / 1.128073 = (0.975114, -0.221705), → -12.809219°.
expect_lines("wind push", f"""wind weight 1
wind amplitude 0
wind rotation 90 0 0
bone hair root 0 0 0
frames 1 {frame}
print
""", ["bone hair 0.975114 -0.221705 0.000000 -12.809219", "wind 0.000000 -100.000000 0.000000 0"], 1e-3)

# The calm: a 1.5 s cycle of 0.125 s frames ends in frame 12 and a 2 s calm starts, fading the
# force out over 0.5 s (4 frames), ending in frame 28; it fades back in over 0.375 s.
calm = [(-100, 0)] * 11 + [(-100, 1), (-75, 1), (-50, 1), (-25, 1)] + [(0, 1)] * 12 + \
       [(0, 0), (-100 / 3, 0), (-200 / 3, 0), (-100, 0), (-100, 0)]
script = "wind weight 1\nwind periodIntervalAbs 2\nwind amplitude 0\nwind rotation 90 0 0\nbone hair root 0 0 0\n"
script += "frames 1 0.125\nprint\n" * len(calm)
status, out, err = run(script)
winds = [line for line in out.splitlines() if line.startswith("wind ")]
if status != 0 or len(winds) != len(calm):
    failures.append(f"calm: exit {status}, {len(winds)} wind lines, stderr {err!r}")
else:
    for number, (line, (fy, flag)) in enumerate(zip(winds, calm), 1):
        words = line.split()
        if abs(float(words[2]) - fy) > 1e-3 or words[4] != str(flag) or words[1] != "0.000000":
            failures.append(f"calm frame {number}: {line!r}, expected force y {fy:.6f} calm {flag}")

# Bad lines: one line on stderr naming the line, exit 2, and nothing run after them.
for bad in ["jump 1", "bone a nowhere 0 0 0", "bone root root 0 0 0", "bone a root 0 0", "bone a root x 0 0",
            "set nothing radius 1", "bone a root 0 0 0\nset a color 1", "bone a root 0 0 0\nset a isAnimated 2",
            "frames -1 0.1", "frames 1.5 0.1", "frames 1 -0.1", "frames 1 nan", "frames 99999999 0.1",
            "wind gust 1", "wind rotation 1 2", "node a root 0 0 0\nset a radius 1", "print extra", "turn nobody 10"]:
    status, out, err = run("bone first root 0 0 0\n" + bad + "\nprint\n")
    lines = err.splitlines()
    if status != 2 or len(lines) != 1 or not lines[0].startswith("motionsim: line ") or out:
        failures.append(f"bad line {bad!r}: exit {status}, stderr {err!r}, stdout {out!r}")

# Comments and blank lines are skipped; an empty script prints nothing.
status, out, err = run("# a comment\n\n")
if status != 0 or out or err:
    failures.append(f"empty script: exit {status}, {out!r}, {err!r}")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
