#!/usr/bin/env python3
"""Scripted drawings of the game's symbols and face parts in the styles players use, and of shapes
the sets know and refuse.

A player copies the little picture beside a choice, but not the way it was drawn: a circle is begun
anywhere and drawn either way round, closed with an overlap or a gap; a dollar sign gets its line
first or last; a heart is one stroke or two halves. Each symbol below is a function of such style
choices that returns its strokes; a drawing is written as a scripted input file (one pointer event
per frame, 60 frames a second, screen pixels from the bottom left of a 1080 x 1920 screen), the
format `gesture-tool record --script`, `gesture-tool vary` and `gesture-tool rates` read.

  make_styles.py templates CONTENT_DIR
      Writes the fixed styles each set's templates are recorded from:
      CONTENT_DIR/GestureSet/<Symbol>/<style>.input and CONTENT_DIR/GestureSet/Refused/<Shape>/<style>.input.
  make_styles.py sample OUT_DIR [--seed S] [--count N]
      Writes N drawings of every symbol and face part (default 16, seed 2) with styles picked at
      random: OUT_DIR/<Symbol>/<Symbol>~NN.input, each with a comment line naming its style; and
      N drawings of each unrelated shape under OUT_DIR/Unrelated/<Shape>/.

The same arguments write the same files on every machine: Python's random.Random (Mersenne Twister)
with a fixed seed, plain float arithmetic and fixed formatting. Plain Python, nothing to install.
Run from the repository root, for example:
  python3 tools/gesture-styles/make_styles.py templates content
  python3 tools/gesture-styles/make_styles.py sample tests/data/gesture-styles --seed 2
"""
import math
import os
import random
import sys

SCREEN_CENTRE = (540.0, 960.0)
SIZE = 400.0  # pixels across the larger side
STEP = 20.0  # pixels between two frames' pointer positions (1200 px/s)
PAUSE = 8  # frames between one stroke's release and the next press

TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------
# Paths. A path is a list of (x, y) in symbol units, y up; a drawing is a list of paths (strokes).


def arc(cx, cy, rx, ry, a0, a1, n=48):
    """Points of an ellipse arc from angle a0 to a1 (radians, either direction)."""
    count = max(2, int(abs(a1 - a0) / TAU * n) + 1)
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / (count - 1)),
             cy + ry * math.sin(a0 + (a1 - a0) * i / (count - 1))) for i in range(count)]


def line(x0, y0, x1, y1, n=8):
    return [(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n) for i in range(n + 1)]


def polyline(*corners):
    out = []
    for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
        seg = line(x0, y0, x1, y1)
        out.extend(seg if not out else seg[1:])
    return out


def join(*parts):
    out = []
    for p in parts:
        out.extend(p if not out else p[1:] if out[-1] == p[0] else p)
    return out


def loop(start_deg, clockwise, aspect=1.0, closure=0.0, spiral=0.0, cx=0.0, cy=0.0, r=1.0):
    """An oval begun at start_deg, once round plus `closure` of a turn (negative: a gap), its
    radius growing by `spiral` over the turn."""
    sweep = TAU * (1.0 + closure) * (-1.0 if clockwise else 1.0)
    a0 = math.radians(start_deg)
    rx, ry = r * math.sqrt(aspect), r / math.sqrt(aspect)
    n = max(8, int(48 * (1.0 + abs(closure))))
    pts = []
    for i in range(n + 1):
        t = i / n
        k = 1.0 + spiral * t
        a = a0 + sweep * t
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def reverse(path):
    return list(reversed(path))


# ---------------------------------------------------------------------------------------------
# The symbols. Each takes its style choices as keyword arguments and returns its strokes.


def tape(start=90, clockwise=False, aspect=1.0, closure=0.0, spiral=0.0):
    return [loop(start, clockwise, aspect, closure, spiral)]


def eye(start=180, clockwise=False, aspect=1.4, closure=0.0, almond=0.0, two_lids=False):
    """An eye: an oval, or with `almond` > 0 two lids meeting in corners; `two_lids` draws the upper
    and the lower lid as strokes of their own, both from the left corner."""
    rx, ry = math.sqrt(aspect), 1.0 / math.sqrt(aspect)
    if almond > 0.0 or two_lids:
        bulge = ry * (1.0 + almond)

        def lid(sign):
            return [(-rx + 2.0 * rx * i / 24, sign * bulge * math.sin(math.pi * i / 24) ** (1.0 + almond))
                    for i in range(25)]

        upper, lower = lid(1.0), lid(-1.0)
        if two_lids:
            return [upper, lower]
        # One stroke from the left corner along the upper lid and back along the lower one.
        path = join(upper, reverse(lower))
        return [reverse(path) if clockwise else path]
    return [loop(start, clockwise, aspect, closure)]


def cash(line_first=False, line_up=False, line_length=1.0, two_lines=False, s_width=1.0):
    """A dollar sign: an S from its upper right end, and a line down through it."""
    w = 0.55 * s_width
    upper = arc(0.0, 0.42, w, 0.38, math.radians(20), math.radians(270))
    lower = arc(0.0, -0.34, w, 0.38, math.radians(90), math.radians(-160))
    s = join(upper, lower)
    lines = []
    for x in ([-0.08, 0.08] if two_lines else [0.0]):
        top, bottom = 0.95 * line_length, -0.95 * line_length
        lines.append(line(x, bottom, x, top) if line_up else line(x, top, x, bottom))
    return lines + [s] if line_first else [s] + lines


def leash(clockwise=False, loop_size=1.0, loop_apart=False, line_length=1.0, angle=45.0, closure=0.0):
    """A leash: a line up to the right (`angle` degrees from the horizontal) ending in a loop, the
    handle (or the loop as a stroke of its own)."""
    r = 0.28 * loop_size
    a = math.radians(angle)
    end = (0.0, 0.0)
    start = (-1.84 * line_length * math.cos(a), -1.84 * line_length * math.sin(a))
    cx, cy = r * math.cos(a), r * math.sin(a)
    handle = loop(math.degrees(a) + 180.0, clockwise, 1.0, closure, 0.0, cx, cy, r)
    if loop_apart:
        return [line(*start, *end), handle]
    return [join(line(*start, *end), handle)]


def meat(clockwise=False, knob=1.0, three_strokes=False, length=1.0):
    """A bone: a small loop, a line to the right, another small loop."""
    r = 0.22 * knob
    left, right = -0.8 * length, 0.8 * length
    first = loop(0, not clockwise, 1.0, 0.0, 0.0, left - r, 0.0, r)
    bar = line(left, 0.0, right, 0.0)
    second = loop(180, clockwise, 1.0, 0.0, 0.0, right + r, 0.0, r)
    if three_strokes:
        return [first, bar, second]
    return [join(first, bar, second)]


def hammer(handle_first=False, head_leftward=False, handle_up=False, head=1.0, handle=1.0):
    """A hammer: the head across the top, the handle straight down from its middle."""
    hw = 0.55 * head
    across = line(hw, 0.7, -hw, 0.7) if head_leftward else line(-hw, 0.7, hw, 0.7)
    bottom = 0.7 - 1.6 * handle
    down = line(0.0, bottom, 0.0, 0.7) if handle_up else line(0.0, 0.7, 0.0, bottom)
    return [down, across] if handle_first else [across, down]


def rope(swings=2.5, start_down=False, amplitude=1.0, sharp=0.0):
    """A rope: a wave from left to right; `sharp` pulls the crests towards points."""
    n = int(24 * swings)
    pts = []
    for i in range(n + 1):
        t = i / n
        s = math.sin(TAU * swings * t)
        s = math.copysign(abs(s) ** (1.0 - 0.6 * sharp), s)
        pts.append((-1.0 + 2.0 * t, (-1.0 if start_down else 1.0) * 0.28 * amplitude * s))
    return [pts]


def flower(stem_first=False, clockwise=False, head_start=-90, one_stroke=False, stem=1.0, head=1.0):
    """A flower: a round head, then the stem straight down (or up the stem into the head)."""
    r = 0.4 * head
    cy = 0.55
    joint = (0.0, cy - r)
    bottom = (0.0, joint[1] - 1.1 * stem)
    if one_stroke:
        return [join(line(*bottom, *joint), loop(-90, clockwise, 1.0, 0.0, 0.0, 0.0, cy, r))]
    ring = loop(head_start, clockwise, 1.0, 0.0, 0.0, 0.0, cy, r)
    stem_path = line(*joint, *bottom)
    return [stem_path, ring] if stem_first else [ring, stem_path]


def underwear(from_left=False, waist_apart=False, legs=0.0, depth=1.0):
    """A pair of briefs: the waistband left to right, down the right leg, across, up the left leg;
    `legs` curves the leg openings."""
    top = 0.45
    low = top - 0.9 * depth
    crotch_w = 0.22
    leg_mid = (0.55 - 0.12 * legs, top - 0.65 * (top - low))
    right_leg = polyline((0.85, top), leg_mid, (crotch_w, low))
    left_leg = [(-x, y) for (x, y) in right_leg]
    waist = line(-0.85, top, 0.85, top)
    if waist_apart:
        u = join(left_leg, line(-crotch_w, low, crotch_w, low), reverse(right_leg))
        return [waist, u]
    path = join(waist, right_leg, line(crotch_w, low, -crotch_w, low), reverse(left_leg))
    return [reverse(path) if from_left else path]


def heart(start="point", clockwise=False, two_halves=False, round_=1.0, width=1.0, overshoot=0.0, tails=0.0):
    """A heart: two lobes meeting in the dip at the top and the point at the bottom. One stroke
    begins at the point or at the dip and goes either way round; `two_halves` draws each side from
    the dip down to the point. `overshoot` carries the stroke on round past where it began, `tails`
    straight on beyond the point at both ends, as a quick hand closing the shape does."""
    def at(t):
        x = 16.0 * math.sin(t) ** 3 * width
        y = 13.0 * math.cos(t) - 5.0 * math.cos(2 * t) - 2.0 * math.cos(3 * t) - math.cos(4 * t)
        return (x, y * round_ if y > 0.0 else y)

    n = 64
    if two_halves:
        return [[at(-math.pi * i / (n // 2)) for i in range(n // 2 + 1)],
                [at(math.pi * i / (n // 2)) for i in range(n // 2 + 1)]]
    t0 = math.pi if start == "point" else 0.0
    sign = 1.0 if clockwise else -1.0  # t growing goes from the dip to the right: clockwise
    extra = int(n * overshoot)
    path = [at(t0 + sign * TAU * i / n) for i in range(n + 1 + extra)]
    if tails > 0.0:
        # Begun a little before the point and carried on past it, straight: the quick hand's cross.
        def beyond(p, q):
            d = math.hypot(p[0] - q[0], p[1] - q[1])
            return (p[0] + (p[0] - q[0]) / d * tails * 30.0, p[1] + (p[1] - q[1]) / d * tails * 30.0)
        path = [beyond(path[0], path[2])] + path + [beyond(path[-1], path[-3])]
    return [path]


def lightning(from_bottom=False, step=1.0, slant=1.0, zigs=1, tilt=0.0):
    """A lightning bolt: from the top right down to the left, a short step to the right, down to the
    left again (`zigs` steps); `tilt` turns it by that many degrees (anticlockwise)."""
    corners = [(0.45 * slant, 1.0)]
    segments = zigs + 1
    for k in range(zigs):
        y = 1.0 - 2.0 * (k + 1) / segments
        corners.append((-0.35 * slant, y + 0.08))
        corners.append((0.2 * slant * step, y - 0.08))
    corners.append((-0.45 * slant, -1.0))
    t = math.radians(tilt)
    corners = [(x * math.cos(t) - y * math.sin(t), x * math.sin(t) + y * math.cos(t)) for (x, y) in corners]
    path = polyline(*corners)
    return [reverse(path) if from_bottom else path]


def eyebrow(leftward=False, height=1.0, tilt=0.0, flat_top=0.0):
    """An eyebrow: an arch from the left up and over to the right."""
    pts = []
    for i in range(31):
        t = i / 30
        x = -1.0 + 2.0 * t
        bump = math.sin(math.pi * t)
        bump = bump ** (1.0 - 0.5 * flat_top)
        pts.append((x, 0.35 * height * bump + tilt * 0.25 * x))
    return [reverse(pts) if leftward else pts]


def mouth(leftward=False, depth=1.0, corners=0.0, width=1.0, tilt=0.0, reach=0.0):
    """A mouth: a wide smile from the left down round the bottom and up to the right; `corners`
    flicks its ends up, `tilt` raises its right side, `reach` carries its left end further up."""
    pts = []
    start = math.pi - reach * math.pi / 4.0
    for i in range(33):
        t = i / 32
        a = start + (2.0 * math.pi - start) * t
        x = width * math.cos(a)
        y = 0.55 * depth * math.sin(a)
        pts.append((x, y + tilt * 0.25 * x))
    if corners > 0.0:
        pts = join([(-width - 0.12 * corners, 0.15 * corners)], pts, [(width + 0.12 * corners, 0.15 * corners)])
    return [reverse(pts) if leftward else pts]


# Shapes that are none of the symbols: the sets know them so as to refuse them.


def star(start=234, clockwise=True):
    """A five-pointed star in one stroke, from one point to the next but one."""
    pts = []
    a0 = math.radians(start)
    for k in range(6):
        a = a0 + (-1.0 if clockwise else 1.0) * k * 2.0 * TAU / 5.0
        pts.append((math.cos(a), math.sin(a)))
    return [polyline(*pts)]


def cross(one_stroke=False, first_right=False):
    """An x: two strokes from the upper corners down, or in one stroke down, up the side, down."""
    a = line(-0.8, 1.0, 0.8, -1.0)
    b = line(0.8, 1.0, -0.8, -1.0)
    if one_stroke:
        return [join(a, line(0.8, -1.0, 0.8, 1.0), b)]
    return [b, a] if first_right else [a, b]


def triangle(start="top", clockwise=False):
    corners = [(0.0, 1.0), (1.0, -0.8), (-1.0, -0.8)]
    if start == "left":
        corners = [(-1.0, -0.8), (0.0, 1.0), (1.0, -0.8)]
    if clockwise:
        corners = [corners[0]] + list(reversed(corners[1:]))
    return [polyline(*(corners + [corners[0]]))]


def check(short=0.35):
    return [polyline((-0.9 * short * 2, 0.1), (-0.25, -0.9), (0.9, 1.0))]


def caret(width=0.7):
    return [polyline((-width, -1.0), (0.0, 1.0), (width, -1.0))]


def vee(width=0.7):
    return [polyline((-width, 1.0), (0.0, -1.0), (width, 1.0))]


def delete_mark():
    """The proofreader's delete: down to the right, back along the bottom, up to the right."""
    return [polyline((-0.8, 1.0), (0.8, -1.0), (-0.8, -1.0), (0.8, 1.0))]


def arrow(two_strokes=False, angle=31.0, head=1.0):
    """An arrow up to the right: the shaft, then the head's two barbs from its tip."""
    a = math.radians(angle)
    tip = (math.cos(a), math.sin(a))
    shaft = line(-tip[0], -tip[1], *tip)

    def barb(turn):
        b = a + math.pi + math.radians(turn)
        return (tip[0] + 0.6 * head * math.cos(b), tip[1] + 0.6 * head * math.sin(b))

    upper, lower = barb(-28.0), barb(28.0)
    if two_strokes:
        return [shaft, polyline(upper, tip, lower)]
    return [join(shaft, polyline(tip, upper, tip, lower))]


def bracket(right=False, depth=0.5):
    d = depth
    pts = [(d, 1.0), (0.0, 1.0), (0.0, -1.0), (d, -1.0)]
    if right:
        pts = [(-x, y) for (x, y) in pts]
    return [polyline(*pts)]


def rectangle(clockwise=False, aspect=1.0):
    """A box from its top left corner."""
    w, h = math.sqrt(aspect), 1.0 / math.sqrt(aspect)
    corners = [(-w, h), (-w, -h), (w, -h), (w, h), (-w, h)]
    if clockwise:
        corners = [(-w, h), (w, h), (w, -h), (-w, -h), (-w, h)]
    return [polyline(*corners)]


def question_mark(hook=1.0):
    """A question mark without its dot: the hook from its left end over and round, then the stem."""
    r = 0.45 * hook
    top = arc(0.0, 0.5, r, r, math.radians(170), math.radians(-90), 40)
    return [join(top, line(top[-1][0], top[-1][1], 0.0, -1.0))]


def brace(right=False):
    """A curly brace from its top end: in, down, a point out to the side at the middle, down, out."""
    pts = join(arc(0.3, 0.75, 0.3, 0.25, math.radians(90), math.radians(180), 12), line(0.0, 0.75, 0.0, 0.15),
               arc(-0.3, 0.15, 0.3, 0.15, math.radians(0), math.radians(-90), 8),
               arc(-0.3, -0.15, 0.3, 0.15, math.radians(90), math.radians(0), 8), line(0.0, -0.15, 0.0, -0.75),
               arc(0.3, -0.75, 0.3, 0.25, math.radians(180), math.radians(270), 12))
    if right:
        pts = [(-x, y) for (x, y) in pts]
    return [pts]


def pigtail():
    """A line from the left that curls once round a loop and goes on to the right."""
    return [join(line(-1.0, 0.0, 0.0, 0.0), loop(-90, False, 1.0, 0.0, 0.0, 0.0, 0.4, 0.4), line(0.0, 0.0, 1.0, 0.0))]


def zigzag(teeth=2):
    corners = []
    for k in range(2 * teeth + 1):
        corners.append((-1.0 + 2.0 * k / (2 * teeth), 0.6 if k % 2 == 0 else -0.6))
    return [polyline(*corners)]


def scribble(turns=4):
    pts = []
    for i in range(turns * 16 + 1):
        t = i / (turns * 16)
        pts.append((0.9 * math.sin(TAU * turns * t), -0.6 + 1.2 * t))
    return [pts]


def straight(angle=90):
    a = math.radians(angle)
    return [line(-math.cos(a), -math.sin(a), math.cos(a), math.sin(a), 16)]


# ---------------------------------------------------------------------------------------------
# Templates: the fixed styles each symbol's template file holds beside its recorded picture.

TEMPLATE_STYLES = {
    "Tape": [
        ("top-clockwise", tape, dict(start=90, clockwise=True)),
        ("right-anticlockwise", tape, dict(start=0)),
        ("bottom-clockwise-overlap", tape, dict(start=-90, clockwise=True, closure=0.15)),
        ("left-anticlockwise-gap", tape, dict(start=180, closure=-0.08)),
        ("wide-top-anticlockwise", tape, dict(start=90, aspect=1.35)),
        ("tall-top-clockwise", tape, dict(start=100, clockwise=True, aspect=0.78, closure=0.06)),
    ],
    "Eyes": [
        ("left-clockwise", eye, dict(start=180, clockwise=True)),
        ("top-anticlockwise-round", eye, dict(start=90, aspect=1.1)),
        ("almond", eye, dict(almond=0.3)),
        ("two-lids", eye, dict(two_lids=True)),
        ("two-lids-wide", eye, dict(two_lids=True, aspect=1.9)),
        ("round-overlap", eye, dict(start=60, clockwise=True, aspect=1.0, closure=0.12)),
    ],
    "Cash": [
        ("line-first", cash, dict(line_first=True)),
        ("line-up", cash, dict(line_up=True, line_length=0.85)),
        ("two-lines", cash, dict(two_lines=True)),
        ("narrow", cash, dict(s_width=0.75, line_length=0.85)),
        ("narrow-long-line", cash, dict(s_width=0.7, line_length=1.15)),
    ],
    "Leash": [
        ("clockwise-loop", leash, dict(clockwise=True)),
        ("loop-apart", leash, dict(loop_apart=True)),
        ("big-loop", leash, dict(loop_size=1.4, line_length=0.8)),
        ("shallow", leash, dict(angle=28.0, clockwise=True)),
        ("steep", leash, dict(angle=62.0, loop_size=1.2)),
        ("open-loop", leash, dict(angle=40.0, loop_size=1.3, closure=-0.2)),
        ("small-loop", leash, dict(angle=36.0, loop_size=0.8, line_length=1.1)),
        ("loop-apart-shallow", leash, dict(angle=33.0, loop_apart=True, clockwise=True, loop_size=1.2)),
        ("shallow-small-loop", leash, dict(angle=30.0, loop_size=0.9)),
        ("small-loop-clockwise", leash, dict(angle=40.0, loop_size=1.0, clockwise=True)),
    ],
    "Meat": [
        ("clockwise-knobs", meat, dict(clockwise=True)),
        ("three-strokes", meat, dict(three_strokes=True)),
        ("big-knobs", meat, dict(knob=1.4, length=0.8)),
    ],
    "Hammer": [
        ("handle-first", hammer, dict(handle_first=True)),
        ("handle-up", hammer, dict(handle_up=True, head_leftward=True)),
        ("short-handle", hammer, dict(handle=0.75, head=1.15)),
        ("stubby", hammer, dict(handle=0.55, head=1.25, head_leftward=True)),
    ],
    "Rope": [
        ("two-swings", rope, dict(swings=2.0)),
        ("three-swings-down", rope, dict(swings=3.0, start_down=True)),
        ("sharp", rope, dict(swings=2.5, sharp=0.7, amplitude=1.2)),
        ("tall", rope, dict(swings=3.0, sharp=0.4, amplitude=1.6)),
        ("two-tall", rope, dict(swings=2.0, amplitude=1.5)),
    ],
    "Flower": [
        ("stem-first", flower, dict(stem_first=True)),
        ("one-stroke", flower, dict(one_stroke=True)),
        ("clockwise-head", flower, dict(clockwise=True, head=1.2, stem=0.8)),
    ],
    "Underwear": [
        ("from-left", underwear, dict(from_left=True)),
        ("waist-apart", underwear, dict(waist_apart=True)),
        ("curved-legs", underwear, dict(legs=1.0, depth=0.8)),
    ],
    "Heart": [
        ("from-dip", heart, dict(start="dip")),
        ("point-clockwise", heart, dict(clockwise=True)),
        ("two-halves", heart, dict(two_halves=True)),
        ("round", heart, dict(start="dip", clockwise=True, round_=1.3)),
        ("point-overshoot", heart, dict(clockwise=True, overshoot=0.12)),
        ("point-tails", heart, dict(tails=0.15)),
        ("point-tails-clockwise", heart, dict(clockwise=True, tails=0.15)),
        ("wide", heart, dict(start="dip", width=1.35, round_=0.9)),
    ],
    "Lightning": [
        ("from-bottom", lightning, dict(from_bottom=True)),
        ("two-steps", lightning, dict(zigs=2)),
        ("steep", lightning, dict(slant=0.7, step=1.3)),
        ("wide-step", lightning, dict(slant=1.25, step=1.4)),
        ("wide-leaning-right", lightning, dict(slant=1.2, tilt=-14.0)),
    ],
    "Eyebrows": [
        ("leftward", eyebrow, dict(leftward=True)),
        ("high", eyebrow, dict(height=1.5)),
        ("tilted", eyebrow, dict(tilt=0.6, flat_top=0.5)),
        ("tilted-down", eyebrow, dict(tilt=-0.5, flat_top=0.4, leftward=True)),
        ("flat", eyebrow, dict(height=0.7)),
    ],
    "Mouth": [
        ("leftward", mouth, dict(leftward=True)),
        ("corners", mouth, dict(corners=1.0)),
        ("lopsided", mouth, dict(leftward=True, tilt=-0.2, reach=0.5)),
        ("shallow", mouth, dict(depth=0.6, width=1.1)),
    ],
}

# Shapes refused: their own picture style first, then the others.
REFUSED_STYLES = {
    "Star": [("star", star, {}), ("anticlockwise", star, dict(clockwise=False)), ("from-top", star, dict(start=90))],
    "X": [("two-strokes", cross, {}), ("one-stroke", cross, dict(one_stroke=True))],
    "Triangle": [("top", triangle, {}), ("left-clockwise", triangle, dict(start="left", clockwise=True))],
    "Check": [("check", check, {})],
    "Caret": [("caret", caret, {}), ("wide", caret, dict(width=1.0))],
    "V": [("v", vee, {}), ("wide", vee, dict(width=1.0))],
    "Delete": [("delete", delete_mark, {})],
    "Arrow": [("one-stroke", arrow, {}), ("two-strokes", arrow, dict(two_strokes=True))],
    "Bracket": [("left", bracket, {}), ("right", bracket, dict(right=True))],
    "Rectangle": [("anticlockwise", rectangle, {}), ("clockwise-wide", rectangle, dict(clockwise=True, aspect=1.4))],
    "Question": [("question", question_mark, {})],
    "Brace": [("left", brace, {}), ("right", brace, dict(right=True))],
    "Pigtail": [("pigtail", pigtail, {})],
    "Zigzag": [("w", zigzag, {}), ("three-teeth", zigzag, dict(teeth=3))],
    "Scribble": [("scribble", scribble, {})],
    "Line": [("down", straight, dict(angle=-90)), ("across", straight, dict(angle=0)),
             ("slant", straight, dict(angle=45))],
}


# ---------------------------------------------------------------------------------------------
# Styles picked at random, for measuring.


def sample_style(symbol, r):
    u = r.uniform
    yes = lambda p=0.5: r.random() < p
    if symbol == "Tape":
        return tape, dict(start=u(0, 360), clockwise=yes(), aspect=math.exp(u(-0.2, 0.2)),
                          closure=u(-0.06, 0.15), spiral=u(-0.06, 0.06))
    if symbol == "Eyes":
        kind = r.choice(["oval", "oval", "almond", "two-lids"])
        if kind == "oval":
            return eye, dict(start=u(0, 360), clockwise=yes(), aspect=u(1.0, 1.6), closure=u(-0.06, 0.12))
        if kind == "almond":
            return eye, dict(clockwise=yes(), aspect=u(1.3, 1.8), almond=u(0.1, 0.4))
        return eye, dict(two_lids=True, aspect=u(1.3, 1.8))
    if symbol == "Cash":
        return cash, dict(line_first=yes(0.35), line_up=yes(0.3), line_length=u(0.75, 1.15), two_lines=yes(0.2),
                          s_width=u(0.8, 1.2))
    if symbol == "Leash":
        return leash, dict(clockwise=yes(), loop_size=u(0.8, 1.5), loop_apart=yes(0.3), line_length=u(0.7, 1.1),
                            closure=u(-0.1, 0.1))
    if symbol == "Meat":
        return meat, dict(clockwise=yes(), knob=u(0.8, 1.5), three_strokes=yes(0.3), length=u(0.7, 1.1))
    if symbol == "Hammer":
        return hammer, dict(handle_first=yes(0.3), head_leftward=yes(0.25), handle_up=yes(0.2), head=u(0.75, 1.3),
                            handle=u(0.7, 1.2))
    if symbol == "Rope":
        return rope, dict(swings=r.choice([2.0, 2.5, 3.0, 3.5]), start_down=yes(), amplitude=u(0.85, 1.4),
                          sharp=u(0.0, 0.6))
    if symbol == "Flower":
        return flower, dict(stem_first=yes(0.3), clockwise=yes(), one_stroke=yes(0.25), stem=u(0.7, 1.3),
                            head=u(0.8, 1.3), head_start=r.choice([-90, -90, 90, 0, 180]))
    if symbol == "Underwear":
        return underwear, dict(from_left=yes(0.3), waist_apart=yes(0.3), legs=u(-0.5, 1.0), depth=u(0.75, 1.2))
    if symbol == "Heart":
        return heart, dict(start=r.choice(["point", "dip"]), clockwise=yes(), two_halves=yes(0.3),
                           round_=u(0.8, 1.35), width=u(0.85, 1.15))
    if symbol == "Lightning":
        return lightning, dict(from_bottom=yes(0.3), step=u(0.8, 1.3), slant=u(0.8, 1.2), zigs=r.choice([1, 1, 2]))
    if symbol == "Eyebrows":
        return eyebrow, dict(leftward=yes(), height=u(0.7, 1.6), tilt=u(-0.5, 0.5), flat_top=u(0.0, 0.6))
    if symbol == "Mouth":
        return mouth, dict(leftward=yes(), depth=u(0.6, 1.2), corners=u(0.0, 1.0) if yes(0.4) else 0.0,
                           width=u(0.85, 1.2))
    raise KeyError(symbol)


def sample_unrelated(shape, r):
    u = r.uniform
    yes = lambda p=0.5: r.random() < p
    if shape == "Line":
        return straight, dict(angle=r.choice([90, -90, 0, 180, 45, -45, 135, -135]) + u(-10, 10))
    if shape == "Zigzag":
        return zigzag, dict(teeth=r.choice([2, 2, 3]))
    if shape == "Scribble":
        return scribble, dict(turns=r.choice([3, 4, 5, 6]))
    raise KeyError(shape)


SYMBOLS = ["Tape", "Cash", "Leash", "Meat", "Hammer", "Rope", "Flower", "Underwear", "Heart", "Lightning",
           "Eyes", "Eyebrows", "Mouth"]
UNRELATED = ["Line", "Zigzag", "Scribble"]


# ---------------------------------------------------------------------------------------------
# Writing.


def resample(path, step):
    """Points every `step` units along the path, its first and last point kept."""
    out = [path[0]]
    carried = 0.0
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        d = step - carried
        while d <= seg:
            t = d / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
            d += step
        carried = seg - (d - step)
    if math.hypot(out[-1][0] - path[-1][0], out[-1][1] - path[-1][1]) > 1e-9:
        out.append(path[-1])
    return out


def script(strokes, comment):
    """Scripted input: the strokes fitted SIZE pixels across the screen centre, one event a frame."""
    xs = [x for s in strokes for (x, _) in s]
    ys = [y for s in strokes for (_, y) in s]
    scale = SIZE / max(max(xs) - min(xs), max(ys) - min(ys))
    mx, my = (max(xs) + min(xs)) / 2.0, (max(ys) + min(ys)) / 2.0
    lines = ["# " + comment, "# Frames at 60 a second; pixels from the bottom left of a 1080 x 1920 screen."]
    frame = 1
    for stroke in strokes:
        placed = [(SCREEN_CENTRE[0] + (x - mx) * scale, SCREEN_CENTRE[1] + (y - my) * scale) for (x, y) in stroke]
        pts = resample(placed, STEP)
        for i, (x, y) in enumerate(pts):
            lines.append("f%d %s %.1f %.1f" % (frame, "press" if i == 0 else "move", x, y))
            frame += 1
        lines.append("f%d release" % frame)
        frame += PAUSE
    return "\n".join(lines) + "\n"


def describe(params):
    def v(x):
        return ("%.2f" % x) if isinstance(x, float) else str(x)
    return ", ".join("%s %s" % (k.rstrip("_"), v(x)) for k, x in sorted(params.items())) or "as pictured"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) < 3 or argv[1] not in ("templates", "sample"):
        sys.stderr.write(__doc__)
        return 2
    out = argv[2]
    if argv[1] == "templates":
        for symbol, styles in TEMPLATE_STYLES.items():
            for name, fn, params in styles:
                write(os.path.join(out, "GestureSet", symbol, name + ".input"),
                      script(fn(**params), "%s, drawn %s (%s): a template style, written by "
                                           "tools/gesture-styles/make_styles.py" % (symbol, name, describe(params))))
        for shape, styles in REFUSED_STYLES.items():
            for name, fn, params in styles:
                write(os.path.join(out, "GestureSet", "Refused", shape, name + ".input"),
                      script(fn(**params), "a %s, drawn %s (%s): a shape the sets refuse, written by "
                                           "tools/gesture-styles/make_styles.py" % (shape.lower(), name,
                                                                                    describe(params))))
        return 0
    seed, count = 2, 16
    args = argv[3:]
    while args:
        if args[0] == "--seed" and len(args) > 1:
            seed = int(args[1])
        elif args[0] == "--count" and len(args) > 1:
            count = int(args[1])
        else:
            sys.stderr.write("make_styles.py: unexpected %r\n" % args[0])
            return 2
        args = args[2:]
    for symbol in SYMBOLS + UNRELATED:
        r = random.Random("%s/%d" % (symbol, seed))
        folder = os.path.join(out, "Unrelated", symbol) if symbol in UNRELATED else os.path.join(out, symbol)
        for k in range(1, count + 1):
            fn, params = sample_unrelated(symbol, r) if symbol in UNRELATED else sample_style(symbol, r)
            write(os.path.join(folder, "%s~%02d.input" % (symbol, k)),
                  script(fn(**params), "%s drawn in a style picked at random (%s); make_styles.py sample, seed %d"
                         % (symbol, describe(params), seed)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
