#!/usr/bin/env python3
"""Writes the city content: the city model of each theme (ground, scrolling road, skyline, the ten
tornado groups, the spawn root), the prop templates the city spawns, the prop layouts per
layout world, item group and level, and the city camera's pose path (one pose per bought floor).

    /usr/bin/python3 tools/gen_city.py          # writes into assets/

The output is committed; the game never runs this. Everything is deterministic (seeded), so a
re-run without changes gives the same files.

Conventions the game code relies on:
  - layer 6: people, layer 7: house debris, layer 8: slices of a breakable part;
  - a prop root carries ItemProxy and (for floor items) its own ItemEffectProxy;
  - "Shadow" nodes are hidden while a part of the prop is being absorbed;
  - tornado groups "Group_LV{n}" under "Scene", each with "Tornado_LV{n}" (DT_Tornado, with the
    spinning "RotatoTran") and "FX_BeamupCylinderRed"; the digit at index 10 of "Tornado_LV{n}"
    is the absorber's level;
  - houses and big houses have no renderer on their part: their blocks (slices) stand as the
    building while it is whole, so it breaks into pieces no bigger than a storey.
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
THEMES = {1: "downtown", 2: "harbour", 3: "funland"}  # Sunny Town, Bay Harbour, Funland and their turns
LAYOUT_WORLDS = {1: 1000, 2: 1001, 3: 1002}

# ---------------------------------------------------------------- palettes

PALETTES = {
    1: {  # downtown: concrete, glass blues, bright shop fronts, yellow taxis, pointed trees
        "ground": "#8FA1B3", "block": "#C9BFA8", "road": "#4A4F5A", "curb": "#E4E7EB", "dash": "#F7F3E8",
        "walls": ["#5DA9E9", "#F28C38", "#3DC1B5", "#F2C14E", "#E35D6A", "#8C7AE6"],
        "roofs": ["#39424E", "#556270", "#2E86AB"],
        "glass": "#CFEFFF", "frame": "#2F3A48",
        "cars": ["#FFC93C", "#FF6B6B", "#4D96FF", "#F5F5F5"],
        "leaf": ["#4CAF50", "#66BB6A"], "trunk": "#8D6E63",
        "crate": ["#D9A066", "#C68642", "#E0B878"], "skyline": ["#8FA3B8", "#9FB2C6", "#7F93A8"],
        "lamp": "#5D6470", "light": "#FFF3C4",
    },
    2: {  # harbour: quay stone and planks, the bay's water, red-roofed sheds, containers, palms
        "ground": "#B9B2A2", "block": "#A0795A", "road": "#3F4954", "curb": "#D8D2C4", "dash": "#FFD54F",
        "walls": ["#FFFFFF", "#E9E4D8", "#7FB3D5", "#F5CBA7", "#A9CCE3"],
        "roofs": ["#C0392B", "#1F5F8B", "#7B4A2D"],
        "glass": "#BFE6F7", "frame": "#1F3A52",
        "cars": ["#1F5F8B", "#E67E22", "#FFFFFF", "#C0392B"],
        "leaf": ["#2E9E5B", "#57B867"], "trunk": "#A1887F",
        "crate": ["#E53935", "#1E88E5", "#43A047", "#FB8C00"], "skyline": ["#7F97A8", "#93A8B6", "#6E8799"],
        "water": "#2F8FCB", "lamp": "#2C3E50", "light": "#FFE7A3",
    },
    3: {  # funland: candy lawns, pink paths, striped tents, balloons and lollipop trees
        "ground": "#9BE0A5", "block": "#FFC1DA", "road": "#6B5B86", "curb": "#FFF3B0", "dash": "#FF8FC8",
        "walls": ["#FF7EB6", "#7ED6F5", "#FFD166", "#B892FF", "#7BE0AD", "#FF9F68"],
        "roofs": ["#E63E8C", "#3A86FF", "#FFBE0B", "#8338EC"],
        "glass": "#FFF8D6", "frame": "#5A3D7A",
        "cars": ["#FF5D8F", "#3A86FF", "#FFBE0B", "#06D6A0"],
        "leaf": ["#FF7EB6", "#FFD166", "#7ED6F5"], "trunk": "#FFFFFF",
        "crate": ["#FF5D8F", "#FFBE0B", "#3A86FF", "#06D6A0"], "skyline": ["#C9B6F2", "#F7C6E0", "#B6E3F2"],
        "lamp": "#8338EC", "light": "#FFFFFF",
    },
}

SKIN = ["#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#FFDBAC"]
SHIRTS = ["#E74C3C", "#3498DB", "#2ECC71", "#F1C40F", "#9B59B6", "#FF7F50"]
SHADOW = "#1E232B55"

# ---------------------------------------------------------------- node helpers


def node(name, position=None, rotation=None, scale=None, layer=None, active=None, components=None, children=None,
         tag=None):
    out = {"name": name}
    if active is not None:
        out["active"] = active
    if layer is not None:
        out["layer"] = layer
    if tag is not None:
        out["tag"] = tag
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
    if kind is None:
        # No look of its own: the part's slices stand as the building (shown while it is whole)
        # and are its debris, so no single plain block ever flies at the camera.
        body = node("Body", components=[{"class": "ItemEffectProxy", "type": part_type, "createItemProxy": ".."}],
                    children=slices)
        return {"components": [{"class": "ItemProxy"}], "children": [shadow(*shadow_size), body] + (extra_children or [])}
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
    if w == 2:  # a fish box on ice beside a coiled rope
        return box_prop([
            slice_part("Box", "box", "#1E88E5", [0, 0.25, 0], [0.9, 0.5, 0.6]),
            slice_part("Ice", "box", "#E3F6FF", [0, 0.52, 0], [0.8, 0.06, 0.5]),
            slice_part("Rope", "cylinder", "#D7B98E", [0.7, 0.08, 0.1], [0.5, 0.08, 0.5]),
        ], (1.4, 1.0))
    if w == 3:  # a bunch of balloons tied to a weight
        balloons = [slice_part(f"Balloon_{i}", "sphere", c[i % len(c)], [0.25 * math.cos(i * 2.1), 1.45 + 0.18 * i,
                               0.25 * math.sin(i * 2.1)], [0.42, 0.5, 0.42]) for i in range(3)]
        return box_prop([slice_part("Weight", "box", "#5A3D7A", [0, 0.12, 0], [0.3, 0.24, 0.3]),
                         slice_part("String", "box", "#FFFFFF", [0, 0.75, 0], [0.03, 1.1, 0.03])] + balloons, (1.0, 1.0))
    return box_prop([
        slice_part("Bin", "cylinder", "#607D8B", [0, 0.35, 0], [0.5, 0.35, 0.5]),
        slice_part("Lid", "cylinder", "#455A64", [0, 0.74, 0], [0.56, 0.04, 0.56]),
        slice_part("Bag", "sphere", c[0], [0.45, 0.2, 0.1], 0.38),
    ], (1.2, 1.0))


def crate_stack(w):
    p = PALETTES[w]
    c = p["crate"]
    if w == 2:  # a pallet of barrels by the quay
        return box_prop([
            slice_part("Pallet", "box", "#A0795A", [0, 0.08, 0], [1.8, 0.16, 1.2]),
            slice_part("Barrel_0", "cylinder", c[0], [-0.45, 0.6, 0], [0.7, 0.45, 0.7]),
            slice_part("Barrel_1", "cylinder", c[1], [0.45, 0.6, 0], [0.7, 0.45, 0.7]),
            slice_part("Barrel_2", "cylinder", c[3], [0, 1.45, 0], [0.7, 0.45, 0.7]),
        ], (2.2, 1.6))
    if w == 3:  # gift boxes with ribbons
        return box_prop([
            slice_part("Gift_0", "box", c[0], [0, 0.45, 0], [0.9, 0.9, 0.9],
                       children=[shape("Ribbon", "box", "#FFFFFF", [0, 0, 0], [1.02, 1.02, 0.2])]),
            slice_part("Gift_1", "box", c[2], [1.0, 0.35, 0.1], [0.7, 0.7, 0.7], rotation=[0, 20, 0],
                       children=[shape("Ribbon", "box", "#FFD166", [0, 0, 0], [0.2, 1.02, 1.02])]),
            slice_part("Gift_2", "box", c[1], [0.45, 1.2, 0.05], [0.6, 0.6, 0.6], rotation=[0, -15, 0],
                       children=[shape("Ribbon", "box", "#FF5D8F", [0, 0, 0], [1.02, 1.02, 0.2])]),
        ], (2.4, 1.4))
    return box_prop([
        slice_part("Crate_0", "box", c[0], [0, 0.45, 0], [0.9, 0.9, 0.9]),
        slice_part("Crate_1", "box", c[1 % len(c)], [1.0, 0.4, 0.1], [0.8, 0.8, 0.8], rotation=[0, 12, 0]),
        slice_part("Crate_2", "box", c[-1], [0.45, 1.25, 0.05], [0.75, 0.7, 0.75], rotation=[0, -18, 0]),
    ], (2.4, 1.4))


def tree(w):
    p = PALETTES[w]
    if w == 2:  # palm
        leaves = [slice_part(f"Frond_{i}", "box", p["leaf"][i % 2], [math.cos(i * 1.57) * 0.7, 2.55,
                             math.sin(i * 1.57) * 0.7], [1.5, 0.12, 0.45], rotation=[0, -i * 90, -18])
                  for i in range(4)]
        return box_prop([slice_part("Trunk", "cylinder", p["trunk"], [0, 1.3, 0], [0.28, 1.3, 0.28])] + leaves,
                        (1.8, 1.8))
    if w == 3:  # a lollipop tree: a striped stick under a round candy crown
        r = rng_for("tree", w)
        return box_prop([slice_part("Stick", "cylinder", p["trunk"], [0, 0.9, 0], [0.2, 0.9, 0.2]),
                         slice_part("Crown", "sphere", r.choice(p["leaf"]), [0, 2.2, 0], 1.5),
                         slice_part("Swirl", "sphere", "#FFFFFF", [0, 2.2, 0.55], [0.9, 0.9, 0.5])], (1.8, 1.8))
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
        parts.append(slice_part("Cabin", "box", p["glass"], [-0.1, 1.15, 0], [1.3, 0.55, 1.15]))
    if w == 1 and not long:  # a taxi sign
        parts.append(slice_part("Sign", "box", "#222831", [-0.1, 1.5, 0], [0.5, 0.15, 0.3]))
    if w == 2 and long:  # a shipping container on a truck
        parts[0] = slice_part("Container", "box", r.choice(p["crate"]), [-0.2, 1.2, 0], [3.4, 1.8, 1.4],
                              children=[shape(f"Rib_{i}", "box", "#00000033", [(i - 2) * 0.2, 0, 0], [0.04, 0.9, 1.02])
                                        for i in range(5)])
    if w == 2 and not long:  # a boat on its trailer
        parts[0] = slice_part("Hull", "box", "#FFFFFF", [0, 0.75, 0], [2.6, 0.6, 1.2],
                              children=[shape("Stripe", "box", "#1F5F8B", [0, -0.2, 0], [1.01, 0.2, 1.01])])
        parts[3] = slice_part("Mast", "box", "#ECF0F1", [0.2, 1.8, 0], [0.08, 1.6, 0.08])
    if w == 3 and not long:  # an ice-cream van with a cone on its roof
        parts.append(slice_part("Cone", "cone", "#F5CBA7", [0.6, 1.55, 0], [0.5, -0.7, 0.5]))
        parts.append(slice_part("Scoop", "sphere", "#FF7EB6", [0.6, 1.75, 0], 0.5))
    if w == 3 and long:  # a parade float with a big star
        parts.append(slice_part("Star", "sphere", "#FFD166", [-0.4, 2.4, 0], 1.1))
    return box_prop(parts, (length + 0.6, 1.8))


def kiosk(w):
    p = PALETTES[w]
    r = rng_for("kiosk", w)
    wall = r.choice(p["walls"])
    roof = r.choice(p["roofs"])
    awning_kind = "cone" if w == 3 else "box"
    awning_size = [2.6, 1.2, 2.6] if w == 3 else [2.6, 0.25, 2.4]
    awning_pos = [0, 2.6, 0] if w == 3 else [0, 2.15, 0.4]
    awning_rot = [0, 0, 0] if w == 3 else [12, 0, 0]
    slices = [
        slice_part("Wall_L", "box", wall, [-0.8, 1.0, 0], [0.6, 2.0, 1.8], active=False),
        slice_part("Wall_R", "box", wall, [0.8, 1.0, 0], [0.6, 2.0, 1.8], active=False),
        slice_part("Counter", "box", "#FFFFFF", [0, 0.55, 0.7], [1.0, 1.1, 0.4], active=False),
        slice_part("Awning", awning_kind, roof, awning_pos, awning_size, rotation=awning_rot, active=False),
    ]
    return body_prop("House", None, None, [2.2, 2.0, 1.8], slices, [], (3.0, 2.6))


def window_row(name, face_center, face_size, normal, count, p, row_height):
    """`count` windows across one face of a box part, given in scene units of the part's frame."""
    out = []
    along = 0 if normal[0] == 0 else 2  # the face's horizontal axis
    for k in range(count):
        offset = (k + 0.5) / count - 0.5
        pos = list(face_center)
        pos[along] += offset * face_size
        for i in range(3):
            pos[i] += normal[i] * 0.04
        size = [0.0, row_height, 0.0]
        size[along] = face_size / count * 0.55
        size[2 - along if along == 0 else 0] = 0.06
        out.append(shape(f"{name}_{k}", "box", p["glass"], pos, size))
    return out


def block_slice(name, p, color, center, size, faces, windows_per_face, active=False):
    """One breakable piece of a building: a wall block with windows on its outer faces (the
    windows are children, so they fly and shrink with it)."""
    deco = []
    for face in faces:
        normal = {"+z": (0, 0, 1), "-z": (0, 0, -1), "+x": (1, 0, 0), "-x": (-1, 0, 0)}[face]
        half = [size[0] / 2 * normal[0], 0, size[2] / 2 * normal[2]]
        face_size = size[0] if normal[0] == 0 else size[2]
        deco += window_row(f"Win{face}", half, face_size, normal, windows_per_face, p, size[1] * 0.45)
    framed = []
    for c in deco:  # into the slice's own frame
        c = dict(c)
        c["position"] = [round(c["position"][i] / size[i], 4) for i in range(3)]
        c["scale"] = [round(c["scale"][i] / size[i], 4) for i in range(3)]
        framed.append(c)
    return shape(name, "box", color, center, size, layer=SLICE_LAYER, active=active,
                 extra=[{"class": "ItemEffectProxy", "type": "BoxSlice", "parentItemProxy": ".."}], children=framed)


def building_slices(p, r, width, height, depth, cols, rows, roof_kind, wall=None, trim=None):
    """A building made of small breakable blocks, `cols` across and `rows` storeys high, with a
    roof on top: the blocks are its look while it stands and its debris when it is taken."""
    wall = wall or r.choice(p["walls"])
    trim = trim or r.choice(p["walls"])
    roof = r.choice(p["roofs"])
    out = []
    cw, rh = width / cols, height / rows
    for j in range(rows):
        for i in range(cols):
            faces = ["+z"]  # the front faces the road; the back is hardly ever seen
            if i == 0:
                faces.append("-x")
            if i == cols - 1:
                faces.append("+x")
            color = trim if j == 0 else wall
            out.append(block_slice(f"Block_{j}_{i}", p, color, [-width / 2 + cw * (i + 0.5), rh * (j + 0.5), 0],
                                   [cw - 0.04, rh - 0.04, depth], faces, 1))
    # Roofs in halves, so no wide plate sails across the funnel.
    if roof_kind == "gable":
        for k, side in enumerate((-1, 1)):
            out.append(slice_part(f"Roof_{k}", "box", roof, [0, height + 0.45, side * depth * 0.27],
                                  [width * 1.1, 0.25, depth * 0.62], rotation=[side * -28, 0, 0], active=False))
    else:
        for k, side in enumerate((-1, 1)):
            out.append(slice_part(f"Roof_{k}", "box", roof, [side * (width + 0.3) / 4, height + 0.15, 0],
                                  [(width + 0.3) / 2 - 0.02, 0.3, depth + 0.3], active=False))
        out.append(slice_part("RoofBox", "box", p["frame"], [width * 0.2, height + 0.55, 0], [width * 0.3, 0.5, depth * 0.4],
                              active=False))
    out.append(slice_part("Door", "box", p["frame"], [0, 0.5, depth / 2 + 0.03], [0.7, 1.0, 0.08], active=False))
    return out


def roof_kind_for(w, big):
    return "gable" if (w == 2 and not big) or w == 3 else "flat"


def house(w, big=False):
    """Item_{w}_8 (a house) and Item_{w}_9 (an apartment block): the House part has no look of
    its own, its blocks are its look, so nothing plain is left in front of the funnel."""
    p = PALETTES[w]
    r = rng_for("house", w, big)
    width, height, depth = (2.4, 3.4, 2.2) if big else (2.2, 1.7, 2.0)
    slices = building_slices(p, r, width, height, depth, 2, 3 if big else 1, roof_kind_for(w, big))
    return body_prop("House", None, None, [width, height, depth], slices, [], (width + 1.2, depth + 1.2))


def tower(w):
    """Layout level 10: the theme's landmark, blocks of three storeys under a crown."""
    p = PALETTES[w]
    r = rng_for("tower", w)
    height = {1: 9.0, 2: 6.0, 3: 7.0}[w]
    width = 4.0
    slices = building_slices(p, r, width, height, width, 2, 3, "flat")
    if w == 3:  # a carousel crown
        slices[-4:-2] = [slice_part("Roof", "cone", r.choice(p["roofs"]), [0, height + 1.0, 0], [width * 1.3, 2.0, width * 1.3],
                                active=False)]
    return body_prop("House", None, None, [width, height, width], slices, [], (width + 1.5, width + 1.5))


# The big houses of House_{n}: low and wide, so where they are set down (between the camera and
# the tornado) they show below its funnel; they crumble block by block.
BIG_HOUSE_SIZES = {3: (4.0, 3.6), 4: (5.0, 4.2), 10: (6.0, 4.8)}


def big_house(w, number, name):
    """House_3 / House_4 / House_10 and the layout big houses: the BigHouse part has no look of
    its own, its blocks stand as the building and break off one by one over 2.5 s; the loose
    crates beside it are house debris on layer 7, only hidden once absorbed."""
    p = PALETTES[w]
    r = rng_for("bighouse", w, number)
    width, height = BIG_HOUSE_SIZES.get(number, (5.0, 4.2))
    depth = width * 0.7
    cols = 3
    slices = building_slices(p, r, width, height, depth, cols, 2, "flat")
    debris = [node(f"Debris_{i}", layer=DEBRIS_LAYER, position=[(i - 1) * width * 0.4, 0.3, depth * 0.75],
                   scale=[0.6, 0.6, 0.6],
                   components=[mesh("box", r.choice(p["crate"])), {"class": "ItemEffectProxy", "type": "Common"}])
              for i in range(3)]
    prop = body_prop("BigHouse", None, None, [width, height, depth], slices, [], (width + 2, depth + 2), debris)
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
        if w == 2 and z > 24:  # the harbour's water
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
                if w == 2:  # the bay is on the far side of the quay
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
                                                {"class": "TornadoSound", "clip": "Wind", "loop": True}],
                   children=[node("RotatoTran", children=layers + bits), dust, spray])
    return node(f"Group_LV{n}", active=False, children=[tornado, beam_fx()])


# ---------------------------------------------------------------- city model


TILE = 100.0
TILES = 4  # a strip of 400 scrolling under a view of about 300


def road_tile(w, i):
    p = PALETTES[w]
    dashes = [shape(f"Dash_{k}", "box", p["dash"], [-TILE / 2 + 6 + k * 12.5, 0.04, 0], [5, 0.02, 0.35]) for k in range(8)]
    if w == 3:  # candy kerbs: short blocks in turn
        curbs = [shape(f"Curb_{s}_{k}", "box", p["curb"] if k % 2 == 0 else p["dash"], [-TILE / 2 + 5 + k * 10, 0.12, s * 5.6],
                       [10, 0.24, 1.4]) for s in (-1, 1) for k in range(10)]
    else:
        curbs = [shape(f"Curb_{s}", "box", p["curb"], [0, 0.12, s * 5.6], [TILE, 0.24, 1.4]) for s in (-1, 1)]
    walks = [shape(f"Walk_{s}", "box", p["block"], [0, 0.06, s * 8.0], [TILE, 0.12, 3.4]) for s in (-1, 1)]
    if w == 2:  # the quay's planks run across the walk on the water side
        walks += [shape(f"Plank_{k}", "box", "#8A6446", [-TILE / 2 + 6 + k * 12.5, 0.13, 8.0], [0.3, 0.02, 3.4]) for k in range(8)]
    lamps = []
    for k in range(4):
        for s in (-1, 1):
            x = -TILE / 2 + 12.5 + k * 25
            if w == 2:  # mooring bollards and a low lamp
                lamps.append(shape(f"Lamp_{k}_{s}", "cylinder", p["lamp"], [x, 0.5, s * 7.0], [0.45, 0.5, 0.45]))
                lamps.append(shape(f"LampHead_{k}_{s}", "cylinder", p["lamp"], [x, 1.05, s * 7.0], [0.6, 0.08, 0.6]))
            elif w == 3:  # striped poles with a balloon on top
                lamps.append(shape(f"Lamp_{k}_{s}", "cylinder", "#FFFFFF", [x, 1.4, s * 7.0], [0.16, 1.4, 0.16]))
                lamps.append(shape(f"LampHead_{k}_{s}", "sphere", p["crate"][(k + s) % len(p["crate"])], [x, 3.2, s * 7.0],
                                   [0.8, 0.95, 0.8]))
            else:
                lamps.append(shape(f"Lamp_{k}_{s}", "cylinder", p["lamp"], [x, 1.6, s * 7.0], [0.14, 1.6, 0.14]))
                lamps.append(shape(f"LampHead_{k}_{s}", "sphere", p["light"], [x, 3.3, s * 7.0], 0.45))
    return node(f"Road_{i}", position=[-TILE + i * TILE, 0, 0], components=[
        {"class": "RoadMoveProxy", "dir": [-1, 0, 0], "borderX": -TILE * 1.5 - 0.01, "OffestX": TILE * TILES}],
        children=[shape("Asphalt", "plane", p["road"], [0, 0.02, 0], [TILE / 10, 1, 1.0])] + dashes + curbs + walks + lamps
        + backdrop_row(w, i))


def backdrop_block(name, p, r, x, z, width, height, depth, roof_kind):
    """A decor building behind the lots: a block with a band of windows per storey and a roof."""
    wall = r.choice(p["walls"])
    out = [shape(name, "box", wall, [x, height / 2, z], [width, height, depth])]
    # Window bands, few and wide: the row of blocks repeats along the whole strip, so every band
    # is drawn forty times over.
    bands = 2 if height > 8 else 1
    front = z - depth / 2 - 0.05 if z > 0 else z + depth / 2 + 0.05
    for k in range(bands):
        y = (k + 0.55) * height / bands
        out.append(shape(f"{name}_Side_{k}", "box", p["glass"], [x - width / 2 - 0.05, y, z], [0.1, height / bands * 0.4, depth * 0.7]))
    out.append(shape(f"{name}_Band", "box", p["glass"], [x, height * 0.55, front], [width * 0.8, height * 0.4, 0.1]))
    if roof_kind == "gable":
        out.append(shape(f"{name}_Roof", "cone", r.choice(p["roofs"]), [x, height + 1.5, z], [width * 1.2, 3.0, depth * 1.1]))
    elif roof_kind == "tent":
        out[0] = shape(name, "cylinder", wall, [x, height / 2, z], [width, height / 2, width])
        out = [out[0]] + [shape(f"{name}_Roof", "cone", r.choice(p["roofs"]), [x, height + 2.5, z], [width * 1.15, 5.0, width * 1.15]),
                          shape(f"{name}_Flag", "box", "#FFFFFF", [x, height + 5.4, z], [0.15, 1.2, 0.15])]
    else:
        out.append(shape(f"{name}_Roof", "box", r.choice(p["roofs"]), [x, height + 0.4, z], [width * 0.7, 0.8, depth * 0.7]))
    return out


def backdrop_row(w, i):
    """Decor blocks behind the prop lots that scroll with the road, so the street keeps its
    frontage after the props nearby are taken in (they are not props: nothing takes them)."""
    p = PALETTES[w]
    r = rng_for("backdrop", w, i)
    out = []
    sides = (-1,) if w == 2 else (-1, 1)
    for side in sides:
        for k in range(5):
            x = -TILE / 2 + 10 + k * 20 + r.uniform(-3, 3)
            z = side * (46 + r.uniform(0, 6))
            if w == 1:
                out += backdrop_block(f"Back_{side}_{k}", p, r, x, z, r.uniform(8, 13), r.uniform(9, 22), r.uniform(8, 12), "flat")
            elif w == 2:  # warehouses with gable roofs, a stack of containers between them
                out += backdrop_block(f"Back_{side}_{k}", p, r, x, z, r.uniform(10, 14), r.uniform(4, 7), 10, "gable")
                for c in range(3):
                    out.append(shape(f"Box_{side}_{k}_{c}", "box", p["crate"][(k + c) % len(p["crate"])],
                                     [x + 9, 1.3 + 2.6 * (c % 2), z + 5 - 3 * (c // 2)], [6, 2.5, 2.5]))
            else:  # circus tents and candy houses
                kind = "tent" if k % 2 == 0 else "gable"
                out += backdrop_block(f"Back_{side}_{k}", p, r, x, z, r.uniform(7, 10), r.uniform(4, 6), 8, kind)
    if w == 2:  # the quay's edge and the moored boats on the bay
        for k in range(2):
            x = -TILE / 2 + 25 + k * 50 + r.uniform(-5, 5)
            out.append(shape(f"Boat_{k}", "box", "#FFFFFF", [x, 0.6, 40], [12, 1.6, 4],
                             children=[shape("Stripe", "box", "#1F5F8B", [0, -0.25, 0], [1.01, 0.25, 1.01])]))
            out.append(shape(f"Cabin_{k}", "box", p["walls"][2], [x - 2, 2.2, 40], [4, 1.6, 3]))
            out.append(shape(f"Mast_{k}", "box", "#ECF0F1", [x + 2, 4.5, 40], [0.2, 6.5, 0.2]))
    return out


def skyline(w):
    p = PALETTES[w]
    r = rng_for("skyline", w)
    out = []
    for i in range(14):
        z = -75 + i * 11 + r.uniform(-3, 3)
        h = r.uniform(10, 34) if w == 1 else r.uniform(6, 16)
        if w == 3:  # far hills of candy floss
            out.append(shape(f"Far_{i}", "sphere", r.choice(p["skyline"]), [230 + r.uniform(-10, 10), -h * 0.3, z],
                             [r.uniform(20, 30), h * 1.4, r.uniform(14, 20)]))
            continue
        out.append(shape(f"Far_{i}", "box", r.choice(p["skyline"]), [220 + r.uniform(-15, 15), h / 2, z],
                         [r.uniform(8, 14), h, r.uniform(8, 14)]))
    if w == 2:  # cranes over the harbour
        for i in range(3):
            x = 150 + i * 30
            out.append(shape(f"Crane_{i}", "box", "#F9A825", [x, 12, 60], [1.2, 24, 1.2]))
            out.append(shape(f"CraneArm_{i}", "box", "#F9A825", [x - 6, 23, 60], [16, 1.0, 1.0]))
    if w == 3:  # a big wheel and a coaster over the park
        cx, cy, cz = 170, 22, 55
        out.append(shape("Wheel_Hub", "cylinder", "#FFFFFF", [cx, cy, cz], [2, 0.6, 2], rotation=[90, 0, 0]))
        for k in range(12):
            a = k / 12 * 2 * math.pi
            out.append(shape(f"Wheel_Cab_{k}", "sphere", p["crate"][k % len(p["crate"])],
                             [cx + 16 * math.cos(a), cy + 16 * math.sin(a), cz], 2.4))
            out.append(shape(f"Wheel_Spoke_{k}", "box", "#FFFFFF", [cx + 8 * math.cos(a), cy + 8 * math.sin(a), cz],
                             [16, 0.4, 0.4], rotation=[0, 0, math.degrees(a)]))
        out.append(shape("Wheel_Leg_0", "box", "#FFFFFF", [cx - 6, cy / 2, cz], [0.8, cy, 0.8], rotation=[0, 0, -15]))
        out.append(shape("Wheel_Leg_1", "box", "#FFFFFF", [cx + 6, cy / 2, cz], [0.8, cy, 0.8], rotation=[0, 0, 15]))
        for k in range(8):
            x = 140 + k * 12
            h = 8 + 6 * math.sin(k * 0.9)
            out.append(shape(f"Coaster_Post_{k}", "box", "#B892FF", [x, h / 2, -60], [0.8, h, 0.8]))
            out.append(shape(f"Coaster_Rail_{k}", "box", "#FF5D8F", [x + 6, h + 0.3, -60], [12.5, 0.6, 1.6]))
    return out


def city_model(w):
    p = PALETTES[w]
    ground = [shape("Ground", "plane", p["ground"], [70, 0, 0], [36, 1, 21])]
    if w == 2:
        ground.append(shape("Water", "plane", p["water"], [70, 0.03, 62], [36, 1, 7]))
        ground.append(shape("Quay", "box", p["curb"], [70, 0.25, 31], [360, 0.5, 1.6]))
    if w == 3:
        ground.append(shape("Path", "plane", p["block"], [70, 0.01, -30], [36, 1, 1.2]))
        ground.append(shape("Flowers", "plane", "#FFD6E8", [70, 0.01, 30], [36, 1, 1.6]))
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


# ---------------------------------------------------------------- camera


RIG = os.path.join(PREFAB, "Camera", "CameraRig.json")
FIGHT_POSES = os.path.join(PREFAB, "Camera", "BossCameraPos.json")
ROOT_ANGLE = (0.0, 12.6, -17.7)  # CameraMgr.defaultCameraAngle: the root's rest rotation
FIELD_OF_VIEW = 50.0
# The funnel's middle sits this high on the screen (fraction from the bottom) with the camera root
# at rest: in the band between the floor panel (to about 0.45 with its arrow tab) and the top bar
# (from about 0.9), a little low, so raising the root by the world's CameraHeight keeps it there.
FUNNEL_MIDDLE_ON_SCREEN = 0.645


def camera_distance(n):
    """Pulled back as the tornado grows, a little slower than the funnel, so it grows on screen."""
    return 19.0 + 2.1 * max(n, 1)


def camera_elevation(n):
    """Degrees above the ground, root tilt included: steep enough that a building in front of the
    tornado shows below its base instead of over its funnel."""
    return 34.0 + 0.3 * max(n, 1)


def rot_matrix(e):
    def rx(a):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(a):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(a):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]
    # the engine's order: about z, then x, then y
    return mat_mul(ry(e[1]), mat_mul(rx(e[0]), rz(e[2])))


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(a, v):
    return [sum(a[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(a):
    return [[a[j][i] for j in range(3)] for i in range(3)]


def euler_of(m):
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [x, y, z]


def city_pose(n):
    """The main camera's local pose under the root for n bought floors: on the root's rest tilt it
    looks at the funnel's middle from camera_distance at camera_elevation."""
    height = tornado_values(max(n, 1))["height"]
    distance, elevation = camera_distance(n), camera_elevation(n)
    across = distance * math.cos(math.radians(elevation))
    up = distance * math.sin(math.radians(elevation))
    below = math.degrees(math.atan2(up - height / 2, across))
    half = math.tan(math.radians(FIELD_OF_VIEW / 2))
    pitch = below + math.degrees(math.atan((FUNNEL_MIDDLE_ON_SCREEN - 0.5) * 2 * half))
    local_elevation = elevation + ROOT_ANGLE[2]  # the root's tilt lifts the camera about z
    position = [-distance * math.cos(math.radians(local_elevation)), distance * math.sin(math.radians(local_elevation)), 0]
    return [round(v, 3) for v in position], [round(pitch + ROOT_ANGLE[2], 3), 90, 0]


def rebase_fight_poses(rig, poses, new_positions, new_rotations):
    """The fight views set the root under whatever local pose the floor count's city pose gives the
    camera; keep each fight camera exactly where it was by moving its root pose along."""
    old_positions, old_rotations = rig["positions"], rig["rotations"]
    for child in poses["children"]:
        entry = child["components"][0]
        n = entry["Index"]
        if not 0 <= n < len(old_positions):
            continue
        for pos_key, rot_key in (("BossCameraPosition", "BossCameraRotato"), ("FightCameraPosition", "FightCameraRotato")):
            root_r = rot_matrix(entry[rot_key])
            world_r = mat_mul(root_r, rot_matrix(old_rotations[n]))
            world_p = [entry[pos_key][i] + mat_vec(root_r, old_positions[n])[i] for i in range(3)]
            new_root_r = mat_mul(world_r, transpose(rot_matrix(new_rotations[n])))
            offset = mat_vec(new_root_r, new_positions[n])
            entry[rot_key] = [round(v, 3) + 0.0 for v in euler_of(new_root_r)]
            entry[pos_key] = [round(world_p[i] - offset[i], 3) + 0.0 for i in range(3)]


def write_camera_path():
    with open(RIG, encoding="utf-8") as f:
        rig = json.load(f)
    with open(FIGHT_POSES, encoding="utf-8") as f:
        poses = json.load(f)
    camera = rig["children"][1]["children"][0]
    path = next(c for c in camera["components"] if c["class"] == "CameraPosePath")
    positions, rotations = zip(*(city_pose(n) for n in range(LEVELS + 1)))
    positions, rotations = [list(p) for p in positions], [list(r) for r in rotations]
    if path["positions"] != positions or path["rotations"] != rotations:
        rebase_fight_poses(path, poses, positions, rotations)
    path["positions"], path["rotations"] = positions, rotations
    camera["position"], camera["rotation"] = positions[0], rotations[0]
    write_json(RIG, rig)
    write_json(FIGHT_POSES, poses)


def main():
    write_props()
    write_layouts()
    write_models()
    write_camera_path()


if __name__ == "__main__":
    main()
