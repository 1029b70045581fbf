#!/usr/bin/python3
"""Writes the fight's scene templates under assets/Prefab/.

    /usr/bin/python3 tools/gen_combat.py

Templates (JSON node trees, see assets/README.md):
  Attack/Attack_Tornado_01   the fight tornado: ten weapons with rocks and "FX_weaponUP",
                             bodies "Tornado_LV1".."Tornado_LV10" for the wind-trail targets
  Attack/Attack_Tornado_AD   the ad tornado: a red funnel with its tornado body
  Boss/Boss_LV1..Boss_LV10   the bosses, figures of box fragments (some of animated body parts)
  Item/SmallObstacle         the obstacle items "Item_{w}_{i}" (w 1-3, i 2-10)
  Other/Meteorite, Other/HP  the meteorite and the damage number
  Particle/WindTrail         the wind streak
and the stage window's layout assets/ui/Win_GameOverWindow.json.

The output is committed; the game never runs this script. Deterministic: the same script writes
the same files.
"""

import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Prefab")

# The city tornado's funnels by level (its own body sizes), so trails land on the funnel that
# is shown.
TORNADO_HEIGHT = [4.7 + 1.7 * i for i in range(10)]
# The funnel's visible half width at mid height, where trails land (smaller than the city's reach).
TORNADO_SMALL_RADIUS = [1.2 + 0.3 * i for i in range(10)]
TORNADO_BIG_RADIUS = [4.9 + 0.9 * i for i in range(10)]
TORNADO_STRENGTH = [11.2 + 2.2 * i for i in range(10)]


def r3(v):
    return [round(float(x), 3) for x in v]


def node(name, position=None, scale=None, rotation=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = r3(position)
    if rotation is not None:
        n["rotation"] = r3(rotation)
    if scale is not None:
        n["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(float(scale), 3)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(kind, color):
    return {"class": "MeshRenderer", "mesh": kind, "color": color}


def box(name, position, size, color, rotation=None, kind="box"):
    return node(name, position, size, rotation, [mesh(kind, color)])


def write(folder, name, tree):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(tree, out, indent=1)
        out.write("\n")


def rect(size=(100, 20)):
    return {"class": "RectTransform", "sizeDelta": list(size)}


# --- fight tornado --------------------------------------------------------------------------

ROCK_COLORS = ["#8D8478", "#A59A8A", "#6F675E", "#B8AD9B"]


def weapon(level):
    """Weapon of the levels 5 × (level − 1) .. : more and bigger rocks circling higher."""
    rng = random.Random(100 + level)
    rocks = []
    count = 3 + level
    radius = 2.2 + 0.55 * level
    for k in range(count):
        angle = 2 * math.pi * k / count
        height = 1.0 + (k % 3) * (0.6 + 0.12 * level)
        size = 0.35 + 0.05 * level + rng.uniform(0, 0.25)
        rocks.append(box("Rock_%d" % k, (radius * math.cos(angle), height, radius * math.sin(angle)),
                         (size, size * 0.8, size * 1.1), ROCK_COLORS[k % len(ROCK_COLORS)],
                         (rng.uniform(0, 90), rng.uniform(0, 90), 0)))
    fx = node("FX_weaponUP", (0, 1.5, 0), components=[{
        "class": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.4,
        "burstCount": 24 + 2 * level, "lifetime": 0.9, "speed": 5 + 0.4 * level, "size": 0.5,
        "color": "#FFE45C", "gravity": -1}])
    return node("Weapon_LV%d" % level, components=[{"class": "WeaponProxy", "insideDir": [0, 1, 0]}],
                children=[fx] + rocks, active=(level == 1))


def tornado_body(level, active):
    i = level - 1
    return node("Tornado_LV%d" % level, components=[{
        "class": "DT_Tornado", "tornadoStrength": TORNADO_STRENGTH[i], "height": TORNADO_HEIGHT[i],
        "smallRadius": TORNADO_SMALL_RADIUS[i], "bigRadius": TORNADO_BIG_RADIUS[i]}], active=active)


def fight_tornado():
    weapons = [weapon(level) for level in range(1, 11)]
    bodies = [tornado_body(level, False) for level in range(1, 11)]
    return node("Attack_Tornado_01", children=[node("weapon", children=weapons), node("Tornado", children=bodies)])


def ad_tornado():
    # A red funnel beside the city tornado; its body sits on the root, scaled with the root by
    # the fight framing of the floor count.
    layers = []
    for k in range(4):
        s = 1.6 + 0.9 * k
        layers.append(node("Funnel_%d" % k, (0, 0.9 * k, 0), (s, 1.4, s), (0, 25 * k, 0),
                           [mesh("funnel", ["#E8413C", "#F06A4A", "#F59A5A", "#FBC77A"][k])]))
    spark = node("FX_AD", (0, 2.5, 0), components=[{
        "class": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1.0, "rate": 14,
        "lifetime": 1.0, "speed": 2.5, "size": 0.35, "color": "#FFD86B", "gravity": -0.5}])
    return node("Attack_Tornado_AD", components=[{
        "class": "DT_Tornado", "tornadoStrength": 12, "height": 4.5, "smallRadius": 1.4, "bigRadius": 2.6}],
        children=layers + [spark])


# --- bosses ---------------------------------------------------------------------------------

class Figure:
    """Boxes of one boss; fragments break off top first, so the figure crumbles from its head down."""

    def __init__(self, scale):
        self.scale = scale
        self.parts = []  # (group, name, position, size, color, rotation, mesh)

    def add(self, position, size, color, rotation=None, kind="box", group=None):
        s = self.scale
        self.parts.append((group, (position[0] * s, position[1] * s, position[2] * s),
                           (size[0] * s, size[1] * s, size[2] * s), color, rotation, kind))

    def mirror(self, position, size, color, rotation=None, kind="box", group=None):
        x, y, z = position
        self.add((x, y, z), size, color, rotation, kind, group)
        rot = None if rotation is None else (rotation[0], -rotation[1], -rotation[2])
        self.add((x, y, -z), size, color, rot, kind, group)

    def refine(self, target):
        """Splits the largest unrotated boxes in two along their longest side until the figure
        has `target` boxes, so every figure breaks into enough pieces."""
        while len(self.parts) < target:
            candidates = [p for p in self.parts if p[4] is None]
            if not candidates:
                return
            big = max(candidates, key=lambda p: p[2][0] * p[2][1] * p[2][2])
            group, pos, size, color, rot, kind = big
            axis = max(range(3), key=lambda a: size[a])
            half = list(size)
            half[axis] *= 0.5
            self.parts.remove(big)
            for sign in (-0.5, 0.5):
                centre = list(pos)
                centre[axis] += sign * half[axis]
                self.parts.append((group, tuple(centre), tuple(half), color, rot, kind))

    def fragments(self):
        order = sorted(self.parts, key=lambda p: (-round(p[1][1] + p[2][1] * 0.5, 2), p[1][2], p[1][0]))
        return [box("F_%d" % k, p[1], p[2], p[3], p[4], p[5]) for k, p in enumerate(order)]

    def top(self):
        return max(p[1][1] + p[2][1] * 0.5 for p in self.parts)


def slime(f):
    g, d, e = "#7BD65A", "#5DB443", "#FFFFFF"
    for layer in range(5):
        w = 3.0 - layer * 0.55
        for a in range(6):
            ang = a * math.pi / 3
            f.add((math.cos(ang) * w * 0.35, 0.3 + layer * 0.45, math.sin(ang) * w * 0.35), (w * 0.5, 0.5, w * 0.5),
                  g if (a + layer) % 2 else d)
    for z in (-0.35, 0.35):
        f.add((-0.9, 1.6, z), (0.28, 0.4, 0.28), e)
        f.add((-1.02, 1.62, z), (0.1, 0.2, 0.14), "#222222")
    for k in range(8):
        f.add((0.8 - k * 0.2, 2.35 + (k % 2) * 0.15, 0), (0.2, 0.2, 0.2), d)


def crab_robot(f):
    body, dark, claw, eye = "#E9573F", "#B53A27", "#F6BB42", "#3BAFDA"
    for x in (-0.6, 0, 0.6):
        for z in (-0.6, 0, 0.6):
            f.add((x, 1.3, z), (0.62, 0.7, 0.62), body if (x + z) % 1.2 else dark)
    for z in (-0.5, 0.5):
        f.add((-0.95, 2.0, z), (0.2, 0.6, 0.2), dark)
        f.add((-0.95, 2.45, z), (0.32, 0.32, 0.32), eye)
    for k, x in enumerate((-0.7, 0, 0.7)):
        f.mirror((x, 0.45, 1.25), (0.22, 0.9, 0.22), dark, (0, 0, 20))
        f.mirror((x, 0.1, 1.55), (0.3, 0.2, 0.3), body)
    f.mirror((-1.3, 1.3, 1.0), (0.9, 0.3, 0.3), dark)
    f.mirror((-1.9, 1.5, 1.1), (0.5, 0.7, 0.5), claw)
    f.mirror((-2.25, 1.85, 1.1), (0.6, 0.2, 0.35), claw)
    f.mirror((-2.25, 1.15, 1.1), (0.6, 0.2, 0.35), claw)
    f.add((0, 1.75, 0), (1.5, 0.2, 1.5), dark)
    f.add((0.8, 1.9, 0), (0.3, 0.6, 0.3), "#AAB2BD")


def golem(f):
    rock, moss, glow = "#9B8B7A", "#7E9B5A", "#FFB84D"
    for z in (-0.45, 0.45):
        f.add((0, 0.45, z), (0.7, 0.9, 0.7), rock)
        f.add((0, 1.25, z), (0.8, 0.7, 0.8), rock)
    for x in (-0.35, 0.35):
        for z in (-0.55, 0, 0.55):
            f.add((x, 2.1, z), (0.7, 0.95, 0.6), rock if z else moss)
    f.add((0, 2.85, 0), (1.2, 0.55, 1.9), rock)
    f.mirror((0, 2.7, 1.25), (0.75, 0.75, 0.75), moss)
    f.mirror((0, 1.95, 1.35), (0.6, 0.9, 0.55), rock)
    f.mirror((0, 1.2, 1.4), (0.75, 0.6, 0.7), rock)
    f.add((0, 3.45, 0), (0.9, 0.75, 0.9), rock)
    f.mirror((-0.46, 3.5, 0.22), (0.08, 0.18, 0.18), glow)
    f.add((-0.3, 2.3, 0), (0.2, 0.4, 0.4), glow)
    f.add((0, 3.95, 0), (0.4, 0.3, 0.4), moss)


def spider_bot(f):
    shell, leg, eye = "#434A54", "#656D78", "#ED5565"
    f.add((0, 1.4, 0), (1.6, 0.8, 1.4), shell)
    f.add((0.9, 1.7, 0), (1.2, 1.0, 1.2), shell)
    f.add((-0.85, 1.5, 0), (0.7, 0.6, 0.9), shell)
    f.add((0.9, 2.3, 0), (0.8, 0.3, 0.8), "#AAB2BD")
    for z in (-0.25, 0.25):
        f.add((-1.22, 1.6, z), (0.12, 0.2, 0.2), eye)
    for k, x in enumerate((-0.6, -0.2, 0.2, 0.6)):
        f.mirror((x, 1.6, 0.95), (0.18, 0.18, 0.8), leg, (0, 0, 0))
        f.mirror((x, 1.3, 1.55), (0.16, 0.8, 0.16), leg, (25, 0, 0))
        f.mirror((x, 0.45, 1.8), (0.14, 0.9, 0.14), leg)
    for k in range(6):
        f.add((1.2 - k * 0.3, 1.9 + (k % 2) * 0.1, 0), (0.18, 0.12, 1.5), "#2B2F36")


def dino(f):
    skin, belly, spike, tooth = "#48CFAD", "#A0D468", "#F6BB42", "#FFFFFF"
    for z in (-0.35, 0.35):
        f.add((0.2, 0.5, z), (0.5, 1.0, 0.45), skin)
        f.add((0.0, 1.25, z), (0.65, 0.7, 0.5), skin)
        f.add((0.35, 0.08, z), (0.75, 0.16, 0.55), skin)
    f.add((0, 1.9, 0), (1.6, 1.0, 1.1), skin)
    f.add((-0.2, 1.8, 0), (1.0, 0.8, 1.15), belly)
    f.add((-0.8, 2.5, 0), (0.7, 0.9, 0.8), skin)
    f.add((-1.35, 3.0, 0), (1.1, 0.55, 0.75), skin)
    f.add((-1.5, 2.65, 0), (0.9, 0.22, 0.6), skin)
    for k in range(4):
        f.add((-1.8 + k * 0.22, 2.78, 0.2 - 0 * k), (0.06, 0.12, 0.06), tooth)
        f.add((-1.8 + k * 0.22, 2.78, -0.2), (0.06, 0.12, 0.06), tooth)
    f.mirror((-1.25, 3.2, 0.3), (0.12, 0.12, 0.1), "#222222")
    f.mirror((-0.7, 2.0, 0.5), (0.4, 0.15, 0.15), skin)
    for k in range(5):
        f.add((1.0 + k * 0.45, 1.9 - k * 0.22, 0), (0.5, 0.5 - k * 0.06, 0.5 - k * 0.07), skin)
    for k in range(6):
        f.add((-0.7 + k * 0.45, 2.6 - abs(k - 1.5) * 0.12, 0), (0.22, 0.35, 0.12), spike)


def dragon(f):
    scale_c, wing, horn, fire = "#AC92EC", "#967ADC", "#F5F7FA", "#FC6E51"
    for z in (-0.4, 0.4):
        f.add((0.3, 0.45, z), (0.5, 0.9, 0.45), scale_c)
        f.add((-0.6, 0.45, z), (0.45, 0.9, 0.45), scale_c)
    f.add((0, 1.3, 0), (2.0, 0.9, 1.2), scale_c)
    f.add((-1.2, 1.9, 0), (0.5, 0.9, 0.5), scale_c)
    f.add((-1.5, 2.5, 0), (0.5, 0.6, 0.5), scale_c)
    f.add((-1.95, 2.75, 0), (0.9, 0.45, 0.6), scale_c)
    f.mirror((-1.75, 3.15, 0.2), (0.12, 0.45, 0.12), horn, (0, 0, 20))
    f.add((-2.45, 2.7, 0), (0.2, 0.2, 0.3), fire)
    for k in range(3):
        f.mirror((0.2 + k * 0.45, 2.0 + k * 0.35, 0.9 + k * 0.55), (0.45, 0.1, 1.0), wing, (0, 0, 10))
        f.mirror((0.6 + k * 0.45, 1.6 + k * 0.35, 1.1 + k * 0.55), (0.35, 0.08, 0.9), scale_c)
    for k in range(6):
        f.add((1.2 + k * 0.4, 1.15 - k * 0.12, 0), (0.45, 0.4 - k * 0.04, 0.4 - k * 0.04), scale_c)
    for k in range(5):
        f.add((-0.8 + k * 0.45, 1.85, 0), (0.18, 0.3, 0.1), horn)


def mech_parts(f, colors, tall):
    """A walking machine of nine body parts (legs, hips, torso, arms, head), top parts last in
    list order so the show drops index 8 first."""
    body, dark, light, glow = colors
    # Parts are added as groups; each group becomes one part node with its boxes.
    f.add((0, 0.55, 0.55), (0.6, 1.1, 0.55), dark, group="LegL")
    f.add((0, 0.1, 0.55), (0.9, 0.2, 0.7), body, group="LegL")
    f.add((0, 1.35, 0.55), (0.55, 0.6, 0.5), body, group="LegL")
    f.add((0, 0.55, -0.55), (0.6, 1.1, 0.55), dark, group="LegR")
    f.add((0, 0.1, -0.55), (0.9, 0.2, 0.7), body, group="LegR")
    f.add((0, 1.35, -0.55), (0.55, 0.6, 0.5), body, group="LegR")
    f.add((0, 1.85, 0), (0.9, 0.4, 1.5), dark, group="Hip")
    f.add((0, 2.1, 0), (0.6, 0.2, 0.9), light, group="Hip")
    for k in range(tall):
        f.add((0, 2.55 + k * 0.55, 0), (1.1 - k * 0.05, 0.55, 1.4 - k * 0.05), body if k % 2 else light, group="Chest")
    top = 2.55 + tall * 0.55
    f.add((-0.56, top - 0.6, 0), (0.1, 0.4, 0.5), glow, group="Chest")
    f.add((0, top - 0.2, 0.95), (0.7, 0.6, 0.6), dark, group="ShoulderL")
    f.add((0, top - 0.9, 1.05), (0.45, 0.9, 0.45), body, group="ArmL")
    f.add((0, top - 1.6, 1.05), (0.55, 0.6, 0.55), light, group="ArmL")
    f.add((0, top - 0.2, -0.95), (0.7, 0.6, 0.6), dark, group="ShoulderR")
    f.add((0, top - 0.9, -1.05), (0.45, 0.9, 0.45), body, group="ArmR")
    f.add((0, top - 1.6, -1.05), (0.55, 0.6, 0.55), light, group="ArmR")
    f.add((0, top + 0.35, 0), (0.75, 0.6, 0.75), light, group="Head")
    f.add((-0.39, top + 0.4, 0), (0.06, 0.16, 0.55), glow, group="Head")
    f.add((0, top + 0.8, 0), (0.1, 0.4, 0.1), dark, group="Head")
    f.add((0, top + 1.02, 0), (0.16, 0.16, 0.16), glow, group="Head")


def kraken(f):
    skin, dark, eye = "#EC87C0", "#D770AD", "#FFCE54"
    for layer in range(4):
        w = 1.8 - layer * 0.3
        f.add((0, 2.2 + layer * 0.55, 0), (w, 0.6, w), skin if layer % 2 else dark)
    f.add((0, 4.5, 0), (0.6, 0.5, 0.6), dark)
    f.mirror((-0.85, 2.8, 0.35), (0.15, 0.3, 0.3), eye)
    for t in range(8):
        ang = t * math.pi / 4
        for k in range(4):
            rad = 0.8 + k * 0.45
            f.add((math.cos(ang) * rad, 1.6 - k * 0.45, math.sin(ang) * rad), (0.32 - k * 0.04, 0.45, 0.32 - k * 0.04),
                  skin if k % 2 else dark)


def giant_parts(f, colors):
    mech_parts(f, colors, 4)
    body, dark, light, glow = colors
    f.add((0.3, 3.4, 0), (0.8, 1.2, 1.2), dark, group="Back")
    f.add((0.75, 3.9, 0.4), (0.3, 0.9, 0.3), glow, group="Back")
    f.add((0.75, 3.9, -0.4), (0.3, 0.9, 0.3), glow, group="Back")


# index: (builder, scale, body parts). The giants are scaled so that each stands whole between the
# top bar and the tornado in its fight view at its stand distance.
BOSSES = {
    1: (slime, 1.6, False),
    2: (crab_robot, 1.9, False),
    3: (golem, 1.9, False),
    4: (spider_bot, 2.3, False),
    5: (dino, 2.6, False),
    6: (lambda f: mech_parts(f, ("#4FC1E9", "#3BAFDA", "#F5F7FA", "#FFCE54"), 3), 2.24, True),
    7: (dragon, 3.3, False),
    8: (lambda f: giant_parts(f, ("#A0D468", "#8CC152", "#E6E9ED", "#ED5565")), 2.38, True),
    9: (kraken, 3.2, False),
    10: (lambda f: giant_parts(f, ("#656D78", "#434A54", "#FFCE54", "#FC6E51")), 2.94, True),
}

# How far behind its stand point (away from the tornado, along +x) a figure is built, so that it
# stands clear of the funnel of the tornado that fights it.
FIGURE_OFFSET = {1: 3.0, 2: 4.0, 3: 4.5, 4: 5.0, 5: 5.0, 6: 5.5, 7: 4.0, 8: 4.5, 9: 3.5, 10: 3.0}

# Boxes per figure: bigger bosses break into more pieces.
FRAGMENT_TARGET = {1: 42, 2: 46, 3: 50, 4: 52, 5: 56, 6: 48, 7: 62, 8: 58, 9: 70, 10: 72}

# The body parts' states: "horse" while idle, "crazy" once the bool "isCrazy" is set.
PART_ANIMATOR = "Anim/BossPart"


# The curves move each part's inner "Pose" node; the part node itself belongs to RenTiView's tweens
# (drop-in, draw-in), so the two never write the same transform.
POSE_PATH = "Pose"


def keys(*points, ease="InOutSine"):
    """Loop keys at even times; the last point should repeat the first so the loop is seamless.
    `ease` is one name or a list used in turn, one per span."""
    step = 1.0 / (len(points) - 1)
    eases = ease if isinstance(ease, list) else [ease]
    return [{"time": round(k * step, 4), "value": list(v), "ease": eases[k % len(eases)]} for k, v in enumerate(points)]


def curve(prop, points, ease="InOutSine"):
    return {"path": POSE_PATH, "property": prop, "keys": keys(*points, ease=ease)}


def part_animator():
    """Idle "horse": a slow bob with a few degrees of sway, read as breathing. "crazy": stomps twice per
    pass with a wide sideways rock and a squash on landing, so a raging part stands out from the
    idle ones at fight-camera distance (the camera looks along +x: rolls about x read sideways)."""
    horse = [
        curve("localPosition", [(0, 0, 0), (0, 0.07, 0), (0, 0, 0)]),
        curve("localEulerAngles", [(0, 0, 0), (2.5, 0, 1), (0, 0, 0), (-2.5, 0, -1), (0, 0, 0)]),
    ]
    crazy = [
        curve("localPosition", [(0, 0, 0), (0, 0.45, 0.15), (0, 0, 0), (0, 0.45, -0.15), (0, 0, 0)],
              ease=["OutQuad", "InQuad"]),
        curve("localEulerAngles", [(0, 0, 0), (14, 4, -5), (0, 0, 0), (-14, -4, 5), (0, 0, 0)]),
        curve("localScale", [(1.08, 0.9, 1.08), (0.96, 1.06, 0.96), (1.08, 0.9, 1.08), (0.96, 1.06, 0.96),
                             (1.08, 0.9, 1.08)]),
    ]
    return {
        "defaultState": "horse",
        "parameters": [{"name": "isCrazy", "type": "bool"}],
        "states": [{"name": "horse", "length": 1.2, "loop": True, "curves": horse},
                   {"name": "crazy", "length": 0.5, "loop": True, "curves": crazy}],
        "transitions": [
            {"from": "horse", "to": "crazy", "fade": 0.15,
             "conditions": [{"parameter": "isCrazy", "equals": True}]},
            {"from": "crazy", "to": "horse", "fade": 0.3,
             "conditions": [{"parameter": "isCrazy", "equals": False}]},
        ],
    }


PART_ORDER = ["LegL", "LegR", "Hip", "Chest", "ArmL", "ArmR", "ShoulderL", "ShoulderR", "Head", "Back"]


def hp_canvas(top, offset, scale):
    """The bar hangs above the figure on a world-space canvas: it faces the camera and shrinks
    with distance like the boss; the fill shows the share of hit points left, the text the number.
    Bigger figures get a bigger bar, so it reads the same beside each of them."""
    units = round(57.0 / scale)
    bar = node("BG", components=[rect((120, 30)), {"class": "Image", "color": "#202020CC"}], children=[
        node("mask", components=[rect((114, 24))], children=[
            node("progress1", components=[rect((114, 24)), {"class": "Image", "color": "#FF4A4A", "type": "Filled",
                                                             "fillMethod": "Horizontal"}]),
            node("Text (1)", components=[rect((114, 24)), {"class": "Text", "text": "0", "fontSize": 22,
                                                           "color": "#FFFFFF", "alignment": "MiddleCenter"}])])])
    # Scaled down to one canvas unit per local unit, so the damage-number anchor sits 40 canvas
    # units (just over the bar) above the bar's centre at every size.
    return node("Canvas", (offset, top + 0.3 + 20.0 / units, 0), 1.0 / units, components=[
        rect((120, 30)), {"class": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": units}],
                children=[bar, node("HP", (0, 40, 0), components=[
                    rect((10, 10)),
                    # Damage numbers face the camera and shrink with distance like the boss.
                    {"class": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 25}])])


def boss(index):
    builder, scale, parts = BOSSES[index]
    figure = Figure(scale)
    builder(figure)
    figure.refine(FRAGMENT_TARGET[index])
    top = figure.top()
    if parts:
        groups = {}
        for group, pos, size, color, rot, kind in figure.parts:
            groups.setdefault(group, []).append((pos, size, color, rot, kind))
        names = [g for g in PART_ORDER if g in groups]
        part_nodes = []
        for name in names:
            boxes = groups[name]
            cx = sum(b[0][0] for b in boxes) / len(boxes)
            cy = min(b[0][1] - b[1][1] * 0.5 for b in boxes)
            cz = sum(b[0][2] for b in boxes) / len(boxes)
            children = [box("Box_%d" % k, (b[0][0] - cx, b[0][1] - cy, b[0][2] - cz), b[1], b[2], b[3], b[4])
                        for k, b in enumerate(boxes)]
            pose = node(POSE_PATH, children=children)
            part_nodes.append(node(name, (cx, cy, cz), components=[{"class": "Animator", "controller": PART_ANIMATOR}],
                                   children=[pose]))
        fragments = node("Fragments", (FIGURE_OFFSET[index], 0, 0), components=[{"class": "RenTIProxy"}],
                         children=part_nodes)
    else:
        fragments = node("Fragments", (FIGURE_OFFSET[index], 0, 0), children=figure.fragments())
    offset = FIGURE_OFFSET[index]
    return node("Boss_LV%d" % index, children=[node("Point", (offset, top, 0)), hp_canvas(top, offset, scale), fragments])


# --- obstacles ------------------------------------------------------------------------------

THEME_COLORS = {
    1: ["#F6BB42", "#E9573F", "#4A89DC", "#37BC9B"],
    2: ["#D770AD", "#967ADC", "#48CFAD", "#FFCE54"],
    3: ["#8CC152", "#F5F7FA", "#FC6E51", "#5D9CEC"],
}


def obstacle_bar(height):
    """The bar floats over the item on a world-space canvas, facing the camera."""
    return node("Hp", (0, height + 0.6, 0), 0.01, components=[
        rect((120, 18)), {"class": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 60}], children=[
        node("BG", components=[rect((120, 18)), {"class": "Image", "color": "#202020CC"}], children=[
            node("mask", components=[rect((114, 12))], children=[
                node("progress1", components=[rect((114, 12)), {"class": "Image", "color": "#7ED321",
                                                                 "type": "Filled", "fillMethod": "Horizontal"}])])])])


def vehicle(world, index):
    """A toy truck whose load grows with the size index; index 5 carries three crates whose
    tops are the trail start points."""
    colors = THEME_COLORS[world]
    s = 0.5 + 0.16 * index
    body = colors[(index + world) % 4]
    cab = colors[(index + world + 1) % 4]
    parts = [
        box("Chassis", (0, 0.45 * s, 0), (2.6 * s, 0.35 * s, 1.2 * s), "#434A54"),
        box("Cab", (-1.0 * s, 1.0 * s, 0), (0.8 * s, 0.8 * s, 1.1 * s), cab),
        box("Window", (-1.42 * s, 1.15 * s, 0), (0.05 * s, 0.35 * s, 0.9 * s), "#AEE2FF"),
    ]
    for k, x in enumerate((-0.9, 0.8)):
        for z in (-0.6, 0.6):
            parts.append(node("Wheel_%d_%s" % (k, "L" if z > 0 else "R"), (x * s, 0.3 * s, z * s), (0.55 * s, 0.2 * s, 0.55 * s),
                              (90, 0, 0), [mesh("cylinder", "#2B2F36")]))
    if index == 5:
        for k in range(3):
            parts.append(box("Crate_%d" % k, ((0.1 + 0.6 * k) * s, 0.95 * s, (k - 1) * 0.25 * s), (0.55 * s,) * 3, body))
    else:
        load_h = 0.4 + 0.12 * index
        parts.append(box("Load", (0.45 * s, (0.6 + load_h * 0.5) * s, 0), (1.6 * s, load_h * s, 1.1 * s), body))
        parts.append(box("Stripe", (0.45 * s, (0.62 + load_h * 0.8) * s, 0), (1.62 * s, 0.08 * s, 1.12 * s), "#FFFFFF"))
    height = (0.6 + 0.4 + 0.12 * index) * s + 0.6
    parts.append(obstacle_bar(height))
    return node("Item_%d_%d" % (world, index), rotation=(0, 0, 0), children=parts, active=False)


def small_obstacle():
    items = [vehicle(w, i) for w in (1, 2, 3) for i in range(2, 11)]
    return node("SmallObstacle", children=items)


# --- small things ---------------------------------------------------------------------------

def meteorite():
    rocks = [box("Core", (0, 0, 0), (1.0, 1.0, 1.0), "#5B4A3F", (20, 30, 10)),
             box("Crust", (0.1, 0.15, 0.05), (0.8, 0.7, 0.9), "#7A6252", (45, 10, 30))]
    fire = node("Fire", components=[{"class": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1.0,
                                     "rate": 40, "lifetime": 0.5, "speed": 1.5, "size": 0.6, "color": "#FF8C3C",
                                     "gravity": -2}])
    trail = {"class": "TrailRenderer", "time": 0.35, "startWidth": 0.9, "endWidth": 0.0, "color": "#FFB347",
             "endColor": "#FF450000"}
    return node("Meteorite", components=[trail], children=rocks + [fire])


def damage_number():
    return node("HP", components=[rect((120, 40)), {"class": "DamageNumberProxy", "riseHeight": 60, "lifeTime": 0.8}],
                children=[node("Text", components=[rect((120, 40)), {"class": "Text", "text": "-0", "fontSize": 28,
                                                                      "color": "#FFE14D", "alignment": "MiddleCenter"}])])


def wind_trail():
    return node("WindTrail", components=[
        {"class": "TrailRenderer", "time": 0.3, "startWidth": 0.6, "endWidth": 0.0, "color": "#F4FCFFF0",
         "endColor": "#9ED8FF00", "minVertexDistance": 0.05},
        {"class": "WindTrailProxy"}])


# --- stage window -----------------------------------------------------------------------------

# The prop each stage opens, by theme: the text key of its display name.
# The display names of the city's floor props ("Item_{w}_{i}", the tenth is the tower), as the
# city generator builds them: a bin with a bag, a person, stacked crates, a tree (palms by the
# sea), a car, a kiosk, a truck (a container truck in the harbour), a house, a block of flats and
# a tower.
PROP_KINDS = ["Trash Cans", "People", "Crates", "Trees", "Cars", "Kiosks", "Trucks", "Houses", "Apartment Blocks",
              "Skyscrapers"]
PROP_NAMES = {
    1: PROP_KINDS,
    2: PROP_KINDS,
    3: PROP_KINDS[:3] + ["Palm Trees"] + PROP_KINDS[4:6] + ["Containers"] + PROP_KINDS[7:],
}


def ui(name, rect_fields, components=None, children=None, active=True):
    fields = dict(rect_fields)
    # A node's position is its anchored position on a canvas.
    offset = fields.pop("anchoredPosition", None)
    n = {"name": name}
    if offset is not None:
        n["position"] = [offset[0], offset[1], 0]
    n["components"] = [dict({"class": "RectTransform"}, **fields)] + (components or [])
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def text(value, size, color="#3A3A3A", key=None):
    comps = [{"class": "Text", "text": value, "fontSize": size, "color": color, "alignment": "MiddleCenter"}]
    if key:
        comps.append({"class": "LangProxy", "key": key})
    return comps


def centre(x, y, w, h):
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [x, y], "sizeDelta": [w, h]}


# Local corners of the primitive meshes, for sizing the stage window's models.
MESH_BOUNDS = {"box": ((-0.5, -0.5, -0.5), (0.5, 0.5, 0.5)), "sphere": ((-0.5, -0.5, -0.5), (0.5, 0.5, 0.5)),
               "cylinder": ((-0.5, -1, -0.5), (0.5, 1, 0.5)), "capsule": ((-0.5, -1, -0.5), (0.5, 1, 0.5)),
               "cone": ((-0.5, -0.5, -0.5), (0.5, 0.5, 0.5)), "plane": ((-5, 0, -5), (5, 0, 5)),
               "funnel": ((-0.5, 0, -0.5), (0.5, 1, 0.5))}
# The stage window's model: its larger side in canvas units, its turn towards the viewer.
MODEL_HEIGHT = 190
MODEL_WIDTH = 230
MODEL_TILT = -22
MODEL_TURN = -35
MODEL_SPIN = 30


def euler_matrix(rotation):
    """Rotation matrix (rows) of Euler degrees applied z, then x, then y."""
    x, y, z = (math.radians(a) for a in rotation)
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def pose_point(n, p):
    """A point of node n's space in its parent's."""
    scale = n.get("scale", 1)
    scale = scale if isinstance(scale, list) else [scale] * 3
    scaled = [p[i] * scale[i] for i in range(3)]
    m = euler_matrix(n.get("rotation", [0, 0, 0]))
    turned = [sum(m[i][k] * scaled[k] for k in range(3)) for i in range(3)]
    at = n.get("position", [0, 0, 0])
    return [turned[i] + at[i] for i in range(3)]


def model_nodes(n):
    """The shown part of a prop template: its active meshes without the ground shadow and the city's
    behaviours; of a person's looks only the first."""
    if n.get("active") is False or n.get("name") == "Shadow":
        return None
    classes = [c["class"] for c in n.get("components", [])]
    children = n.get("children", [])
    if "PeopleProxy" in classes:
        children = children[:1]
    kept = [k for k in (model_nodes(c) for c in children) if k]
    meshes = [c for c in n.get("components", []) if c["class"] == "MeshRenderer"]
    if not meshes and not kept:
        return None
    copy = {k: n[k] for k in ("name", "position", "rotation", "scale") if k in n}
    if meshes:
        copy["components"] = [dict(c) for c in meshes]
    if kept:
        copy["children"] = kept
    return copy


def model_corners(n, out):
    """Every mesh corner of the subtree, in n's parent's space."""
    points = []
    for c in n.get("components", []):
        lo, hi = MESH_BOUNDS[c["mesh"]]
        points += [[hi[i] if corner >> i & 1 else lo[i] for i in range(3)] for corner in range(8)]
    for child in n.get("children", []):
        model_corners(child, points)
    out += [pose_point(n, p) for p in points]
    return out


def prop_template(world, index):
    name = "Tower_%d" % world if index == 10 else "Item_%d_%d" % (world, index)
    with open(os.path.join(ROOT, "Item", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def prop_model(world, index):
    """The prop's meshes centred on the slot, scaled to fit it, turned three-quarters towards the
    viewer with its top tipped forward, and spinning slowly about its own up axis."""
    shown = model_nodes(prop_template(world, index))
    shown = dict(shown, name="Prop")
    shown.pop("components", None)  # the template's root has no mesh of its own
    corners = model_corners(dict(shown, position=[0, 0, 0]), [])
    lo = [min(p[i] for p in corners) for i in range(3)]
    hi = [max(p[i] for p in corners) for i in range(3)]
    # Spinning sweeps the footprint's diagonal through the view.
    sweep = 2 * max(math.hypot(x, z) for x, _, z in corners)
    size = max(MODEL_HEIGHT / (hi[1] - lo[1]) if hi[1] > lo[1] else MODEL_HEIGHT, 0)
    size = min(size, MODEL_WIDTH / sweep) if sweep > 0 else size
    shown["position"] = r3([0, -(lo[1] + hi[1]) / 2, 0])
    spin = node("Spin", rotation=[0, MODEL_TURN, 0], components=[{"class": "RotateProxy", "speed": [0, MODEL_SPIN, 0]}],
                children=[shown])
    return node("Model", scale=[size, size, size], children=[node("Tilt", rotation=[MODEL_TILT, 0, 0], children=[spin])])


def game_over_window():
    # The prop models: the prop's 3D model turning on a glow, with its display name for the text.
    models = []
    for world in (1, 2, 3):
        for index in range(1, 11):
            models.append(ui("Item_%d_%d" % (world, index), centre(0, 0, 220, 220),
                             [{"class": "NameProxy", "Name": PROP_NAMES[world][index - 1], "speed": 0}],
                             [ui("Glow", centre(0, 0, 260, 260), [{"class": "Image", "atlas": "Common", "sprite": "glow",
                                                                  "color": "#FFE9A0", "raycastTarget": False}]),
                              prop_model(world, index)],
                             active=False))
    prop = ui("PropModle", centre(0, 40, 560, 420), children=[
        ui("Scale20", centre(0, 40, 220, 220), children=models),
        ui("Tet (1)", centre(0, -110, 540, 50), text("The tornado has entered stage {0}.", 30, "#FFFFFF")),
        ui("Tet (2)", centre(0, -160, 540, 50), text("{0} can be absorbed now.", 28, "#FFE14D")),
    ])
    header = ui("imgHeader", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -56],
                              "sizeDelta": [560, 88]},
                [{"class": "Image", "atlas": "Common", "sprite": "panel_header", "type": "Sliced", "raycastTarget": False}],
                [ui("txtTitle", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-32, -8]},
                    text("Congratulations!", 40, "#FFFFFF", "Congratulations!"))])
    bg = ui("BG", centre(0, 0, 620, 640), [{"class": "Image", "atlas": "Common", "sprite": "panel_dark", "type": "Sliced",
                                            "raycastTarget": True}], [header])
    button = ui("UIBtnBase", centre(0, -250, 300, 96),
                [{"class": "Image", "atlas": "Common", "sprite": "btn_green", "type": "Sliced", "raycastTarget": True},
                 {"class": "Button"}],
                [ui("Text", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    text("Continue", 34, "#FFFFFF", "Continue"))])
    return ui("Win_GameOverWindow", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              [{"class": "CanvasGroup"},
               {"class": "WindowInfo", "windowType": "Modal", "openAnimType": "ScaleAndAlpha", "closeAnimType": "Alpha",
                "animTime": 0.3, "closeOnEmpty": False, "mask": True, "group": 0},
               {"class": "GameOverWindow"}],
              [ui("Root", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, children=[bg, prop, button])])


def write_window(name, tree):
    path = os.path.join(ROOT, "..", "ui")
    with open(os.path.join(path, "Win_" + name + ".json"), "w", encoding="utf-8") as out:
        json.dump(tree, out, indent=1)
        out.write("\n")


def main():
    write("Attack", "Attack_Tornado_01", fight_tornado())
    write("Attack", "Attack_Tornado_AD", ad_tornado())
    for index in range(1, 11):
        write("Boss", "Boss_LV%d" % index, boss(index))
    write("Item", "SmallObstacle", small_obstacle())
    write("Other", "Meteorite", meteorite())
    write("Other", "HP", damage_number())
    write("Particle", "WindTrail", wind_trail())
    write_window("GameOverWindow", game_over_window())
    with open(os.path.join(ROOT, "..", "Anim", "BossPart.json"), "w", encoding="utf-8") as out:
        json.dump(part_animator(), out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
