#!/usr/bin/env python3
"""Writes the city content: the city model of each theme (ground, scrolling road, skyline, the ten
tornado groups, the spawn root), the prop templates the city spawns, and the prop layouts per
layout world, item group and level.

    /usr/bin/python3 tools/gen_city.py          # writes into assets/

The output is committed; the game never runs this. Everything is deterministic (seeded), so a
re-run without changes gives the same files.

Conventions the game code relies on:
  - layer 6: people, layer 7: house debris, layer 8: slices of a breakable part;
  - a prop root carries ItemProxy and (for floor items) its own ItemEffectProxy;
  - "Shadow" nodes are hidden while a part of the prop is being absorbed;
  - tornado groups "Group_LV{n}" under "Scene", each with "Tornado_LV{n}" (DT_Tornado, with the
    spinning "RotatoTran") and "FX_BeamupCylinderRed"; the digit at index 10 of "Tornado_LV{n}"
    is the absorber's level.
"""

import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PREFAB = os.path.join(ROOT, "Prefab")
LAYOUTS = os.path.join(ROOT, "JsonData", "MainScene")

PEOPLE_LAYER = 6
DEBRIS_LAYER = 7
SLICE_LAYER = 8

GROUP_SPACING = 60.0  # ItemMoveMgr.Offest: the x length of one layout group
ITEM_GROUPS = 4
LEVELS = 10
THEMES = {1: "downtown", 2: "suburb", 3: "harbour"}
LAYOUT_WORLDS = {1: 1000, 2: 1001, 3: 1002}

# ---------------------------------------------------------------- palettes

PALETTES = {
    1: {  # downtown: concrete, glass blues, bright shop fronts, yellow taxis
        "ground": "#8FA1B3", "block": "#C9BFA8", "road": "#4A4F5A", "curb": "#E4E7EB", "dash": "#F7F3E8",
        "walls": ["#5DA9E9", "#F28C38", "#3DC1B5", "#F2C14E", "#E35D6A", "#8C7AE6"],
        "roofs": ["#39424E", "#556270", "#2E86AB"],
        "cars": ["#FFC93C", "#FF6B6B", "#4D96FF", "#F5F5F5"],
        "leaf": ["#4CAF50", "#66BB6A"], "trunk": "#8D6E63",
        "crate": ["#D9A066", "#C68642", "#E0B878"], "skyline": ["#8FA3B8", "#9FB2C6", "#7F93A8"],
    },
    2: {  # suburb: lawns, white fences, red and blue roofs, round trees
        "ground": "#8BCF6A", "block": "#7CC35B", "road": "#5B5F66", "curb": "#F0EDE5", "dash": "#FFFFFF",
        "walls": ["#FFF4E0", "#FFE0B2", "#E1F5FE", "#FCE4EC", "#F1F8E9"],
        "roofs": ["#D84B3C", "#3F6FB5", "#8E5B3C", "#E67E22"],
        "cars": ["#E74C3C", "#3498DB", "#2ECC71", "#F39C12"],
        "leaf": ["#3FA34D", "#5DBB63", "#2E8B57"], "trunk": "#7B5235",
        "crate": ["#E0B878", "#D9A066"], "skyline": ["#7FB77E", "#6FA86E", "#8CC084"],
    },
    3: {  # harbour: sand and quay stone, water, containers, striped kiosks
        "ground": "#D9C48E", "block": "#C8B27A", "road": "#585C63", "curb": "#C9CED4", "dash": "#FFD54F",
        "walls": ["#FFFFFF", "#4FC3F7", "#FF8A65", "#AED581", "#FFD54F"],
        "roofs": ["#0277BD", "#C62828", "#455A64"],
        "cars": ["#FF7043", "#26A69A", "#5C6BC0", "#FFCA28"],
        "leaf": ["#43A047", "#7CB342"], "trunk": "#A1887F",
        "crate": ["#E53935", "#1E88E5", "#43A047", "#FB8C00"], "skyline": ["#90A4AE", "#A7B6BE", "#78909C"],
        "water": "#3DA5D9",
    },
}

SKIN = ["#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#FFDBAC"]
SHIRTS = ["#E74C3C", "#3498DB", "#2ECC71", "#F1C40F", "#9B59B6", "#FF7F50"]
SHADOW = "#1E232B55"

# ---------------------------------------------------------------- node helpers


def node(name, position=None, rotation=None, scale=None, layer=None, active=None, components=None, children=None):
    out = {"name": name}
    if active is not None:
        out["active"] = active
    if layer is not None:
        out["layer"] = layer
    if position is not None:
        out["position"] = [round(float(v), 3) for v in position]
    if rotation is not None:
        out["rotation"] = [round(float(v), 3) for v in rotation]
    if scale is not None:
        out["scale"] = round(float(scale), 3) if isinstance(scale, (int, float)) else [round(float(v), 3) for v in scale]
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


def mesh(kind, color, material=""):
    c = {"class": "MeshRenderer", "mesh": kind, "color": color}
    if material:
        c["material"] = material
    return c


def shape(name, kind, color, position, scale, rotation=None, layer=None, active=None, extra=None, children=None):
    comps = [mesh(kind, color)]
    if extra:
        comps.extend(extra)
    return node(name, position=position, rotation=rotation, scale=scale, layer=layer, active=active,
                components=comps, children=children)


def shadow(width, depth):
    # plane is 10 x 10: scale 0.1 per unit
    return shape("Shadow", "plane", SHADOW, [0, 0.02, 0], [width * 0.1, 1, depth * 0.1])


def slice_part(name, kind, color, position, scale, rotation=None, active=None, children=None):
    """A breakable slice: on layer 8, counted back by its parent part."""
    return shape(name, kind, color, position, scale, rotation=rotation, layer=SLICE_LAYER, active=active,
                 extra=[{"class": "ItemEffectProxy", "type": "BoxSlice", "parentItemProxy": ".."}], children=children)


def box_prop(slices, shadow_size, multiple=False):
    """Root of a Box prop: no own look, its slices are its look."""
    return {
        "components": [{"class": "ItemProxy", "isMultiple": multiple},
                       {"class": "ItemEffectProxy", "type": "Box", "createItemProxy": "."}],
        "children": [shadow(*shadow_size)] + slices,
    }


def in_frame(children, size, center):
    """Moves child nodes given in scene units into the frame of a body scaled to `size` whose
    centre is `center`, so a part's own renderer can be its scaled node."""
    out = []
    for c in children:
        c = dict(c)
        pos = c.get("position", [0, 0, 0])
        c["position"] = [round((pos[i] - center[i]) / size[i], 4) for i in range(3)]
        sc = c.get("scale", 1)
        sc = [sc] * 3 if isinstance(sc, (int, float)) else sc
        c["scale"] = [round(sc[i] / size[i], 4) for i in range(3)]
        out.append(c)
    return out


def body_prop(part_type, kind, color, size, slices, deco, shadow_size, extra_children=None):
    """A prop whose look is one part with its own renderer (a House or a BigHouse): the root
    stays at unit scale (the spawn pop sets it to 1) and the part is the child "Body", scaled to
    the building, with its slices and, for a House, its "floor" decoration in its frame."""
    center = [0, size[1] / 2, 0]
    body_children = in_frame(slices, size, center)
    if part_type == "House":
        body_children = [node("floor", children=in_frame(deco, size, center))] + body_children
    body = node("Body", position=center, scale=size,
                components=[mesh(kind, color), {"class": "ItemEffectProxy", "type": part_type, "createItemProxy": ".."}],
                children=body_children)
    return {
        "components": [{"class": "ItemProxy"}],
        "children": [shadow(*shadow_size), body] + (extra_children or []),
    }


def common_prop(children, shadow_size, extra=None, layer=None):
    comps = [{"class": "ItemProxy"}, {"class": "ItemEffectProxy", "type": "Common", "createItemProxy": "."}]
    if extra:
        comps.extend(extra)
    return {"components": comps, "children": ([shadow(*shadow_size)] if shadow_size else []) + children,
            "layer": layer}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------- props


def rng_for(*key):
    return random.Random("|".join(str(k) for k in key))


def person(w, idx):
    """Item_{w}_2: a person (layer 6) with three looks, walking along z."""
    r = rng_for("person", w, idx)
    looks = []
    for i in range(3):
        skin = r.choice(SKIN)
        shirt = r.choice(SHIRTS)
        legs = r.choice(["#34495E", "#2C3E50", "#5D6D7E", "#1F618D"])
        looks.append(node(f"Person_{i}", layer=PEOPLE_LAYER, children=[
            shape("Legs", "box", legs, [0, 0.28, 0], [0.22, 0.56, 0.16], layer=PEOPLE_LAYER),
            shape("Body", "box", shirt, [0, 0.78, 0], [0.34, 0.46, 0.2], layer=PEOPLE_LAYER),
            shape("Head", "sphere", skin, [0, 1.15, 0], 0.26, layer=PEOPLE_LAYER),
            shape("Shadow", "plane", SHADOW, [0, 0.02, 0], [0.05, 1, 0.05], layer=PEOPLE_LAYER),
        ]))
    prop = common_prop(looks, None, extra=[{"class": "PeopleProxy", "walkSpeed": 1.2, "tornadoPos": [0, 0, 0]}],
                       layer=PEOPLE_LAYER)
    return prop


def small_box(w):
    p = PALETTES[w]
    c = p["crate"]
    return box_prop([
        slice_part("Bin", "cylinder", "#5E8C61" if w != 1 else "#607D8B", [0, 0.35, 0], [0.5, 0.35, 0.5]),
        slice_part("Lid", "cylinder", "#455A64", [0, 0.74, 0], [0.56, 0.04, 0.56]),
        slice_part("Bag", "sphere", c[0], [0.45, 0.2, 0.1], 0.38),
    ], (1.2, 1.0))


def crate_stack(w):
    p = PALETTES[w]
    c = p["crate"]
    return box_prop([
        slice_part("Crate_0", "box", c[0], [0, 0.45, 0], [0.9, 0.9, 0.9]),
        slice_part("Crate_1", "box", c[1 % len(c)], [1.0, 0.4, 0.1], [0.8, 0.8, 0.8], rotation=[0, 12, 0]),
        slice_part("Crate_2", "box", c[-1], [0.45, 1.25, 0.05], [0.75, 0.7, 0.75], rotation=[0, -18, 0]),
    ], (2.4, 1.4))


def tree(w):
    p = PALETTES[w]
    if w == 3:  # palm
        leaves = [slice_part(f"Frond_{i}", "box", p["leaf"][i % 2], [math.cos(i * 1.57) * 0.7, 2.55,
                             math.sin(i * 1.57) * 0.7], [1.5, 0.12, 0.45], rotation=[0, -i * 90, -18])
                  for i in range(4)]
        return box_prop([slice_part("Trunk", "cylinder", p["trunk"], [0, 1.3, 0], [0.28, 1.3, 0.28])] + leaves,
                        (1.8, 1.8))
    crowns = [slice_part("Crown_0", "sphere", p["leaf"][0], [0, 2.1, 0], 1.7),
              slice_part("Crown_1", "sphere", p["leaf"][-1], [0.35, 2.8, 0.2], 1.1)]
    if w == 1:
        crowns = [slice_part("Crown_0", "cone", p["leaf"][0], [0, 1.6, 0], [1.6, 1.8, 1.6]),
                  slice_part("Crown_1", "cone", p["leaf"][-1], [0, 2.7, 0], [1.2, 1.4, 1.2])]
    return box_prop([slice_part("Trunk", "cylinder", p["trunk"], [0, 0.6, 0], [0.3, 0.6, 0.3])] + crowns,
                    (2.0, 2.0))


def car(w, long=False):
    p = PALETTES[w]
    r = rng_for("car", w, long)
    color = r.choice(p["cars"])
    length = 3.8 if long else 2.4
    height = 1.5 if long else 0.7
    parts = [
        slice_part("Body", "box", color, [0, 0.2 + height / 2, 0], [length, height, 1.3]),
        slice_part("Wheels_F", "cylinder", "#222831", [length * 0.32, 0.28, 0], [0.55, 0.7, 0.55], rotation=[90, 0, 0]),
        slice_part("Wheels_B", "cylinder", "#222831", [-length * 0.32, 0.28, 0], [0.55, 0.7, 0.55], rotation=[90, 0, 0]),
    ]
    if long:
        parts.append(slice_part("Cab", "box", "#ECF0F1", [length * 0.5 + 0.45, 0.75, 0], [0.9, 1.1, 1.3]))
    else:
        parts.append(slice_part("Cabin", "box", "#BFE3F5", [-0.1, 1.15, 0], [1.3, 0.55, 1.15]))
    if w == 3 and long:  # harbour: a shipping container on a truck
        parts[0] = slice_part("Container", "box", r.choice(p["crate"]), [-0.2, 1.2, 0], [3.4, 1.8, 1.4])
    return box_prop(parts, (length + 0.6, 1.8))


def kiosk(w):
    p = PALETTES[w]
    r = rng_for("kiosk", w)
    wall = r.choice(p["walls"])
    roof = r.choice(p["roofs"])
    return house_body("box", wall, [2.2, 2.0, 1.8], [
        slice_part("Wall_L", "box", wall, [-0.8, 1.0, 0], [0.6, 2.0, 1.8], active=False),
        slice_part("Wall_R", "box", wall, [0.8, 1.0, 0], [0.6, 2.0, 1.8], active=False),
        slice_part("Counter", "box", "#FFFFFF", [0, 0.55, 0.7], [1.0, 1.1, 0.4], active=False),
        slice_part("Awning", "box", roof, [0, 2.15, 0.4], [2.6, 0.25, 2.4], rotation=[12, 0, 0], active=False),
    ], [shape("Awning", "box", roof, [0, 2.15, 0.4], [2.6, 0.25, 2.4], rotation=[12, 0, 0]),
        shape("Step", "box", p["curb"], [0, 0.05, 1.2], [2.4, 0.1, 0.6])], (3.0, 2.6))


def house(w, big=False):
    p = PALETTES[w]
    r = rng_for("house", w, big)
    wall = r.choice(p["walls"])
    roof = r.choice(p["roofs"])
    width, height, depth = (3.6, 6.0, 3.2) if big else (2.8, 2.2, 2.5)
    slices = []
    floors = 3 if big else 2
    for i in range(floors):
        slices.append(slice_part(f"Storey_{i}", "box", wall, [0, height * (i + 0.5) / floors, 0],
                                 [width, height / floors - 0.05, depth], active=False))
    if w == 1 or big:
        slices.append(slice_part("Roof", "box", roof, [0, height + 0.2, 0], [width + 0.3, 0.4, depth + 0.3], active=False))
        floor_deco = [shape("Roof", "box", roof, [0, height + 0.2, 0], [width + 0.3, 0.4, depth + 0.3])]
    else:
        slices.append(slice_part("Roof", "cone", roof, [0, height + 0.8, 0], [width * 1.35, 1.6, depth * 1.35],
                                 active=False))
        floor_deco = [shape("Roof", "cone", roof, [0, height + 0.8, 0], [width * 1.35, 1.6, depth * 1.35])]
    slices.append(slice_part("Door", "box", r.choice(p["roofs"]), [0, 0.6, depth / 2 + 0.05], [0.8, 1.2, 0.1], active=False))
    windows = []
    for i in range(floors):
        for side in (-1, 1):
            windows.append(shape(f"Window_{i}_{side}", "box", "#CFEFFF",
                                 [side * width * 0.27, height * (i + 0.55) / floors, depth / 2 + 0.03],
                                 [width * 0.22, height / floors * 0.4, 0.06]))
    return house_body("box", wall, [width, height, depth], slices, floor_deco + windows, (width + 1.2, depth + 1.2))


def house_body(kind, color, size, slices, floor_children, shadow_size):
    return body_prop("House", kind, color, size, slices, floor_children, shadow_size)


def tower(w):
    p = PALETTES[w]
    r = rng_for("tower", w)
    wall = r.choice(p["walls"])
    height = 14.0 if w == 1 else 9.0
    width = 5.5
    slices = [slice_part(f"Block_{i}", "box", wall if i % 2 == 0 else r.choice(p["walls"]),
                         [0, height * (i + 0.5) / 4, 0], [width, height / 4 - 0.05, width], active=False)
              for i in range(4)]
    slices.append(slice_part("Top", "box", r.choice(p["roofs"]), [0, height + 0.5, 0], [width * 0.6, 1.0, width * 0.6], active=False))
    bands = [shape(f"Band_{i}", "box", "#CFEFFF", [0, height * (i + 0.6) / 4, 0], [width + 0.06, height / 4 * 0.35, width + 0.06])
             for i in range(4)]
    return house_body("box", wall, [width, height, width], slices,
                      bands + [shape("Top", "box", r.choice(p["roofs"]), [0, height + 0.5, 0], [width * 0.6, 1.0, width * 0.6])],
                      (width + 1.5, width + 1.5))


def big_house(w, number, name):
    """House_3 / House_4 / House_10 and the layout big houses: the building is the part's own
    renderer and breaks into slices over 2.5 s; the loose crates beside it are house debris on
    layer 7, only hidden once absorbed."""
    p = PALETTES[w]
    r = rng_for("bighouse", w, number)
    wall = r.choice(p["walls"])
    roof = r.choice(p["roofs"])
    width, height = {3: (6.0, 9.0), 4: (7.0, 12.0), 10: (9.0, 18.0)}.get(number, (7.0, 12.0))
    depth = width * 0.8
    rows = 4
    slices = []
    for i in range(rows):
        for j, side in enumerate((-1, 1)):
            slices.append(slice_part(f"Chunk_{i}_{j}", "box", wall if (i + j) % 2 == 0 else roof,
                                     [side * width / 4, height * (i + 0.5) / rows, 0],
                                     [width / 2 - 0.05, height / rows - 0.05, depth], active=False))
    debris = [node(f"Debris_{i}", layer=DEBRIS_LAYER, position=[(i - 1) * width * 0.45, 0.35, depth * 0.75],
                   scale=[0.8, 0.7, 0.8],
                   components=[mesh("box", r.choice(p["crate"])), {"class": "ItemEffectProxy", "type": "Common"}])
              for i in range(3)]
    prop = body_prop("BigHouse", "box", wall, [width, height, depth], slices, [], (width + 2, depth + 2), debris)
    return dict(name=name, **prop)


def money():
    coin = shape("Coin", "cylinder", "#FFD23C", [0, 0, 0], [1.0, 0.08, 1.0])
    mark = shape("Mark", "box", "#F4A300", [0, 0.09, 0], [0.45, 0.04, 0.12])
    return {"name": "PR_money",
            "components": [{"class": "ItemProxy"}, {"class": "ItemEffectProxy", "type": "Common", "createItemProxy": "."}],
            "children": [coin, mark]}


FLOOR_KINDS = {1: "small_box", 2: "person", 3: "crate_stack", 4: "tree", 5: "car", 6: "kiosk", 7: "truck",
               8: "house", 9: "apartment"}


def floor_item(w, f):
    kind = FLOOR_KINDS[f]
    if kind == "small_box":
        return small_box(w)
    if kind == "person":
        return person(w, f)
    if kind == "crate_stack":
        return crate_stack(w)
    if kind == "tree":
        return tree(w)
    if kind == "car":
        return car(w)
    if kind == "kiosk":
        return kiosk(w)
    if kind == "truck":
        return car(w, long=True)
    if kind == "house":
        return house(w)
    return house(w, big=True)


# The reach of the level-1 tornado (TornadoView); the tornado stands on the road's middle line.
FIRST_REACH = 5.0
# Footprint radius per level, for spacing the layouts.
FOOTPRINT = {1: 1.0, 2: 0.6, 3: 1.5, 4: 1.6, 5: 1.8, 6: 2.0, 7: 2.6, 8: 2.8, 9: 3.4, 10: 4.5}
COUNT = {1: 8, 2: 10, 3: 7, 4: 8, 5: 6, 6: 4, 7: 4, 8: 4, 9: 3, 10: 2}


def write_props():
    folder = os.path.join(PREFAB, "Item")
    for w in THEMES:
        for f in range(1, 10):
            prop = floor_item(w, f)
            root = {"name": f"Item_{w}_{f}"}
            if prop.get("layer") is not None:
                root["layer"] = prop["layer"]
            root["components"] = prop["components"]
            root["children"] = prop["children"]
            write_json(os.path.join(folder, f"Item_{w}_{f}.json"), root)
        write_json(os.path.join(folder, f"Tower_{w}.json"), dict(name=f"Tower_{w}", **tower(w)))
    for number in (3, 4, 10):
        write_json(os.path.join(folder, f"House_{number}.json"), big_house(1 + number % 3, number, f"House_{number}"))
    # One layout big house for every theme: "BigHouse" + "(Clone)" still fits a short string, so
    # handing it out of the pool allocates nothing.
    write_json(os.path.join(folder, "BigHouse.json"), big_house(1, 4, "BigHouse"))
    write_json(os.path.join(folder, "PR_money.json"), money())


# ---------------------------------------------------------------- layouts


def level_template(w, level):
    return f"Tower_{w}" if level == 10 else f"Item_{w}_{level}"


def layout_level(w, group, level, taken):
    """Props of one level, spread over the group's x span on both sides of the road."""
    r = rng_for("layout", w, group, level)
    out = []
    radius = FOOTPRINT[level]
    tries = 0
    while len(out) < COUNT[level] and tries < 400:
        tries += 1
        x = r.uniform(1.0, GROUP_SPACING - 1.0)
        side = r.choice((-1, 1))
        if level == 1:
            # The first tornado reaches FIRST_REACH from its line: the smallest props stand in
            # the street it runs down, so the new player sees it eat them from the first minute.
            z = side * r.uniform(1.0, FIRST_REACH - 0.8)
        else:
            # small things close to the road, big buildings further out
            near = 4.0 + level * 0.9
            z = side * r.uniform(near, near + 6 + level * 1.4)
        if w == 3 and z > 24:  # the harbour's water
            continue
        if any((x - tx) ** 2 + (z - tz) ** 2 < (radius + tr) ** 2 for tx, tz, tr in taken):
            continue
        taken.append((x, z, radius))
        if level >= 6:  # buildings face the road
            yaw = 0 if z < 0 else 180
        elif level == 2:  # people walk along z
            yaw = 0
        else:
            yaw = r.uniform(0, 360)
        out.append({"name": level_template(w, level), "pos": {"x": round(x, 2), "y": 0, "z": round(z, 2)},
                    "eulerAngles": {"x": 0, "y": round(yaw, 1), "z": 0}})
    return out


def write_layouts():
    for w, world in LAYOUT_WORLDS.items():
        for group in range(ITEM_GROUPS):
            taken = []
            folder = os.path.join(LAYOUTS, f"World_{world}", f"Items_{group}")
            # big houses first so the smaller props keep out of their lots
            r = rng_for("bighouses", w, group)
            houses = []
            for i in range(1 if group == 0 else 2):
                x = GROUP_SPACING * (0.3 + 0.45 * i) + r.uniform(-4, 4)
                z = (-1 if (i + group) % 2 else 1) * r.uniform(26, 30)
                if w == 3:
                    z = -abs(z)
                taken.append((x, z, 6.0))
                houses.append({"name": "BigHouse", "pos": {"x": round(x, 2), "y": 0, "z": round(z, 2)},
                               "eulerAngles": {"x": 0, "y": 0 if z < 0 else 180, "z": 0}})
            write_json(os.path.join(folder, "BigHouse.json"), {"list": houses})
            for level in range(LEVELS, 0, -1):
                write_json(os.path.join(folder, f"Level_{level}.json"), {"list": layout_level(w, group, level, taken)})


# ---------------------------------------------------------------- tornadoes


def tornado_values(n):
    height = 2.6 + 0.85 * n
    return {
        "maxDistance": round(3.0 + 0.5 * n, 2),
        "tornadoStrength": round(9.0 + 2.2 * n, 2),
        "height": round(height, 2),
        "smallRadius": round(2.5 + 0.5 * n, 2),
        "bigRadius": round(4.0 + 0.9 * n, 2),
        "rotateSpeed": 260,
        "doScaleTime": 0.9,
        "angleSpeed": 4,
        "spiralRatio": 0.6,
    }


def beam_fx():
    return node("FX_BeamupCylinderRed", components=[{
        "class": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.6, "burstCount": 60,
        "rate": 60, "lifetime": 1.1, "speed": 7, "size": 0.6, "color": "#FF3B3BCC", "gravity": -6}])


def tornado_group(n):
    v = tornado_values(n)
    h = v["height"]
    width = h * 0.58
    layers = [
        shape("Funnel_Outer", "funnel", "#DCE3EBB0", [0, 0, 0], [width, h, width]),
        shape("Funnel_Inner", "funnel", "#8E99A8C8", [0, h * 0.04, 0], [width * 0.8, h * 0.94, width * 0.8], rotation=[0, 60, 0]),
        shape("Funnel_Core", "funnel", "#5F6B7AD8", [0, h * 0.02, 0], [width * 0.45, h * 0.7, width * 0.45], rotation=[0, 130, 0]),
    ]
    r = rng_for("tornado", n)
    bits = []
    for i in range(6):
        a = i / 6 * 2 * math.pi
        y = h * (0.25 + 0.6 * r.random())
        rad = width * (0.2 + 0.5 * (y / h))
        bits.append(shape(f"Bit_{i}", "box", r.choice(["#A1887F", "#90A4AE", "#BCAAA4"]),
                          [math.cos(a) * rad, y, math.sin(a) * rad], 0.12 * (1 + n * 0.25),
                          rotation=[r.uniform(0, 90), r.uniform(0, 90), 0]))
    dust = shape("Dust", "cylinder", "#C8B89A70", [0, 0.05, 0], [width * 1.1, 0.05, width * 1.1])
    spray = node("Spray", position=[0, 0.3, 0], components=[{
        "class": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1, "burstCount": 0,
        "rate": 10 + 2 * n, "lifetime": 1.4, "speed": 1.2 + 0.2 * n, "size": 0.25 + 0.06 * n, "color": "#D7CCC8AA",
        "gravity": -1.5, "maxParticles": 80}])
    absorber = dict(v)
    absorber["class"] = "DT_Tornado"
    tornado = node(f"Tornado_LV{n}", components=[absorber,
                                                {"class": "TornadoSound", "clip": "tornado", "loop": True}],
                   children=[node("RotatoTran", children=layers + bits), dust, spray])
    return node(f"Group_LV{n}", active=False, children=[tornado, beam_fx()])


# ---------------------------------------------------------------- city model


TILE = 100.0
TILES = 4  # a strip of 400 scrolling under a view of about 300


def road_tile(w, i):
    p = PALETTES[w]
    dashes = [shape(f"Dash_{k}", "box", p["dash"], [-TILE / 2 + 6 + k * 12.5, 0.04, 0], [5, 0.02, 0.35]) for k in range(8)]
    curbs = [shape(f"Curb_{s}", "box", p["curb"], [0, 0.12, s * 5.6], [TILE, 0.24, 1.4]) for s in (-1, 1)]
    walks = [shape(f"Walk_{s}", "box", p["block"], [0, 0.06, s * 8.0], [TILE, 0.12, 3.4]) for s in (-1, 1)]
    lamps = []
    for k in range(4):
        for s in (-1, 1):
            x = -TILE / 2 + 12.5 + k * 25
            lamps.append(shape(f"Lamp_{k}_{s}", "cylinder", "#5D6470", [x, 1.6, s * 7.0], [0.14, 1.6, 0.14],
                               children=None))
            lamps.append(shape(f"LampHead_{k}_{s}", "sphere", "#FFF3C4", [x, 3.3, s * 7.0], 0.45))
    return node(f"Road_{i}", position=[-TILE + i * TILE, 0, 0], components=[
        {"class": "RoadMoveProxy", "dir": [-1, 0, 0], "borderX": -TILE * 1.5 - 0.01, "OffestX": TILE * TILES}],
        children=[shape("Asphalt", "plane", p["road"], [0, 0.02, 0], [TILE / 10, 1, 1.0])] + dashes + curbs + walks + lamps
        + backdrop_row(w, i))


def backdrop_row(w, i):
    """Decor blocks behind the prop lots that scroll with the road, so the street keeps its
    frontage after the props nearby are taken in (they are not props: nothing takes them)."""
    p = PALETTES[w]
    r = rng_for("backdrop", w, i)
    out = []
    sides = (-1,) if w == 3 else (-1, 1)
    for side in sides:
        for k in range(5):
            x = -TILE / 2 + 10 + k * 20 + r.uniform(-3, 3)
            width = r.uniform(8, 13)
            height = r.uniform(8, 22) if w == 1 else r.uniform(4, 8)
            z = side * (46 + r.uniform(0, 6))
            out.append(shape(f"Back_{side}_{k}", "box", r.choice(p["walls"]), [x, height / 2, z], [width, height, r.uniform(8, 12)]))
            roof_kind = "cone" if w == 2 else "box"
            roof_h = 3.0 if w == 2 else 0.8
            out.append(shape(f"BackRoof_{side}_{k}", roof_kind, r.choice(p["roofs"]), [x, height + roof_h / 2, z],
                             [width * (1.2 if w == 2 else 0.7), roof_h, 9]))
    return out


def skyline(w):
    p = PALETTES[w]
    r = rng_for("skyline", w)
    out = []
    for i in range(14):
        z = -75 + i * 11 + r.uniform(-3, 3)
        h = r.uniform(10, 34) if w == 1 else r.uniform(6, 16)
        kind = "box" if w != 2 else r.choice(["box", "sphere"])
        if w == 2:  # suburb: hills and tree lines
            out.append(shape(f"Far_{i}", "sphere", r.choice(p["skyline"]), [230 + r.uniform(-10, 10), -h * 0.3, z],
                             [r.uniform(20, 30), h * 1.4, r.uniform(14, 20)]))
            continue
        out.append(shape(f"Far_{i}", kind, r.choice(p["skyline"]), [220 + r.uniform(-15, 15), h / 2, z],
                         [r.uniform(8, 14), h, r.uniform(8, 14)]))
    if w == 3:  # cranes over the harbour
        for i in range(3):
            x = 150 + i * 30
            out.append(shape(f"Crane_{i}", "box", "#F9A825", [x, 12, 60], [1.2, 24, 1.2]))
            out.append(shape(f"CraneArm_{i}", "box", "#F9A825", [x - 6, 23, 60], [16, 1.0, 1.0]))
    return out


def city_model(w):
    p = PALETTES[w]
    ground = [shape("Ground", "plane", p["ground"], [70, 0, 0], [36, 1, 21])]
    if w == 3:
        ground.append(shape("Water", "plane", p["water"], [70, 0.03, 62], [36, 1, 7]))
        ground.append(shape("Quay", "box", p["curb"], [70, 0.25, 31], [360, 0.5, 1.6]))
    if w == 2:
        ground.append(shape("Field", "plane", "#A5D66F", [70, 0.01, -55], [36, 1, 4]))
    roads = node("Road", children=[road_tile(w, i) for i in range(TILES)])
    scene = node("Scene", children=[tornado_group(n) for n in range(1, LEVELS + 1)])
    return node(f"World_{w}", children=ground + [roads, node("Skyline", children=skyline(w)), scene,
                                                 node("CreateItemRoot")])


def write_models():
    for w in THEMES:
        write_json(os.path.join(PREFAB, "World", f"World_{w}.json"), city_model(w))
    write_json(os.path.join(PREFAB, "Fx", "FX_BeamupCylinderRed.json"), beam_fx())
    write_json(os.path.join(LAYOUTS, "ItemMoveMgr.json"), {
        "DefaultMoveSpeed": 4.0, "UpgradeMoveSpeed": 0.6, "Offest": GROUP_SPACING, "CameraFar": 400.0})


def main():
    write_props()
    write_layouts()
    write_models()


if __name__ == "__main__":
    main()
