#!/usr/bin/env python3
"""Draws the rate-the-app flow's four alien animations as Lottie files.

Only what Qt Lottie 6.4 plays is used: shape layers holding groups of ellipses, rectangles and
paths with solid fills and strokes, and transforms animated with keyframes in the classic form
(each keyframe carries its start and end value, a last keyframe carries only its time). Animated
positions have a single segment, because the player spreads one easing over all segments of a
spatial property. A keyframe segment spans at least two frames (a one-frame
segment takes its end value from its first frame on). Every animation ends at rest a few frames
before its last frame, and every layer outlives the composition, so the last frame shows the
finished drawing.

Run it after changing the artwork; the generated files are kept in the repository:
    python3 Kudomat/tools/make_animations.py [output folder]
"""

import json
import math
import os
import sys

SIZE = 512
FRAME_RATE = 30
LAST_FRAME = 60  # two seconds

EASE_OUT = {"x": [0.58], "y": [1]}
EASE_IN = {"x": [0.42], "y": [0]}


def rgb(r, g, b):
    return [round(r / 255, 4), round(g / 255, 4), round(b / 255, 4), 1]


GREEN = rgb(132, 214, 88)
GREEN_DARK = rgb(62, 140, 46)
GREEN_LIGHT = rgb(196, 240, 150)
EYE = rgb(18, 22, 30)
WHITE = rgb(255, 255, 255)
PINK = rgb(255, 120, 150)
RED = rgb(236, 44, 76)
GOLD = rgb(255, 208, 64)
ORANGE = rgb(240, 140, 30)
PURPLE = rgb(150, 90, 230)
TONGUE = rgb(240, 96, 120)


# --- values -----------------------------------------------------------------------------------

def static(value):
    return {"a": 0, "k": value}


def animated(keys):
    """keys: (frame, value) pairs in time order; each segment eases in and out."""
    frames = []
    for (start, value), (_, following) in zip(keys, keys[1:]):
        frames.append({"t": start, "s": as_list(value), "e": as_list(following),
                       "o": EASE_IN, "i": EASE_OUT})
    frames.append({"t": keys[-1][0]})
    return {"a": 1, "k": frames}


def as_list(value):
    return value if isinstance(value, list) else [value]


def value(v):
    return animated(v) if isinstance(v, tuple) else static(v)


# --- shapes -----------------------------------------------------------------------------------

def transform(position=(0, 0), anchor=(0, 0), scale=100, rotation=0, opacity=100):
    """A group's transform; each argument is a value or a tuple of (frame, value) keys."""
    def pair(v):
        if isinstance(v, tuple) and isinstance(v[0], tuple):
            return animated([(f, list(p) if isinstance(p, (list, tuple)) else [p, p]) for f, p in v])
        return static(list(v))

    def scale_value(v):
        if isinstance(v, tuple):
            return animated([(f, s if isinstance(s, list) else [s, s]) for f, s in v])
        return static(v if isinstance(v, list) else [v, v])

    return {"ty": "tr", "p": pair(position), "a": pair(anchor), "s": scale_value(scale),
            "r": value(rotation), "o": value(opacity), "nm": "Transform"}


def group(name, items, **placement):
    return {"ty": "gr", "nm": name, "it": items + [transform(**placement)]}


def ellipse(cx, cy, w, h):
    return {"ty": "el", "p": static([cx, cy]), "s": static([w, h]), "d": 1, "nm": "Ellipse"}


def rect(cx, cy, w, h, radius):
    return {"ty": "rc", "p": static([cx, cy]), "s": static([w, h]), "r": static(radius), "d": 1, "nm": "Rectangle"}


def path(points, closed=True, tangents=None):
    """points: vertices; tangents: (in, out) pairs relative to each vertex (straight lines if absent)."""
    tangents = tangents or [((0, 0), (0, 0))] * len(points)
    return {"ty": "sh", "d": 1, "nm": "Path", "ks": static({
        "v": [list(p) for p in points],
        "i": [list(t[0]) for t in tangents],
        "o": [list(t[1]) for t in tangents],
        "c": closed})}


def fill(colour, opacity=100):
    return {"ty": "fl", "c": static(colour), "o": static(opacity), "r": 1, "nm": "Fill"}


def stroke(colour, width, opacity=100):
    return {"ty": "st", "c": static(colour), "o": static(opacity), "w": static(width),
            "lc": 2, "lj": 2, "ml": 4, "nm": "Stroke"}


def layer(index, name, shapes, scale=100, rotation=0, opacity=100, position=(SIZE / 2, SIZE / 2),
          anchor=(SIZE / 2, SIZE / 2)):
    def ks_pair(v):
        if isinstance(v, tuple) and isinstance(v[0], tuple):
            return animated([(f, [p[0], p[1], 0]) for f, p in v])
        return static([v[0], v[1], 0])

    def ks_scale(v):
        if isinstance(v, tuple):
            return animated([(f, [s, s, 100]) for f, s in v])
        return static([v, v, 100])

    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0, "bm": 0,
            "ks": {"o": value(opacity), "r": value(rotation), "p": ks_pair(position),
                   "a": static([anchor[0], anchor[1], 0]), "s": ks_scale(scale)},
            "shapes": shapes, "ip": 0, "op": LAST_FRAME + 30, "st": 0}


# --- drawings ---------------------------------------------------------------------------------

def heart(size):
    """A heart around (0, 0), `size` wide."""
    k = size / 80
    pts = [(0, -16 * k), (-40 * k, -4 * k), (0, 40 * k), (40 * k, -4 * k)]
    tangents = [((6 * k, -22 * k), (-6 * k, -22 * k)),
                ((0, -30 * k), (0, 22 * k)),
                ((-18 * k, -14 * k), (18 * k, -14 * k)),
                ((0, 22 * k), (0, -30 * k))]
    return path(pts, True, tangents)


def star(points, outer, inner):
    vertices = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / points
        vertices.append((round(radius * math.cos(angle), 2), round(radius * math.sin(angle), 2)))
    return path(vertices)


def spiral(turns, radius):
    steps = int(turns * 24)
    vertices = []
    for i in range(steps + 1):
        t = i / steps
        angle = t * turns * 2 * math.pi
        r = t * radius
        vertices.append((round(r * math.cos(angle), 2), round(r * math.sin(angle), 2)))
    return path(vertices, closed=False)


def head():
    """The alien's head, wide at the brow and narrow at the chin, with its antennae."""
    outline = path([(256, 96), (440, 250), (256, 460), (72, 250)], True,
                   [((-110, 0), (110, 0)), ((0, -100), (0, 110)), ((86, 0), (-86, 0)), ((0, 110), (0, -100))])
    antennae = [
        group("Left antenna", [path([(196, 112), (150, 44)], closed=False), stroke(GREEN_DARK, 12)]),
        group("Right antenna", [path([(316, 112), (362, 44)], closed=False), stroke(GREEN_DARK, 12)]),
        group("Left tip", [ellipse(148, 40, 36, 36), fill(GREEN), stroke(GREEN_DARK, 8)]),
        group("Right tip", [ellipse(364, 40, 36, 36), fill(GREEN), stroke(GREEN_DARK, 8)]),
    ]
    face = group("Head", [outline, fill(GREEN), stroke(GREEN_DARK, 10)])
    shine = group("Shine", [ellipse(206, 160, 84, 40), fill(GREEN_LIGHT, 70)],
                  position=(206, 160), anchor=(206, 160), rotation=-18)
    return [shine, face] + antennae


def almond_eye(name, cx, cy, tilt, scale=100, opacity=100):
    """A big black almond eye with a white glint, centred at (cx, cy)."""
    return group(name, [
        group("Glint", [ellipse(cx - 16, cy - 12, 22, 16), fill(WHITE)]),
        group("Eye", [ellipse(cx, cy, 112, 70), fill(EYE)]),
    ], position=(cx, cy), anchor=(cx, cy), rotation=tilt, scale=scale, opacity=opacity)


def smile(width, depth, colour=EYE, line=9, y=372):
    half = width / 2
    return group("Smile", [path([(256 - half, y), (256 + half, y)], closed=False,
                                tangents=[((0, 0), (half * 0.5, depth)), ((-half * 0.5, depth), (0, 0))]),
                           stroke(colour, line)])


def pop_in():
    """The whole alien grows in with a small overshoot."""
    return ((0, 0), (9, 112), (15, 96), (20, 100))


def composition(name, layers):
    return {"v": "5.1.0", "fr": FRAME_RATE, "ip": 0, "op": LAST_FRAME, "w": SIZE, "h": SIZE,
            "nm": name, "ddd": 0, "assets": [], "layers": layers}


def love():
    """The alien's eyes turn into hearts; small hearts float up and stay around its head."""
    eyes = [almond_eye("Left eye", 186, 270, 24, opacity=((16, 100), (24, 0))),
            almond_eye("Right eye", 326, 270, -24, opacity=((16, 100), (24, 0)))]
    heart_eyes = [
        group("Left heart eye", [heart(104), fill(RED), stroke(rgb(170, 20, 50), 6)],
                  position=(186, 268), scale=((18, 0), (28, 122), (34, 92), (40, 100))),
        group("Right heart eye", [heart(104), fill(RED), stroke(rgb(170, 20, 50), 6)],
                  position=(326, 268), scale=((18, 0), (28, 122), (34, 92), (40, 100))),
    ]
    cheeks = [group("Cheeks", [ellipse(150, 350, 50, 26), ellipse(362, 350, 50, 26), fill(PINK, 80)],
                    opacity=((24, 0), (34, 100)))]
    alien = layer(4, "Alien", heart_eyes + eyes + cheeks + [smile(70, 26)] + head(), scale=pop_in())
    floating = []
    for index, (start, end, size, delay) in enumerate([((300, 300), (420, 120), 56, 22),
                                                        ((220, 300), (88, 150), 44, 28),
                                                        ((256, 260), (256, 44), 36, 34)]):
        floating.append(layer(index + 1, "Floating heart %d" % (index + 1),
                              [group("Heart", [heart(size), fill(RED), stroke(rgb(170, 20, 50), 4)])],
                              position=((delay, start), (delay + 20, end)), anchor=(0, 0),
                              scale=((delay, 0), (delay + 10, 110), (delay + 16, 100)),
                              opacity=((delay, 0), (delay + 4, 100))))
    return composition("Alien love", floating + [alien])


def star_eyes():
    """The alien's eyes spin into gold stars; sparkles twinkle and settle beside it."""
    eyes = [almond_eye("Left eye", 186, 270, 24, opacity=((14, 100), (22, 0))),
            almond_eye("Right eye", 326, 270, -24, opacity=((14, 100), (22, 0)))]
    stars = [
        group("Left star eye", [star(5, 62, 28), fill(GOLD), stroke(ORANGE, 6)],
              position=(186, 272), rotation=((16, -180), (40, 0)),
              scale=((16, 0), (32, 118), (40, 100))),
        group("Right star eye", [star(5, 62, 28), fill(GOLD), stroke(ORANGE, 6)],
              position=(326, 272), rotation=((16, 180), (40, 0)),
              scale=((16, 0), (32, 118), (40, 100))),
    ]
    mouth = group("Open smile", [path([(206, 356), (306, 356)], True,
                                      [((0, 0), (10, 52)), ((-10, 52), (0, 0))]),
                                 fill(EYE)])
    alien = layer(4, "Alien", stars + eyes + [mouth] + head(), scale=pop_in())
    sparkles = []
    for index, (x, y, size, delay) in enumerate([(430, 110, 40, 24), (76, 170, 30, 30), (446, 380, 26, 36)]):
        sparkles.append(layer(index + 1, "Sparkle %d" % (index + 1),
                              [group("Sparkle", [star(4, size, size * 0.3), fill(GOLD)], position=(x, y),
                                     rotation=((delay, 0), (delay + 20, 90)),
                                     scale=((delay, 0), (delay + 8, 130), (delay + 14, 70), (delay + 20, 100)))]))
    return composition("Alien star eyes", sparkles + [alien])


def hypnotize():
    """Spirals turn in the alien's eyes while it sways, then it stops, dazed."""
    def spiral_eye(name, cx, tilt, direction):
        return group(name, [
            group("Spiral", [spiral(3, 46), stroke(WHITE, 7)],
                  rotation=((10, 0), (50, direction * 720))),
            group("Eye", [ellipse(0, 0, 112, 76), fill(EYE)], rotation=tilt),
        ], position=(cx, 270))

    eyes = [spiral_eye("Left eye", 186, 24, 1), spiral_eye("Right eye", 326, -24, 1)]
    mouth = group("Wavy mouth", [path([(214, 374), (242, 374), (270, 374), (298, 374)], closed=False,
                                      tangents=[((0, 0), (8, -12)), ((-8, -12), (8, 12)),
                                                ((-8, 12), (8, -12)), ((-8, -12), (0, 0))]),
                                 stroke(EYE, 8)])
    rings = layer(1, "Rings", [
        group("Outer ring", [ellipse(256, 270, 470, 470), stroke(PURPLE, 6, 60)],
              position=(256, 270), anchor=(256, 270), scale=((20, 40), (50, 100)), opacity=((20, 0), (30, 100))),
        group("Inner ring", [ellipse(256, 270, 400, 400), stroke(PURPLE, 4, 40)],
              position=(256, 270), anchor=(256, 270), scale=((26, 40), (50, 100)), opacity=((26, 0), (36, 100))),
    ])
    alien = layer(2, "Alien", eyes + [mouth] + head(), scale=pop_in(),
                  rotation=((14, 0), (24, -6), (34, 6), (44, -3), (50, 0)))
    return composition("Alien hypnotize", [alien, rings])


def poke():
    """A finger pokes the alien's cheek; it squints, sticks its tongue out and winks."""
    open_eye = almond_eye("Left eye", 186, 270, 24)
    wink = group("Right eye", [
        group("Open", [ellipse(326, 270, 112, 70), fill(EYE)], position=(326, 270), anchor=(326, 270),
              rotation=-24, scale=((25, [100, 100]), (31, [100, 8])), opacity=((31, 100), (33, 0))),
        group("Closed", [path([(284, 278), (368, 262)], closed=False,
                              tangents=[((0, 0), (24, -22)), ((-24, -20), (0, 0))]), stroke(EYE, 10)],
              opacity=((31, 0), (33, 100))),
    ])
    tongue = group("Tongue", [rect(276, 392, 40, 52, 20), fill(TONGUE)],
                   position=(276, 368), anchor=(276, 368), scale=((30, [100, 0]), (40, [100, 100])))
    mouth = smile(84, 22, y=366)
    alien = layer(2, "Alien", [open_eye, wink, mouth, tongue] + head(), scale=pop_in(),
                  rotation=((20, 0), (26, -9), (34, 3), (40, 0)))
    finger = layer(1, "Finger", [
        group("Finger", [rect(520, 330, 150, 44, 22), fill(rgb(250, 200, 160)), stroke(rgb(200, 140, 100), 6)]),
        group("Nail", [rect(458, 330, 26, 30, 10), fill(rgb(255, 230, 215))]),
    ], position=((14, (SIZE / 2 + 200, SIZE / 2)), (24, (SIZE / 2 - 30, SIZE / 2))),
        opacity=((30, 100), (42, 0)))
    return composition("Alien poke", [finger, alien])


ANIMATIONS = {
    "114057-alien-love-emoji-animation": love,
    "114064-alien-star-eye-emoji-animation": star_eyes,
    "113923-alien-hypnotize-emoji-animation": hypnotize,
    "114062-alien-poke-emoji-animation": poke,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "animations")
    os.makedirs(folder, exist_ok=True)
    for name, draw in ANIMATIONS.items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(draw(), out, separators=(",", ":"))
            out.write("\n")


if __name__ == "__main__":
    main()
