#!/usr/bin/env python3
"""Writes the cast's animator controllers into content/Animators/Cast/.

The clips of a figure are defined once here and shared by every character built on
Prefabs/Cast/Parts/Figure (its parts are Rig, Rig/ArmL, Rig/ArmR, Rig/Head, Rig/Head/Mouth, ...);
a character's controller only says which clip answers which speech or choice.
Run from the repository root: python3 tools/cast/make_controllers.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Animators", "Cast")

# Rest pose of a figure: every clip keys each of these, so a state never inherits a pose from the last one.
REST = {
    ("Rig", "localPosition"): [0, 0, 0],
    ("Rig", "localRotation"): [0, 0, 0],
    ("Rig", "localScale"): [1, 1, 1],
    ("Rig/ArmL", "localRotation"): [0, 0, -10],
    ("Rig/ArmR", "localRotation"): [0, 0, 10],
    ("Rig/Head/Mouth", "localScale"): [1, 1, 1],
    ("Rig/Head/EyeL", "localScale"): [1, 1, 1],
    ("Rig/Head/EyeR", "localScale"): [1, 1, 1],
}


def clip(name, length, loop=False, **tracks):
    """tracks: key "Rig_ArmL__localRotation" ('_' or '.' for '/') -> [(time, value)]; untouched parts hold rest."""
    curves = []
    given = {}
    for key, keys in tracks.items():
        path, prop = key.split("__")
        given[(path.replace(".", "/").replace("_", "/"), prop)] = keys
    for (path, prop), rest in REST.items():
        keys = given.pop((path, prop), [(0.0, rest)])
        curves.append({"path": path, "property": prop,
                       "keys": [{"time": round(t, 4), "value": v} for t, v in keys]})
    assert not given, f"{name}: tracks outside the figure's rest pose: {list(given)}"
    return {"name": name, "length": length, "loop": loop, "curves": curves}


def talk_mouth(length, opens):
    keys, step = [], length / (opens * 2)
    for i in range(opens * 2 + 1):
        keys.append((i * step, [1, 1, 1] if i % 2 == 0 else [1.1, 2.8, 1]))
    return keys


def blink(length, at):
    return [(0.0, [1, 1, 1]), (at, [1, 1, 1]), (at + 0.06, [1, 0.1, 1]), (at + 0.14, [1, 1, 1]), (length, [1, 1, 1])]


FIGURE_CLIPS = [
    clip("Idle", 2.4, loop=True,
         Rig__localScale=[(0, [1, 1, 1]), (1.2, [1, 1.02, 1]), (2.4, [1, 1, 1])],
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (1.2, [0, 0, -13]), (2.4, [0, 0, -10])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (1.2, [0, 0, 13]), (2.4, [0, 0, 10])],
         **{"Rig.Head.EyeL__localScale": blink(2.4, 1.8), "Rig.Head.EyeR__localScale": blink(2.4, 1.8)}),
    # Speaking: mouth going, a bob, one hand talking along.
    clip("Talk", 3.0,
         Rig__localPosition=[(0, [0, 0, 0]), (0.5, [0, 0.06, 0]), (1.0, [0, 0, 0]), (1.5, [0, 0.06, 0]),
                             (2.0, [0, 0, 0]), (2.5, [0, 0.06, 0]), (3.0, [0, 0, 0])],
         Rig__localRotation=[(0, [0, 0, 0]), (0.75, [0, 0, 3]), (1.5, [0, 0, -3]), (2.25, [0, 0, 3]), (3.0, [0, 0, 0])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.4, [0, 0, 70]), (0.9, [0, 0, 45]), (1.4, [0, 0, 80]),
                                  (2.0, [0, 0, 50]), (2.6, [0, 0, 70]), (3.0, [0, 0, 10])],
         **{"Rig.Head.Mouth__localScale": talk_mouth(3.0, 7)}),
    # A gentle, tender word (a mother to her baby, a girl to herself): sway, both arms open a little.
    clip("Coo", 2.4,
         Rig__localRotation=[(0, [0, 0, 0]), (0.6, [0, 0, 5]), (1.2, [0, 0, -5]), (1.8, [0, 0, 5]), (2.4, [0, 0, 0])],
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (0.8, [0, 0, -40]), (1.8, [0, 0, -40]), (2.4, [0, 0, -10])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.8, [0, 0, 40]), (1.8, [0, 0, 40]), (2.4, [0, 0, 10])],
         **{"Rig.Head.Mouth__localScale": talk_mouth(2.4, 3)}),
    # Delight: two hops with both arms thrown up, mouth wide.
    clip("Happy", 2.0,
         Rig__localPosition=[(0, [0, 0, 0]), (0.25, [0, 0.5, 0]), (0.5, [0, 0, 0]), (0.75, [0, 0.4, 0]),
                             (1.0, [0, 0, 0]), (2.0, [0, 0, 0])],
         Rig__localScale=[(0, [1, 1, 1]), (0.1, [1.08, 0.92, 1]), (0.25, [0.95, 1.06, 1]), (0.5, [1.08, 0.92, 1]),
                          (0.75, [0.95, 1.06, 1]), (1.0, [1.06, 0.94, 1]), (1.2, [1, 1, 1]), (2.0, [1, 1, 1])],
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (0.25, [0, 0, -160]), (1.6, [0, 0, -150]), (2.0, [0, 0, -140])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.25, [0, 0, 160]), (1.6, [0, 0, 150]), (2.0, [0, 0, 140])],
         **{"Rig.Head.Mouth__localScale": [(0, [1, 1, 1]), (0.2, [1.6, 2.6, 1]), (2.0, [1.5, 2.4, 1])]}),
    clip("Glad", 1.6, loop=True,
         Rig__localPosition=[(0, [0, 0, 0]), (0.4, [0, 0.12, 0]), (0.8, [0, 0, 0]), (1.6, [0, 0, 0])],
         Rig_ArmL__localRotation=[(0, [0, 0, -140]), (0.8, [0, 0, -120]), (1.6, [0, 0, -140])],
         Rig_ArmR__localRotation=[(0, [0, 0, 140]), (0.8, [0, 0, 120]), (1.6, [0, 0, 140])],
         **{"Rig.Head.Mouth__localScale": [(0, [1.5, 2.4, 1])]}),
    # Anger: fists shaken above the head, stamping, mouth a tight line.
    clip("Angry", 2.0,
         Rig__localRotation=[(0, [0, 0, 0]), (0.15, [0, 0, 6]), (0.3, [0, 0, -6]), (0.45, [0, 0, 6]), (0.6, [0, 0, -6]),
                             (0.75, [0, 0, 6]), (0.9, [0, 0, -6]), (1.05, [0, 0, 0]), (2.0, [0, 0, 0])],
         Rig__localPosition=[(0, [0, 0, 0]), (0.15, [0, 0.15, 0]), (0.3, [0, 0, 0]), (0.45, [0, 0.15, 0]),
                             (0.6, [0, 0, 0]), (0.75, [0, 0.15, 0]), (0.9, [0, 0, 0]), (2.0, [0, 0, 0])],
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (0.15, [0, 0, -130]), (0.3, [0, 0, -100]), (0.45, [0, 0, -130]),
                                  (0.6, [0, 0, -100]), (0.75, [0, 0, -130]), (0.9, [0, 0, -100]), (1.2, [0, 0, -30]),
                                  (2.0, [0, 0, -30])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.15, [0, 0, 130]), (0.3, [0, 0, 100]), (0.45, [0, 0, 130]),
                                  (0.6, [0, 0, 100]), (0.75, [0, 0, 130]), (0.9, [0, 0, 100]), (1.2, [0, 0, 30]),
                                  (2.0, [0, 0, 30])],
         **{"Rig.Head.Mouth__localScale": [(0, [1, 1, 1]), (0.15, [1.7, 0.4, 1]), (2.0, [1.7, 0.4, 1])],
            "Rig.Head.EyeL__localScale": [(0, [1, 1, 1]), (0.15, [1.2, 0.5, 1]), (2.0, [1.2, 0.5, 1])],
            "Rig.Head.EyeR__localScale": [(0, [1, 1, 1]), (0.15, [1.2, 0.5, 1]), (2.0, [1.2, 0.5, 1])]}),
    # Disapproval: arms folded, one finger wagged high, a slow shake of the body, a tight frown. Cross but
    # not raging; the same length as Angry so either reaction keeps the scene's pace.
    clip("Disapprove", 2.0,
         Rig__localRotation=[(0, [0, 0, 0]), (0.4, [0, 0, 4]), (0.8, [0, 0, -4]), (1.2, [0, 0, 4]), (1.6, [0, 0, -4]),
                             (2.0, [0, 0, -4])],
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (0.25, [0, 0, 35]), (2.0, [0, 0, 35])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.25, [0, 0, 150]), (0.45, [0, 0, 128]), (0.65, [0, 0, 150]),
                                  (0.85, [0, 0, 128]), (1.05, [0, 0, 150]), (1.25, [0, 0, 128]), (1.45, [0, 0, 150]),
                                  (2.0, [0, 0, -35])],
         **{"Rig.Head.Mouth__localScale": [(0, [1, 1, 1]), (0.2, [1.3, 0.35, 1]), (2.0, [1.3, 0.35, 1])],
            "Rig.Head.EyeL__localScale": [(0, [1, 1, 1]), (0.2, [1.1, 0.6, 1]), (2.0, [1.2, 0.5, 1])],
            "Rig.Head.EyeR__localScale": [(0, [1, 1, 1]), (0.2, [1.1, 0.6, 1]), (2.0, [1.2, 0.5, 1])]}),
    clip("Sulk", 2.0, loop=True,
         Rig__localRotation=[(0, [0, 0, -4]), (1.0, [0, 0, -6]), (2.0, [0, 0, -4])],
         Rig_ArmL__localRotation=[(0, [0, 0, 35])],
         Rig_ArmR__localRotation=[(0, [0, 0, -35])],
         **{"Rig.Head.Mouth__localScale": [(0, [1.7, 0.4, 1])],
            "Rig.Head.EyeL__localScale": [(0, [1.2, 0.5, 1])], "Rig.Head.EyeR__localScale": [(0, [1.2, 0.5, 1])]}),
    # Knocked out: cowers from the blow, is hit at 0.8 s and squashed flat into a dazed heap, arms flopped
    # out, eyes shut. He stays where he stood: a figure this tall lying down would not fit a portrait screen.
    clip("KnockedOut", 2.0,
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (0.3, [0, 0, -150]), (0.75, [0, 0, -150]), (0.9, [0, 0, -95]),
                                  (1.2, [0, 0, -80]), (2.0, [0, 0, -80])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.3, [0, 0, 150]), (0.75, [0, 0, 150]), (0.9, [0, 0, 95]),
                                  (1.2, [0, 0, 80]), (2.0, [0, 0, 80])],
         Rig__localScale=[(0, [1, 1, 1]), (0.3, [1.05, 0.9, 1]), (0.75, [1.05, 0.9, 1]), (0.85, [1.35, 0.45, 1]),
                          (1.0, [1.15, 0.62, 1]), (1.2, [1.25, 0.52, 1]), (2.0, [1.25, 0.52, 1])],
         Rig__localRotation=[(0, [0, 0, 0]), (1.0, [0, 0, 0]), (1.2, [0, 0, -6]), (1.5, [0, 0, 5]),
                             (1.8, [0, 0, -4]), (2.0, [0, 0, -4])],
         **{"Rig.Head.Mouth__localScale": [(0, [1, 1, 1]), (0.3, [1.3, 2.0, 1]), (0.8, [1.3, 2.0, 1]),
                                           (0.9, [1.6, 0.3, 1]), (2.0, [1.6, 0.3, 1])],
            "Rig.Head.EyeL__localScale": [(0, [1, 1, 1]), (0.8, [1, 1, 1]), (0.9, [1.3, 0.15, 1]), (2.0, [1.3, 0.15, 1])],
            "Rig.Head.EyeR__localScale": [(0, [1, 1, 1]), (0.8, [1, 1, 1]), (0.9, [1.3, 0.15, 1]), (2.0, [1.3, 0.15, 1])]}),
    # Tied up: arms pinned to the sides, wriggling, shouting.
    clip("Tied", 2.4,
         Rig_ArmL__localRotation=[(0, [0, 0, -10]), (0.3, [0, 0, -2]), (2.4, [0, 0, -2])],
         Rig_ArmR__localRotation=[(0, [0, 0, 10]), (0.3, [0, 0, 2]), (2.4, [0, 0, 2])],
         Rig__localRotation=[(0, [0, 0, 0]), (0.4, [0, 0, 9]), (0.7, [0, 0, -9]), (1.0, [0, 0, 9]), (1.3, [0, 0, -9]),
                             (1.6, [0, 0, 9]), (1.9, [0, 0, -9]), (2.2, [0, 0, 4]), (2.4, [0, 0, 0])],
         Rig__localPosition=[(0, [0, 0, 0]), (0.55, [0, 0.12, 0]), (0.85, [0, 0, 0]), (1.15, [0, 0.12, 0]),
                             (1.45, [0, 0, 0]), (1.75, [0, 0.12, 0]), (2.05, [0, 0, 0]), (2.4, [0, 0, 0])],
         **{"Rig.Head.Mouth__localScale": talk_mouth(2.4, 6)}),
    clip("Struggle", 1.2, loop=True,
         Rig_ArmL__localRotation=[(0, [0, 0, -2])],
         Rig_ArmR__localRotation=[(0, [0, 0, 2])],
         Rig__localRotation=[(0, [0, 0, 0]), (0.3, [0, 0, 6]), (0.9, [0, 0, -6]), (1.2, [0, 0, 0])],
         **{"Rig.Head.Mouth__localScale": [(0, [1.3, 2.0, 1])]}),
]

BYSTANDER_REST = {
    ("", "localScale"): [1, 1, 1],
    ("Rig/ArmL", "localRotation"): [0, 0, -10],
    ("Rig/ArmR", "localRotation"): [0, 0, 10],
    ("Rig/Head/Mouth", "localScale"): [1, 1, 1],
}


def crowd_clip(name, length, loop=False, tracks=None):
    tracks = dict(tracks or {})
    curves = []
    for (path, prop), rest in BYSTANDER_REST.items():
        keys = tracks.pop((path, prop), [(0.0, rest)])
        curves.append({"path": path, "property": prop,
                       "keys": [{"time": round(t, 4), "value": v} for t, v in keys]})
    assert not tracks
    return {"name": name, "length": length, "loop": loop, "curves": curves}


# Bystanders turn on their own object (the look-at), so their clips squash that object and move their
# parts, never its rotation.
CROWD_CLIPS = [
    crowd_clip("Idle", 2.0, True, {("", "localScale"): [(0, [1, 1, 1]), (1.0, [1, 1.02, 1]), (2.0, [1, 1, 1])]}),
    crowd_clip("IdleSlow", 3.0, True, {("", "localScale"): [(0, [1, 1, 1]), (1.5, [1.01, 1.01, 1]), (3.0, [1, 1, 1])]}),
    crowd_clip("Laugh", 2.0, False, {
        ("", "localScale"): [(i * 0.2, [1, 1.06, 1] if i % 2 else [1.04, 0.95, 1]) for i in range(10)] + [(2.0, [1, 1, 1])],
        ("Rig/ArmL", "localRotation"): [(0, [0, 0, -10]), (0.2, [0, 0, 30]), (1.8, [0, 0, 30]), (2.0, [0, 0, -10])],
        ("Rig/ArmR", "localRotation"): [(0, [0, 0, 10]), (0.2, [0, 0, -30]), (1.8, [0, 0, -30]), (2.0, [0, 0, 10])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1, 1, 1]), (0.15, [1.6, 2.4, 1]), (1.8, [1.6, 2.4, 1]), (2.0, [1, 1, 1])]}),
    # Struck by what they see: hands fly to the cheeks, mouth an O, a little jump.
    crowd_clip("React", 1.8, False, {
        ("", "localScale"): [(0, [1, 1, 1]), (0.15, [0.95, 1.08, 1]), (0.4, [1, 1, 1]), (1.8, [1, 1, 1])],
        ("Rig/ArmL", "localRotation"): [(0, [0, 0, -10]), (0.2, [0, 0, -165]), (1.5, [0, 0, -165]), (1.8, [0, 0, -10])],
        ("Rig/ArmR", "localRotation"): [(0, [0, 0, 10]), (0.2, [0, 0, 165]), (1.5, [0, 0, 165]), (1.8, [0, 0, 10])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1, 1, 1]), (0.2, [0.9, 2.8, 1]), (1.5, [0.9, 2.8, 1]), (1.8, [1, 1, 1])]}),
]

DOG_REST = {
    ("Rig", "localPosition"): [0, 0, 0],
    ("Rig", "localRotation"): [0, 0, 0],
    ("Rig/Head", "localRotation"): [0, 0, 0],
    ("Rig/Head/Mouth", "localScale"): [1, 1, 1],
    ("Rig/Tail", "localRotation"): [0, 0, 30],
}


def dog_clip(name, length, loop=False, tracks=None):
    tracks = dict(tracks or {})
    curves = []
    for (path, prop), rest in DOG_REST.items():
        keys = tracks.pop((path, prop), [(0.0, rest)])
        curves.append({"path": path, "property": prop,
                       "keys": [{"time": round(t, 4), "value": v} for t, v in keys]})
    assert not tracks
    return {"name": name, "length": length, "loop": loop, "curves": curves}


def wag(length, step, lo=10, hi=60):
    n = int(length / step)
    return [(i * step, [0, 0, hi if i % 2 else lo]) for i in range(n + 1)]


DOG_CLIPS = [
    dog_clip("Idle", 1.6, True, {("Rig/Tail", "localRotation"): wag(1.6, 0.4, 20, 45)}),
    # Barking: head thrown up twice with the jaw open, tail going.
    dog_clip("Bark", 3.0, False, {
        ("Rig/Head", "localRotation"): [(0, [0, 0, 0]), (0.3, [0, 0, 18]), (0.6, [0, 0, 0]), (1.1, [0, 0, 18]),
                                        (1.4, [0, 0, 0]), (1.9, [0, 0, 18]), (2.2, [0, 0, 0]), (3.0, [0, 0, 0])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1, 1, 1]), (0.3, [1.2, 3.2, 1]), (0.6, [1, 1, 1]), (1.1, [1.2, 3.2, 1]),
                                           (1.4, [1, 1, 1]), (1.9, [1.2, 3.2, 1]), (2.2, [1, 1, 1]), (3.0, [1, 1, 1])],
        ("Rig", "localPosition"): [(0, [0, 0, 0]), (0.3, [0, 0.12, 0]), (0.6, [0, 0, 0]), (1.1, [0, 0.12, 0]),
                                   (1.4, [0, 0, 0]), (1.9, [0, 0.12, 0]), (2.2, [0, 0, 0]), (3.0, [0, 0, 0])],
        ("Rig/Tail", "localRotation"): wag(3.0, 0.15)}),
    # On the leash: jerked back, digging in, head down, tail tucked.
    dog_clip("Pulled", 2.4, False, {
        ("Rig", "localRotation"): [(0, [0, 0, 0]), (0.2, [0, 0, 14]), (0.5, [0, 0, 8]), (0.8, [0, 0, 14]),
                                   (1.1, [0, 0, 8]), (1.4, [0, 0, 14]), (2.4, [0, 0, 10])],
        ("Rig", "localPosition"): [(0, [0, 0, 0]), (0.2, [-0.35, 0, 0]), (0.5, [-0.25, 0, 0]), (0.8, [-0.45, 0, 0]),
                                   (1.1, [-0.35, 0, 0]), (1.4, [-0.55, 0, 0]), (2.4, [-0.55, 0, 0])],
        ("Rig/Head", "localRotation"): [(0, [0, 0, 0]), (0.3, [0, 0, -20]), (2.4, [0, 0, -20])],
        ("Rig/Tail", "localRotation"): [(0, [0, 0, 30]), (0.3, [0, 0, -40]), (2.4, [0, 0, -40])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1, 1, 1]), (0.3, [1.4, 0.5, 1]), (2.4, [1.4, 0.5, 1])]}),
    dog_clip("Cowed", 1.2, True, {
        ("Rig", "localRotation"): [(0, [0, 0, 10]), (0.6, [0, 0, 12]), (1.2, [0, 0, 10])],
        ("Rig", "localPosition"): [(0, [-0.55, 0, 0])],
        ("Rig/Head", "localRotation"): [(0, [0, 0, -20])],
        ("Rig/Tail", "localRotation"): [(0, [0, 0, -40])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1.4, 0.5, 1])]}),
    # Fed: sits up with the jaw open for what is coming (the meat lands in the mouth while the body is still),
    # then jumps for joy twice with it, tail a blur.
    dog_clip("Overjoyed", 2.4, False, {
        ("Rig", "localPosition"): [(0, [0, 0, 0]), (1.1, [0, 0, 0]), (1.3, [0, 0.6, 0]), (1.5, [0, 0, 0]),
                                   (1.7, [0, 0.6, 0]), (1.9, [0, 0, 0]), (2.4, [0, 0, 0])],
        ("Rig", "localRotation"): [(0, [0, 0, 0]), (1.1, [0, 0, 0]), (1.3, [0, 0, 12]), (1.5, [0, 0, 0]),
                                   (1.7, [0, 0, 12]), (1.9, [0, 0, 0]), (2.4, [0, 0, 0])],
        ("Rig/Head", "localRotation"): [(0, [0, 0, 0]), (0.3, [0, 0, 15]), (1.1, [0, 0, 15]), (1.9, [0, 0, 5]),
                                        (2.4, [0, 0, 5])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1, 1, 1]), (0.3, [1.2, 2.6, 1]), (2.4, [1.2, 2.6, 1])],
        ("Rig/Tail", "localRotation"): wag(2.4, 0.08, 0, 70)}),
    dog_clip("Content", 0.8, True, {
        ("Rig/Head", "localRotation"): [(0, [0, 0, 5])],
        ("Rig/Head/Mouth", "localScale"): [(0, [1.2, 2.6, 1])],
        ("Rig/Tail", "localRotation"): wag(0.8, 0.1, 0, 70)}),
]


def speaking(clips, speech, choice, after=None):
    """speech/choice: index -> clip; after: reaction clip -> the looping clip it settles into."""
    after = after or {}
    names = {c["name"] for c in clips}
    states = []
    idle_tr = []
    for i, c in sorted(choice.items()):
        idle_tr.append({"to": f"Choice{i}", "conditions": [{"parameter": "nextSpeech", "mode": "set"},
                                                             {"parameter": "choiceIndex", "mode": "equals", "value": i}]})
    for i, c in sorted(speech.items()):
        idle_tr.append({"to": f"Speech{i}", "conditions": [{"parameter": "nextSpeech", "mode": "set"},
                                                             {"parameter": "speechIndex", "mode": "equals", "value": i}]})
    states.append({"name": "Idle", "clip": "Idle", "transitions": idle_tr})
    # Every wait is released once the motion has nearly played, never on entry.
    release = [{"type": "CharacterAnimationStateTrigger", "triggerOnStateEnded": True, "stateTimeThreshold": 0.9}]
    for i, c in sorted(speech.items()):
        states.append({"name": f"Speech{i}", "clip": c, "behaviours": release,
                       "transitions": [{"to": "Idle", "exitTime": 1.0}]})
    for i, c in sorted(choice.items()):
        hold = after.get(c)
        st = {"name": f"Choice{i}", "clip": c, "behaviours": release}
        if hold:
            st["transitions"] = [{"to": f"Choice{i}Hold", "exitTime": 1.0}]
        states.append(st)
        if hold:
            states.append({"name": f"Choice{i}Hold", "clip": hold})
    used = {s["clip"] for s in states}
    assert used <= names, used - names
    return {
        "parameters": [{"name": "speechIndex", "type": "int", "default": 0},
                       {"name": "choiceIndex", "type": "int", "default": 0},
                       {"name": "nextSpeech", "type": "trigger"}, {"name": "reset", "type": "trigger"}],
        "clips": [c for c in clips if c["name"] in used],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "reset", "mode": "set"}]}],
                    "states": states}],
    }


SPEECH = {0: "Coo", 1: "Talk", 2: "Talk"}
SETTLE = {"Happy": "Glad", "Angry": "Sulk", "Disapprove": "Sulk", "Tied": "Struggle"}
CONTROLLERS = {
    # A person glad at choice one and cross at choice two (the girlfriend, ...).
    "Person": speaking(FIGURE_CLIPS, SPEECH, {1: "Happy", 2: "Angry"}, SETTLE),
    # The teacher: put out by the heart drawn on her board, furious at the lightning bolt.
    "Teacher": speaking(FIGURE_CLIPS, SPEECH, {1: "Disapprove", 2: "Angry"}, SETTLE),
    # The mother: taped up at choice one, paid at choice two.
    "CrossThenGlad": speaking(FIGURE_CLIPS, SPEECH, {1: "Angry", 2: "Happy"}, SETTLE),
    # The bully: knocked out by the hammer, tied up by the rope.
    "Bully": speaking(FIGURE_CLIPS, SPEECH, {1: "KnockedOut", 2: "Tied"}, SETTLE),
    "Dog": speaking(DOG_CLIPS, {0: "Bark", 1: "Bark"}, {1: "Pulled", 2: "Overjoyed"},
                    {"Pulled": "Cowed", "Overjoyed": "Content"}),
}


def crowd():
    return {
        "parameters": [{"name": "npcIndex", "type": "int", "default": 0},
                       {"name": "laugh", "type": "trigger"}, {"name": "reactToGf", "type": "trigger"}],
        "clips": CROWD_CLIPS,
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "anyStateTransitions": [
                        {"to": "Laugh", "conditions": [{"parameter": "laugh", "mode": "set"}], "canTransitionToSelf": True},
                        {"to": "React", "conditions": [{"parameter": "reactToGf", "mode": "set"}], "canTransitionToSelf": True}],
                    "states": [
                        {"name": "Idle", "clip": "Idle", "transitions": [
                            {"to": "IdleSlow", "conditions": [{"parameter": "npcIndex", "mode": "equals", "value": 1}]}]},
                        {"name": "IdleSlow", "clip": "IdleSlow", "transitions": [
                            {"to": "Idle", "conditions": [{"parameter": "npcIndex", "mode": "notEquals", "value": 1}]}]},
                        {"name": "Laugh", "clip": "Laugh", "transitions": [{"to": "Idle", "exitTime": 1.0}]},
                        {"name": "React", "clip": "React", "transitions": [{"to": "Idle", "exitTime": 1.0}]}]}],
    }


def hammer():
    # The mallet winds up, swings flat above the bully's head and comes straight down on it, riding it down as
    # he squashes (KnockedOut flattens him 0.25 s into the swing), bouncing with him and resting on his hair.
    # It is swung from his right, so that at rest its handle lies across the gap to the kid on that side
    # and not across the face of the one behind him on the left.
    # Its pivot's drop follows the top of his hair; the mallet's striking face hangs 0.49 below the pivot.
    return {
        "parameters": [{"name": "swing", "type": "trigger"}],
        "clips": [
            {"name": "Hold", "length": 1.2, "loop": True, "curves": [
                {"path": "Pivot", "property": "localRotation",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [0, 0, -6]}, {"time": 1.2, "value": [0, 0, 0]}]}]},
            {"name": "Swing", "length": 0.7, "loop": False, "curves": [
                {"path": "Pivot", "property": "localRotation",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.12, "value": [0, 0, -40]},
                          {"time": 0.25, "value": [0, 0, 90]}, {"time": 0.7, "value": [0, 0, 90]}]},
                {"path": "Pivot", "property": "localPosition",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.12, "value": [0, 0.3, 0]},
                          {"time": 0.25, "value": [0, 0.94, 0]}, {"time": 0.35, "value": [0, -0.935, 0]},
                          {"time": 0.5, "value": [0, -0.23, 0]}, {"time": 0.7, "value": [0, -0.645, 0]}]}]}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "Hold",
             "transitions": [{"to": "Swing", "conditions": [{"parameter": "swing", "mode": "set"}]}]},
            {"name": "Swing", "clip": "Swing"}]}],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    files = dict(CONTROLLERS)
    files["Bystander"] = crowd()
    files["Hammer"] = hammer()
    for name, data in files.items():
        with open(os.path.join(OUT, name + ".controller.json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        print("wrote", os.path.join("content/Animators/Cast", name + ".controller.json"))


if __name__ == "__main__":
    main()
