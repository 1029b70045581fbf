#!/usr/bin/env python3
"""Writes the mini-game content: the arena model "ScenesGroup" (six scenes of growing size, each
with its ground, start points and six building groups), the building templates of every scene
and group and the shared ones, the arena layouts, the player's tornado "Tornado_Player" with
its three model sets of six stages, the buildings' hit-point bar "Canvas_Blood" and the
experience fly text "EXPCount".

    /usr/bin/python3 tools/gen_minigame.py          # writes into assets/

The output is committed; the game never runs this. Everything is seeded, so a re-run without
changes gives the same files.

Conventions the game code relies on:
  - "ScenesGroup/Scenes/<scene>" holds "PlayerBirthPoints" (start points) and "Prop" (groups
    "LV1".."LV6", in level order); "Ground" is the walkable area (a plane of 10 x 10 x scale);
  - a building root is on layer 13 and carries a trigger BoxCollider tall enough for the
    player's trigger sphere; its direct children other than "BloodPos" are its fragments, each a
    kinematic Rigidbody with a BoxCollider (the game switches them on when the building breaks);
  - building templates live under "Item/MiniGameItem/<scene>/<group>/", the shared ones
    ("Item_1_5", "PR_BoxA", "PR_BoxB", "Item_3_9") under "Item/MiniGameItem/Common/";
  - "Tornado_Player" (pool folder "Tornado") is tagged "Tornado" and carries the body and the
    trigger sphere on its root; "Root/LV{set}/3D_Tornado_LV{stage}" each hold "Main Camera"
    (the stage's camera pose) and "EXPCount" (where experience texts appear).
"""

import math
import os

# The scene-node helpers are the city generator's, so both write templates the same way.
from gen_city import mesh, node, rng_for, write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PREFAB = os.path.join(ROOT, "Prefab")
LAYOUTS = os.path.join(ROOT, "JsonData", "MiniGame")

ARCHITECTURE_LAYER = 13
LEVELS = 6
SCENES = 6
COMMON_ITEMS = ["Item_1_5", "PR_BoxA", "PR_BoxB", "Item_3_9"]

# Per scene: model set (the table's PlayerLevel), half size of the arena, building count.
SCENE_SET = {1: 1, 2: 1, 3: 2, 4: 2, 5: 3, 6: 3}
SCENE_HALF = {1: 20, 2: 26, 3: 44, 4: 56, 5: 230, 6: 280}
SCENE_COUNT = {1: 82, 2: 88, 3: 92, 4: 100, 5: 110, 6: 130}
# Share of the buildings in each level group: many sheds, few towers.
LEVEL_SHARE = [0.36, 0.23, 0.16, 0.11, 0.08, 0.06]
# How far from the nearest start point each level stands, as shares of the arena's half size:
# sheds round the start, towers out in the field, so the way out is the way up the stages.
LEVEL_BAND = {1: (0.0, 0.3), 2: (0.1, 0.45), 3: (0.2, 0.7), 4: (0.3, 9), 5: (0.4, 9), 6: (0.5, 9)}

# The size of everything in a scene follows its model set: the player's trigger sphere sits at
# 2, 2.6 and 20 units and reaches 0.3..2.5, 0.8..5.2 and 5.2..52 units around.
SET_SCALE = {1: 1.0, 2: 2.0, 3: 9.0}
SET_CENTER_Y = {1: 2.0, 2: 2.6, 3: 20.0}
SET_RADIUS = {
    1: [0.3, 0.4, 1, 1.5, 1.7, 2.5],
    2: [0.8, 2.2, 2.2, 3.7, 5, 5.2],
    3: [5.2, 5.2, 10, 15, 27, 52],
}
# Tornado funnel height of a set's first stage.
SET_HEIGHT = {1: 3.6, 2: 5.4, 3: 34.0}

# Building body (footprint, height) by level at scale 1, floors, blocks per floor (x, z).
LEVEL_SHAPE = {
    1: (0.9, 1.5, 1, (1, 1)),
    2: (1.4, 2.2, 2, (2, 1)),
    3: (2.0, 3.0, 2, (2, 2)),
    4: (2.4, 4.4, 3, (2, 2)),
    5: (3.0, 5.6, 4, (2, 2)),
    6: (3.6, 7.8, 6, (2, 2)),
}
LEVEL_NAMES = {
    1: ["Shed_A", "Shed_B", "Kiosk"],
    2: ["Cottage_A", "Cottage_B", "Cottage_C"],
    3: ["House_A", "House_B", "House_C"],
    4: ["Apartment_A", "Apartment_B"],
    5: ["Office_A", "Office_B"],
    6: ["Tower_A", "Tower_B"],
}

THEMES = {
    1: {"ground": "#7DC36B", "edge": "#5E9E52", "path": "#D9C9A3"},
    2: {"ground": "#E3CF95", "edge": "#C2AE74", "path": "#BFA77A"},
    3: {"ground": "#86C9A0", "edge": "#63A47D", "path": "#9AA4AE"},
    4: {"ground": "#C9BFA8", "edge": "#A89E88", "path": "#8C8474"},
    5: {"ground": "#A8D27A", "edge": "#86B05A", "path": "#8E979F"},
    6: {"ground": "#BDB39A", "edge": "#9C937C", "path": "#7F776A"},
}
WALLS = {
    1: ["#B5653C", "#C98B4F", "#A34A3A", "#D6A25E"],
    2: ["#F4E1C1", "#FBD3A2", "#CFE3F5", "#F7C6C7", "#E9F0C9"],
    3: ["#FFF3E0", "#F3D9B1", "#DDE8F0", "#F0C9A0"],
    4: ["#E8D5B5", "#D9C2A0", "#C9B59A", "#EFE3CF"],
    5: ["#7FB3D5", "#8CC0C8", "#A3B8CC", "#6FA0C0"],
    6: ["#B0BEC5", "#90A4AE", "#9FB7B9", "#C5CED3"],
}
ROOFS = ["#C0392B", "#8E3B2E", "#34495E", "#2C6E91", "#6D4C41", "#B7472A"]
WINDOW = "#2F4A63"
WINDOW_LIT = "#FFE9A8"


def shape(name, kind, color, position, scale, rotation=None, extra=None, children=None):
    return node(name, position, rotation, scale, components=[mesh(kind, color)] + (extra or []), children=children)


def rect(size):
    return {"class": "RectTransform", "sizeDelta": list(size)}


# ---------------------------------------------------------------- fragments and buildings


def fragment(name, kind, color, position, size, rotation=None, details=None):
    """One loose piece: held still (kinematic, collider off) until its building breaks."""
    return shape(name, kind, color, position, size, rotation=rotation, extra=[
        {"class": "Rigidbody", "mass": 1, "useGravity": False, "isKinematic": True, "drag": 0.4, "angularDrag": 0.3},
        {"class": "BoxCollider", "size": [1, 1, 1], "bounciness": 0.3}], children=details)


def windows(r, outward_x, outward_z, lit_chance):
    """Window strips on a block's outward faces, in the block's own unit frame."""
    out = []
    for axis, sign in ((0, outward_x), (2, outward_z)):
        if sign == 0:
            continue
        color = WINDOW_LIT if r.random() < lit_chance else WINDOW
        if axis == 0:
            out.append(shape("Window", "box", color, [0.51 * sign, 0.08, 0], [0.04, 0.42, 0.62]))
        else:
            out.append(shape("Window", "box", color, [0, 0.08, 0.51 * sign], [0.62, 0.42, 0.04]))
    return out


def block_grid(r, level, k, wall, lit):
    width, height, floors, (nx, nz) = LEVEL_SHAPE[level]
    w, h = width * k, height * k
    fh = h / floors
    bx, bz = w / nx, w / nz
    parts = []
    for f in range(floors):
        for ix in range(nx):
            for iz in range(nz):
                x = -w / 2 + bx * (ix + 0.5)
                z = -w / 2 + bz * (iz + 0.5)
                ox = (1 if ix == nx - 1 else 0) - (1 if ix == 0 else 0) if nx > 1 else r.choice([-1, 1])
                oz = (1 if iz == nz - 1 else 0) - (1 if iz == 0 else 0) if nz > 1 else r.choice([-1, 1])
                shade = wall if (f + ix + iz) % 2 == 0 else shade_of(wall, 0.92)
                parts.append(fragment(f"Block_{f}_{ix}_{iz}", "box", shade, [x, fh * (f + 0.5), z], [bx, fh, bz],
                                      details=windows(r, ox, oz, lit)))
    return parts, w, h


def shade_of(hex_color, factor):
    v = [int(hex_color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(c * factor))) for c in v)


def gable_roof(r, w, h, k, color):
    """Two sloping slabs over the body."""
    t = 0.12 * k
    slope = 28
    half = w * 0.56
    return [
        fragment("Roof_L", "box", color, [-w * 0.24, h + w * 0.14, 0], [half, t, w * 1.08], rotation=[0, 0, slope]),
        fragment("Roof_R", "box", shade_of(color, 0.85), [w * 0.24, h + w * 0.14, 0], [half, t, w * 1.08],
                 rotation=[0, 0, -slope]),
    ]


def building(scene, level, name, k):
    r = rng_for("building", scene, level, name)
    wall = r.choice(WALLS[level])
    roof = r.choice(ROOFS)
    lit = 0.15 + 0.1 * level
    parts, w, h = block_grid(r, level, k, wall, lit)
    top = h
    if level <= 3:
        parts += gable_roof(r, w, h, k, roof)
        top = h + w * 0.3
        if level >= 2 or name.endswith("B"):
            parts.append(fragment("Chimney", "box", "#7B5E57", [w * 0.28, h + w * 0.28, w * 0.2],
                                  [0.18 * k, 0.45 * k, 0.18 * k]))
    elif level <= 5:
        parts.append(fragment("RoofSlab", "box", shade_of(wall, 0.7), [0, h + 0.08 * k, 0],
                              [w * 1.04, 0.16 * k, w * 1.04]))
        parts.append(fragment("RoofBox", "box", "#9E9E9E", [w * 0.2, h + 0.4 * k, -w * 0.15],
                              [w * 0.3, 0.5 * k, w * 0.3]))
        top = h + 0.65 * k
    else:
        parts.append(fragment("Crown", "box", shade_of(wall, 0.75), [0, h + 0.3 * k, 0], [w * 0.7, 0.6 * k, w * 0.7]))
        parts.append(fragment("Antenna", "box", "#ECEFF1", [0, h + 1.4 * k, 0], [0.12 * k, 1.6 * k, 0.12 * k]))
        top = h + 2.2 * k
    if name == "Kiosk":
        parts.append(fragment("Awning", "box", "#E74C3C", [0, h * 0.8, w * 0.6], [w * 1.05, 0.08 * k, w * 0.35],
                              rotation=[12, 0, 0]))
    reach = SET_CENTER_Y[SCENE_SET[scene]] * 2
    trigger_h = max(top, reach)
    blood = node("BloodPos", [0, top + 0.5 * k, 0], scale=[k, k, k])
    return node(name, layer=ARCHITECTURE_LAYER, components=[
        {"class": "BoxCollider", "isTrigger": True, "center": [0, trigger_h / 2, 0], "size": [w * 1.05, trigger_h, w * 1.05]}],
        children=[blood] + parts)


def common_item(name):
    """Small props every scene may place; sized for the first model set."""
    r = rng_for("common", name)
    if name == "Item_1_5":
        parts = [fragment("Counter", "box", "#F5B041", [0, 0.45, 0], [1.0, 0.9, 0.7]),
                 fragment("Sign", "box", "#E74C3C", [0, 1.15, 0], [1.1, 0.3, 0.1]),
                 fragment("Awning", "box", "#FDFEFE", [0, 0.95, 0.45], [1.1, 0.06, 0.4], rotation=[15, 0, 0])]
        w, top = 1.1, 1.3
    elif name == "PR_BoxA":
        parts = [fragment(f"Crate_{i}", "box", r.choice(["#C58B4E", "#B07940", "#D49A5C"]),
                          [(i % 2) * 0.62 - 0.31, 0.3 + (i // 2) * 0.6, 0], [0.6, 0.6, 0.6]) for i in range(4)]
        parts.append(fragment("Crate_Top", "box", "#A86F3A", [0, 1.5, 0], [0.6, 0.6, 0.6], rotation=[0, 20, 0]))
        w, top = 1.3, 1.8
    elif name == "PR_BoxB":
        parts = [fragment("Box", "box", "#4F8FBF", [0, 0.6, 0], [1.2, 1.2, 1.2]),
                 fragment("Lid", "box", "#3B6F96", [0, 1.26, 0], [1.26, 0.12, 1.26]),
                 fragment("Label", "box", "#FDFEFE", [0, 0.7, 0.62], [0.6, 0.4, 0.04])]
        w, top = 1.3, 1.4
    else:
        parts = [fragment(f"Post_{i}", "box", "#8D6E63", [i * 0.7 - 1.05, 0.45, 0], [0.14, 0.9, 0.14]) for i in range(4)]
        parts += [fragment("Rail_Low", "box", "#A1887F", [0, 0.35, 0], [2.3, 0.1, 0.08]),
                  fragment("Rail_High", "box", "#A1887F", [0, 0.75, 0], [2.3, 0.1, 0.08])]
        w, top = 2.3, 0.9
    trigger_h = max(top, SET_CENTER_Y[1] * 2)
    return node(name, layer=ARCHITECTURE_LAYER, components=[
        {"class": "BoxCollider", "isTrigger": True, "center": [0, trigger_h / 2, 0], "size": [w, trigger_h, max(w * 0.6, 0.8)]}],
        children=[node("BloodPos", [0, top + 0.5, 0], scale=[1, 1, 1])] + parts)


def footprint(scene, level):
    return LEVEL_SHAPE[level][0] * SET_SCALE[SCENE_SET[scene]]


# ---------------------------------------------------------------- arena layouts


def birth_points(scene):
    a = SCENE_HALF[scene]
    return [(0.0, 0.0), (-0.45 * a, 0.35 * a), (0.4 * a, -0.4 * a)]


def layout_scene(scene):
    """Buildings per level, placed biggest first so the towers find room; never on a start point."""
    r = rng_for("layout", scene)
    a = SCENE_HALF[scene]
    k = SET_SCALE[SCENE_SET[scene]]
    total = SCENE_COUNT[scene]
    counts = [max(2, round(total * s)) for s in LEVEL_SHARE]
    placed = []  # (x, z, radius)
    records = {lv: [] for lv in range(1, LEVELS + 1)}
    starts = birth_points(scene)
    for level in range(LEVELS, 0, -1):
        size = footprint(scene, level)
        names = LEVEL_NAMES[level]
        use_common = SCENE_SET[scene] == 1 and level <= 2
        for i in range(counts[level - 1]):
            name = names[i % len(names)]
            radius = size * 0.75
            if use_common and i % 5 == 4:
                name = COMMON_ITEMS[(i // 5 + level) % len(COMMON_ITEMS)]
                radius = 1.6
            low, high = LEVEL_BAND[level]
            clear = radius + 2.0 * k
            for attempt in range(900):
                x = r.uniform(-a + radius + k, a - radius - k)
                z = r.uniform(-a + radius + k, a - radius - k)
                nearest = min(math.hypot(x - sx, z - sz) for sx, sz in starts)
                if nearest < clear:
                    continue
                if attempt < 600 and not low * a <= nearest <= high * a:
                    continue
                if all(math.hypot(x - px, z - pz) > radius + pr + 0.5 * k for px, pz, pr in placed):
                    break
            else:
                continue
            placed.append((x, z, radius))
            yaw = r.choice([0, 90, 180, 270]) + r.uniform(-8, 8)
            records[level].append({"name": name, "pos": {"x": round(x, 3), "y": 0.0, "z": round(z, 3)},
                                   "eulerAngles": {"x": 0.0, "y": round(yaw % 360, 3), "z": 0.0}})
    return records


# ---------------------------------------------------------------- arena model


def tree(r, x, z, k):
    h = r.uniform(1.4, 2.2) * k
    return node("Tree", [x, 0, z], children=[
        shape("Trunk", "cylinder", "#8D6E63", [0, h * 0.25, 0], [0.18 * k, h * 0.25, 0.18 * k]),
        shape("Crown", "sphere", r.choice(["#4CAF50", "#66BB6A", "#43A047"]), [0, h * 0.7, 0], [h * 0.55] * 3)])


def arena_scene(scene):
    theme = THEMES[scene]
    a = SCENE_HALF[scene]
    k = SET_SCALE[SCENE_SET[scene]]
    r = rng_for("arena", scene)
    size = 2 * a
    # Layers apart by more than the depth buffer resolves at the camera's distance.
    ground = [shape("Ground", "plane", theme["ground"], [0, 0, 0], [size * 0.1, 1, size * 0.1]),
              shape("Edge", "plane", theme["edge"], [0, -0.05 * k, 0], [(size + 8 * k) * 0.1, 1, (size + 8 * k) * 0.1]),
              shape("Path_X", "plane", theme["path"], [0, 0.03 * k, 0], [size * 0.1, 1, 0.18 * k]),
              shape("Path_Z", "plane", theme["path"], [0, 0.035 * k, 0], [0.18 * k, 1, size * 0.1])]
    border = []
    for i, (px, pz, sx, sz) in enumerate([(0, a + k, size + 2 * k, 0.5 * k), (0, -a - k, size + 2 * k, 0.5 * k),
                                          (a + k, 0, 0.5 * k, size), (-a - k, 0, 0.5 * k, size)]):
        border.append(shape(f"Hedge_{i}", "box", "#4E8F3A", [px, 0.4 * k, pz], [sx, 0.8 * k, sz]))
    decor = [tree(r, r.choice([-1, 1]) * (a + 2.5 * k), r.uniform(-a, a), k) for _ in range(10)]
    decor += [tree(r, r.uniform(-a, a), r.choice([-1, 1]) * (a + 2.5 * k), k) for _ in range(10)]
    points = [node(f"Point_{i + 1}", [x, 0, z]) for i, (x, z) in enumerate(birth_points(scene))]
    groups = [node(f"LV{lv}") for lv in range(1, LEVELS + 1)]
    return node(f"Scenes_{scene}", active=False, children=ground + [
        node("Border", children=border), node("Decor", children=decor),
        node("PlayerBirthPoints", children=points), node("Prop", children=groups)])


def scenes_group():
    return node("ScenesGroup", children=[node("Scenes", children=[arena_scene(s) for s in range(1, SCENES + 1)])])


# ---------------------------------------------------------------- the player's tornado


def stage_model(player_set, stage):
    r = rng_for("player", player_set, stage)
    base = SET_HEIGHT[player_set]
    h = base * (1 + 0.3 * (stage - 1))
    radius = SET_RADIUS[player_set][stage - 1]
    width = max(2.2 * radius, 0.42 * h)
    # The funnel's colour darkens as it grows, so each stage reads as a new, meaner storm.
    tint = 1.0 - 0.05 * (stage - 1)
    layers = [
        shape("Funnel_Outer", "funnel", shade_of("#E3E9F0", tint) + "B8", [0, 0, 0], [width, h, width]),
        shape("Funnel_Inner", "funnel", shade_of("#9AA6B5", tint) + "D0", [0, h * 0.04, 0], [width * 0.78, h * 0.95, width * 0.78],
              rotation=[0, 60, 0]),
        shape("Funnel_Core", "funnel", shade_of("#5C6878", tint) + "E0", [0, h * 0.02, 0], [width * 0.42, h * 0.72, width * 0.42],
              rotation=[0, 130, 0]),
    ]
    bits = []
    for i in range(6 + stage):
        ang = i / (6 + stage) * 2 * math.pi
        y = h * (0.2 + 0.7 * r.random())
        rad = width * (0.18 + 0.32 * (y / h))
        bits.append(shape(f"Bit_{i}", "box", r.choice(["#A1887F", "#90A4AE", "#BCAAA4", "#8D6E63"]),
                          [math.cos(ang) * rad, y, math.sin(ang) * rad], 0.05 * width + 0.04 * base,
                          rotation=[r.uniform(0, 90), r.uniform(0, 90), 0]))
    spin = node("Spin", components=[{"class": "RotateProxy", "speed": [0, 300 - 20 * stage, 0]}], children=layers + bits)
    dust = shape("Dust", "cylinder", "#C8B89A80", [0, 0.05 * base, 0], [width * 1.25, 0.03 * base, width * 1.25])
    spray = node("Spray", position=[0, 0.1 * h, 0], components=[{
        "class": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1, "burstCount": 0,
        "rate": 14 + 4 * stage, "lifetime": 1.3, "speed": 0.35 * width + 0.5, "size": 0.08 * width + 0.05 * base,
        "color": "#D7CCC8AA", "gravity": -0.4 * base, "maxParticles": 90}])
    # The camera stands back and up as the funnel grows; its rotation is the mini-game's view.
    # It stands back less than the funnel grows, so each stage looks bigger on screen too.
    cam = 2.4 * base / SET_HEIGHT[1] * (h / base) ** 0.7
    camera = node("Main Camera", [-5.0 * cam, 4.6 * cam, 0], rotation=[26, 90, 0])
    exp = node("EXPCount", [0, h * 1.05, 0], scale=[1, 1, 1])
    return node(f"3D_Tornado_LV{stage}", active=stage == 1, children=[spin, dust, spray, camera, exp])


def tornado_player():
    sets = [node(f"LV{p}", active=p == 1, children=[stage_model(p, s) for s in range(1, LEVELS + 1)])
            for p in (1, 2, 3)]
    return node("Tornado_Player", tag="Tornado", components=[
        {"class": "Rigidbody", "mass": 1, "useGravity": False, "freezeRotation": True, "interpolation": "Interpolate"},
        {"class": "SphereCollider", "isTrigger": True, "radius": 0.3, "center": [0, 2, 0]}],
        children=[node("Items"), node("Root", children=sets)])


# ---------------------------------------------------------------- bar and fly text


def canvas_blood():
    return node("Canvas_Blood", components=[
        rect((150, 22)), {"class": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 60}, {"class": "BloodProxy"}],
        children=[node("blood(BG)", components=[rect((150, 22)), {"class": "Image", "color": "#1E2328D8"}], children=[
            node("Mask", components=[rect((142, 14)), {"class": "RectMask"}], children=[
                node("Tiao2", components=[rect((142, 14)), {"class": "Image", "color": "#FFE28A", "type": "Filled",
                                                            "fillMethod": "Horizontal"}]),
                node("tiao1", components=[rect((142, 14)), {"class": "Image", "color": "#F2453D", "type": "Filled",
                                                            "fillMethod": "Horizontal"}])])])])


def exp_count():
    return node("EXPCount", components=[
        rect((220, 50)), {"class": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 40},
        {"class": "DamageNumberProxy", "riseHeight": 1.6, "lifeTime": 0.9}],
        children=[node("Text", components=[rect((220, 50)), {"class": "Text", "text": "EXP+100", "fontSize": 30,
                                                             "color": "#7CFF6B", "alignment": "MiddleCenter"}])])


# ---------------------------------------------------------------- main


def write_buildings():
    for scene in range(1, SCENES + 1):
        k = SET_SCALE[SCENE_SET[scene]]
        for level in range(1, LEVELS + 1):
            folder = os.path.join(PREFAB, "Item", "MiniGameItem", f"Scenes_{scene}", f"LV{level}")
            for name in LEVEL_NAMES[level]:
                write_json(os.path.join(folder, name + ".json"), building(scene, level, name, k))
    for name in COMMON_ITEMS:
        write_json(os.path.join(PREFAB, "Item", "MiniGameItem", "Common", name + ".json"), common_item(name))


def write_layouts():
    for scene in range(1, SCENES + 1):
        for level, records in layout_scene(scene).items():
            write_json(os.path.join(LAYOUTS, f"Scenes_{scene}_LV{level}.json"), {"list": records})


def main():
    write_json(os.path.join(PREFAB, "World", "ScenesGroup.json"), scenes_group())
    write_buildings()
    write_layouts()
    write_json(os.path.join(PREFAB, "Tornado", "Tornado_Player.json"), tornado_player())
    write_json(os.path.join(PREFAB, "Other", "Canvas_Blood.json"), canvas_blood())
    write_json(os.path.join(PREFAB, "Particle", "EXPCount.json"), exp_count())


if __name__ == "__main__":
    main()
