#!/usr/bin/env python3
"""Draws the built-in speech balloons as 360 x 240 RGBA PNG files, one per key.

    python3 tools/balloon-pictures/make_balloon_pictures.py [OUT_DIR]

OUT_DIR defaults to resources/UI/SpriteHolder/Pictures. Shapes are signed distance fields (negative
inside) filled and outlined with one-pixel anti-aliasing; only the standard library is used.
"""

import math
import os
import struct
import sys
import zlib
from multiprocessing import Pool

W, H = 360, 240


# ---- signed distances (pixels, negative inside)

def ellipse(cx, cy, rx, ry):
    # The ellipse's implicit value scaled by the gradient: close to the true distance near the edge.
    def d(x, y):
        px, py = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(px, py)
        if k == 0:
            return -min(rx, ry)
        g = math.hypot(px / rx, py / ry)
        return (k - 1) * k / g if g else -min(rx, ry)
    return d, (cx - rx, cy - ry, cx + rx, cy + ry)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d, (cx - hw, cy - hh, cx + hw, cy + hh)


def polygon(points):
    n = len(points)
    edges = []
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        edges.append((ax, ay, bx, by, ex, ey, ex * ex + ey * ey or 1e-9))

    def d(x, y):
        best = 1e18
        inside = False
        for ax, ay, bx, by, ex, ey, ee in edges:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) / ee
            t = 0 if t < 0 else 1 if t > 1 else t
            dx, dy = wx - ex * t, wy - ey * t
            dd = dx * dx + dy * dy
            if dd < best:
                best = dd
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        dist = math.sqrt(best)
        return -dist if inside else dist
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def union(*shapes):
    fns = [s[0] for s in shapes]
    box = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
           max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda x, y: min(f(x, y) for f in fns)), box


def star(cx, cy, rx, ry, spikes, depth, phase=0.0, jitter=None):
    """A burst: 2 x spikes points alternating between the outer ellipse and `depth` of it."""
    pts = []
    for i in range(spikes * 2):
        a = phase + math.pi * i / spikes
        k = 1.0 if i % 2 == 0 else depth
        if jitter and i % 2 == 0:
            k *= jitter[(i // 2) % len(jitter)]
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return polygon(pts)


def scallop(cx, cy, rx, ry, bumps, size):
    """An ellipse edged with `bumps` round lobes (a cloud or a flower frame)."""
    lobes = [ellipse(cx, cy, rx, ry)]
    for i in range(bumps):
        a = 2 * math.pi * i / bumps
        lobes.append(circle(cx + rx * math.cos(a), cy + ry * math.sin(a), size))
    return union(*lobes)


def ribbon(cx, cy, hw, hh, notch):
    """A banner whose two ends are forked."""
    return polygon([(cx - hw, cy - hh), (cx + hw, cy - hh), (cx + hw - notch, cy), (cx + hw, cy + hh),
                    (cx - hw, cy + hh), (cx - hw + notch, cy)])


def heart(cx, cy, s):
    pts = []
    for i in range(96):
        t = 2 * math.pi * i / 96
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 16, cy - y * s / 16))
    return polygon(pts)


# ---- painting

def rgba(hexcode, alpha=255):
    return (int(hexcode[0:2], 16), int(hexcode[2:4], 16), int(hexcode[4:6], 16), alpha)


def paint(layers):
    """layers: (shape, fill, outline, width) drawn in order; outline None for none."""
    px = [[0.0, 0.0, 0.0, 0.0] for _ in range(W * H)]
    for (fn, box), fill, outline, width in layers:
        half = width / 2 if outline else 0
        x0 = max(0, int(box[0] - half - 2))
        y0 = max(0, int(box[1] - half - 2))
        x1 = min(W, int(box[2] + half + 3))
        y1 = min(H, int(box[3] + half + 3))
        for y in range(y0, y1):
            row = y * W
            for x in range(x0, x1):
                d = fn(x + 0.5, y + 0.5)
                outer = 0.5 - (d - half)
                if outer <= 0:
                    continue
                outer = 1.0 if outer > 1 else outer
                inner = 0.5 - (d + half)
                inner = 0.0 if inner < 0 else 1.0 if inner > 1 else inner
                p = px[row + x]
                if outline and fill[3] == 0:
                    over(p, outline, outer - inner)
                elif outline:
                    over(p, outline, outer)
                    over(p, fill, inner)
                else:
                    over(p, fill, outer)
    return px


def over(p, colour, coverage):
    a = colour[3] / 255.0 * coverage
    if a <= 0:
        return
    out_a = a + p[3] * (1 - a)
    for i in range(3):
        p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
    p[3] = out_a


def png(px):
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        for x in range(W):
            r, g, b, a = px[y * W + x]
            raw += bytes((round(r), round(g), round(b), round(a * 255)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


INK = rgba("555555")
WHITE = rgba("ffffff")


def tail(tip, base_a, base_b):
    return polygon([base_a, base_b, tip])


BALLOONS = {
    # Simple: a plain body with a tail towards the speaker.
    "simple_01": [(union(ellipse(180, 100, 165, 88), tail((70, 232), (105, 160), (150, 178))), WHITE, INK, 6)],
    "simple_02": [(union(rounded_box(180, 98, 165, 86, 36), tail((180, 234), (155, 176), (210, 176))),
                   WHITE, INK, 6)],
    "simple_03": [(scallop(180, 100, 140, 70, 14, 26), WHITE, INK, 5),
                  (circle(92, 200, 14), WHITE, INK, 5), (circle(62, 224, 8), WHITE, INK, 4)],
    "simple_04": [(union(ellipse(180, 100, 165, 88), tail((300, 234), (215, 176), (262, 156))),
                   rgba("ffe3ec"), rgba("d9577f"), 6)],
    "simple_05": [(union(rounded_box(195, 120, 155, 100, 30), tail((6, 150), (50, 100), (50, 150))),
                   rgba("e2f1ff"), rgba("3f7fc4"), 6)],
    "simple_06": [(union(ellipse(180, 140, 165, 88), tail((260, 6), (200, 60), (245, 66))),
                   rgba("fff6cc"), rgba("b38b00"), 6)],
    # Manga: bursts and shouts.
    "manga_01": [(star(180, 120, 172, 114, 16, 0.72), WHITE, INK, 6)],
    "manga_02": [(star(180, 120, 172, 114, 12, 0.62, phase=0.13), rgba("ffe14d"), INK, 7)],
    "manga_03": [(star(180, 120, 174, 114, 24, 0.84, jitter=(1.0, 0.93, 1.0, 0.9, 0.97)), WHITE, INK, 5)],
    "manga_04": [(scallop(180, 118, 148, 84, 18, 22), rgba("f3e8ff"), rgba("7a4cc2"), 5)],
    "manga_05": [(star(180, 120, 172, 114, 14, 0.7, phase=0.2), rgba("1e1e28"), WHITE, 6)],
    # Accessory: decorated frames.
    "accessory_01": [(rounded_box(180, 120, 172, 112, 40), rgba("ffd6e5"), rgba("e0668f"), 6),
                     (rounded_box(180, 120, 152, 92, 28), WHITE, rgba("f29ab8"), 4)]
                    + [(heart(x, y, 15), rgba("e0668f"), None, 0)
                       for x, y in ((30, 30), (330, 30), (30, 212), (330, 212))],
    "accessory_02": [(ribbon(180, 120, 176, 62, 34), rgba("d94a5a"), rgba("8c2230"), 5),
                     (rounded_box(180, 120, 124, 52, 6), rgba("fff4e8"), rgba("8c2230"), 3)],
    "accessory_03": [(scallop(180, 120, 150, 92, 22, 18), rgba("c8f0d8"), rgba("3c9a63"), 4),
                     (ellipse(180, 120, 138, 80), WHITE, rgba("3c9a63"), 3)],
    "accessory_04": [(rounded_box(180, 120, 160, 100, 10), rgba("fffbe8"), rgba("c9a227"), 6),
                     (rounded_box(180, 120, 146, 86, 4), None, rgba("c9a227"), 2)]
                    + [(star(x, y, 22, 22, 5, 0.45, phase=-math.pi / 2), rgba("f2c230"), rgba("9c7a12"), 2)
                       for x, y in ((24, 24), (336, 24), (24, 216), (336, 216))],
}


def make(args):
    key, out_dir = args
    layers = [(shape, fill or (0, 0, 0, 0), outline, width) for shape, fill, outline, width in BALLOONS[key]]
    with open(os.path.join(out_dir, key + ".png"), "wb") as f:
        f.write(png(paint(layers)))
    return key


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "resources/UI/SpriteHolder/Pictures"
    with Pool() as pool:
        for key in pool.imap_unordered(make, [(k, out_dir) for k in BALLOONS]):
            print(key)


if __name__ == "__main__":
    main()
