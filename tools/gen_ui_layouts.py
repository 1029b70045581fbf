#!/usr/bin/env python3
"""Writes the economy screens' window layouts (assets/ui/Win_*.json).

The layouts are laid out for the 750 x 1334 reference screen. Every child path the screens'
code looks up exists here; holders that other screens build over (boost timers, gifts, the
flying reward, the mini-game button, the strengthen panel) are laid out complete so that the
main screen looks finished before those screens arrive.
"""
import json
import sys
from pathlib import Path

OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1] / "assets" / "ui"
OUT.mkdir(parents=True, exist_ok=True)

# --- palette ---------------------------------------------------------------------------------
PANEL = "#2C5BC0"        # floor panel body
PANEL_EDGE = "#1E448F"
ROW = "#FFFFFF"
ROW_SHADE = "#D5E2F7"
INK = "#27324A"          # dark text on light rows
INK_SOFT = "#5E6C88"
INCOME = "#1FA243"
WHITE = "#FFFFFF"
GOLD_TXT = "#FFE066"
DIM = "#0D1B3AE0"


# --- node helpers ----------------------------------------------------------------------------
def rect(size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"class": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "sizeDelta": list(size)}


def stretch(inset=(0, 0)):
    return rect((-inset[0], -inset[1]), (0, 0), (1, 1))


def image(sprite=None, atlas="Common", color="#FFFFFF", sliced=False, ray=False, **extra):
    c = {"class": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["atlas"] = atlas
        c["sprite"] = sprite
    if sliced:
        c["type"] = "Sliced"
    c.update(extra)
    return c


def text(value, size=28, color=WHITE, align="MiddleCenter", lang=False, rich=False):
    comps = [{"class": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
              "richText": rich}]
    if lang:
        comps.append({"class": "LangProxy", "key": value})
    return comps


def node(name, comps=None, children=None, pos=None, active=True, rot=None, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = [pos[0], pos[1], 0]
    if rot is not None:
        n["rotation"] = list(rot)
    if scale is not None:
        n["scale"] = list(scale)
    n["components"] = comps or []
    if children:
        n["children"] = children
    return n


# Feedback animators (assets/Anim): a pulse while the bool "Scale" holds, a one-shot punch that
# the game replays by playing the current state from 0, and a looping beckon stopped on use.
UI_PULSE = "Anim/UiPulse"
UI_PUNCH = "Anim/UiPunch"
UI_BECKON = "Anim/UiBeckon"


def animator(controller, enabled=True):
    c = {"class": "Animator", "controller": controller}
    if not enabled:
        c["enabled"] = False
    return c


def label(name, value, size, pos=(0, 0), box=(300, 50), color=WHITE, align="MiddleCenter", lang=False,
          amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), active=True):
    return node(name, [rect(box, amin, amax, pivot)] + text(value, size, color, align, lang), pos=pos, active=active)


def icon(name, sprite, size, pos=(0, 0), atlas="Common", color="#FFFFFF", active=True, amin=(0.5, 0.5), **extra):
    return node(name, [rect(size, amin), image(sprite, atlas, color, preserveAspect=True, **extra)], pos=pos,
                active=active)


def button(name, sprite, size, pos=(0, 0), children=None, atlas="Common", color="#FFFFFF", sliced=True,
           amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), active=True, extra=None):
    comps = [rect(size, amin, amax, pivot), image(sprite, atlas, color, sliced=sliced, ray=True), {"class": "Button"}]
    if extra:
        comps += extra
    return node(name, comps, children, pos=pos, active=active)


def window(name, cls, layer="Normal", anim="None", close_anim="None", mask=False, close_on_empty=False,
           children=None, fields=None, group=0):
    comp = {"class": cls}
    comp.update(fields or {})
    return {
        "name": "Win_" + name,
        "components": [
            stretch(),
            {"class": "CanvasGroup", "alpha": 1, "interactable": True, "blocksRaycasts": True},
            {"class": "WindowInfo", "windowType": layer, "openAnimType": anim, "closeAnimType": close_anim,
             "animTime": 0.25, "closeOnEmpty": close_on_empty, "mask": mask, "group": group},
            comp,
        ],
        "children": [node("Root", [stretch()], children)],
    }


def write(name, layout):
    path = OUT / ("Win_" + name + ".json")
    path.write_text(json.dumps(layout, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print("wrote", path)


def badge(name="Tip", pos=(0, 0), active=True):
    """A red dot with an exclamation mark: something here can be bought."""
    return node(name, [rect((40, 40)), image("badge_red", ray=False)],
                [label("Text", "!", 26, box=(40, 40))], pos=pos, active=active)


def coin_price(name, value="0", width=190):
    """A price with a coin in front of it, centred in its button. The text's rect runs from the
    coin to short of the button's edge, so a long word ("Бесплатно") shrinks there."""
    return node(name, [rect((width - 41, 44))] + text(value, 32, WHITE, "MiddleCenter"), pos=(14.5, -12),
                children=[icon("imgCoin", "coin_02", (34, 34), pos=(-width / 2 + 1.5, 0), atlas="UI")])


# --- the main window -------------------------------------------------------------------------
PANEL_H = 540
ROW_H = 140
ROW_W = 690
STRENGTHEN_H = PANEL_H - 84


def floor_row():
    """One floor of the list: the cell template of the recycling list."""
    btn_size = (200, 92)
    btn_pos = (ROW_W / 2 - 114, -4)

    def grey():
        return node("btngray", [stretch(), image("btn_grey", sliced=True)])

    unlock = button("btnUnlock", "btn_blue", btn_size, btn_pos, [
        grey(),
        label("txtLabel", "Unlock", 22, pos=(0, 24), box=(190, 30), lang=True),
        coin_price("txtMoney"),
    ], extra=[animator(UI_PULSE)])
    upgrade = button("btnUpgrade", "btn_green", btn_size, btn_pos, [
        grey(),
        label("txtLabel", "Upgrade", 22, pos=(0, 24), box=(190, 30), lang=True),
        coin_price("txtMoney"),
        node("getCoin", [rect((10, 10))], [
            node("getCoinFX", [rect((10, 10)),
                               {"class": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
                                "burstCount": 14, "rate": 0, "lifetime": 0.6, "speed": 220, "size": 22,
                                "color": "#FFD84A", "gravity": -300}])]),
    ], extra=[animator(UI_PUNCH)])
    # Bought, but earning nothing until the boss falls: red, with the fight tornado, so it never
    # reads like the grey "cannot pay" state.
    blocked = button("btnUnlocking", "btn_red", btn_size, btn_pos, [
        icon("imgBoss", "icon_fight", (54, 54), pos=(-64, 2)),
        label("txtLabel", "Beat the boss!", 23, pos=(26, 0), box=(128, 70), lang=True),
    ], active=False)
    reset = button("btnReset", "btn_purple", btn_size, btn_pos, [
        icon("imgRank", "ranking1", (50, 50), pos=(-62, 0), atlas="UI"),
        label("txtLabel", "Prestige", 26, pos=(24, 0), box=(130, 40), lang=True),
    ], active=False)

    icon_bg = node("IconBG", [rect((116, 116), (0, 0.5)), image("round_white", color="#E3EEFF", sliced=True)], [
        icon("imgIcon", "1000_1", (96, 96), pos=(0, 6), atlas="UI"),
        node("imgLevelBG", [rect((96, 32)), image("round_white", color="#27324AD8", sliced=True)], pos=(0, -48)),
        label("txtLevel", "LV:0", 22, pos=(0, -48), box=(110, 32)),
        icon("imgRank", "ranking1", (50, 50), pos=(-46, 46), atlas="UI", active=False),
    ], pos=(72, 0))

    star_slots = []
    for i in range(5):
        # The row enables a slot's animator when it binds its stars: each slot pops once.
        star_slots.append(node("star%d" % (i + 1), [rect((34, 34), (0, 0.5)), image("star_empty", preserveAspect=True),
                                                    animator(UI_PUNCH, enabled=False)],
                               [node("on", [stretch(), image("star_full", preserveAspect=True)], active=False)],
                               pos=(-172 + i * 36, 0)))
    stars = node("imgStarBG", [rect((110, 18), (0, 0.5)), image("progress_bg", sliced=True, color="#C9D6EE")], [
        node("stars", [rect((-6, -6), (0, 0), (1, 1)),
                       image("progress_fill_yellow", sliced=False, type="Filled", fillMethod="Horizontal",
                             fillOrigin=0, fillAmount=0)], star_slots),
    ], pos=(401, -2))

    cover = node("imgUnknow", [stretch(), image("round_white", color="#8E9DB8", sliced=True, ray=True)], [
        icon("imgLock", "icon_lock", (56, 64), pos=(-40, 0)),
        # Clear of the lock, so a long word ("Заблокировано") shrinks beside it, not over it.
        label("txtLocked", "Locked", 30, pos=(86, 0), box=(188, 50), lang=True),
    ])

    finger = node("Finger_BG", [rect((84, 100)), image("finger", preserveAspect=True)],
                  pos=(ROW_W / 2 - 60, -50), active=False)
    income = label("txtIncome", "+0/s", 30, pos=(150, -38), box=(300, 40), color=INCOME, align="MiddleLeft",
                   amin=(0, 0.5), pivot=(0, 0.5))
    income["components"].append(animator(UI_PUNCH))

    return node("Item", [rect((0, ROW_H), (0, 1), (1, 1), (0.5, 1)),
                         image("round_white", color=ROW, sliced=True)], [
        node("shade", [rect((0, 8), (0, 0), (1, 0), (0.5, 1)), image("round_white", color=ROW_SHADE, sliced=True)]),
        icon_bg,
        label("txtDesc", "Boxes", 30, pos=(150, 36), box=(300, 40), color=INK, align="MiddleLeft",
              amin=(0, 0.5), pivot=(0, 0.5)),
        stars,
        income,
        unlock, upgrade, blocked, reset, cover, finger,
    ], active=False)


def round_button(name, sprite, sprite_atlas, bg, size=110, label_key=None, children=None, pos=(0, 0), active=True,
                 icon_name="Image", amin=(0.5, 0.5)):
    kids = [icon(icon_name, sprite, (size * 0.66, size * 0.66), atlas=sprite_atlas)]
    if label_key:
        kids.append(node("imgNameBG", [rect((118, 30)), image("round_white", color="#14224AC0", sliced=True)],
                         pos=(0, -size / 2 - 2)))
        # The name keeps inside its pill (and clear of the pill's rounded ends), where it shrinks to fit.
        kids.append(node("txtName", [rect((108, 28))] + text(label_key, 21, WHITE, "MiddleCenter", True),
                         pos=(0, -size / 2 - 2)))
    kids += children or []
    return button(name, bg, (size, size), pos, kids, sliced=False, active=active, amin=amin)


def tornado_button(name, sprite, atlas, bg, pos, extra=None, active=True, label_key=None):
    """The fight and mini-game buttons: holder / Btn_tornadoButton / outline / BG."""
    bg_btn = round_button("BG", sprite, atlas, bg, 112, label_key)
    return node(name, [rect((120, 120))], [
        node("Btn_tornadoButton", [rect((120, 120))], [
            node("outline", [rect((124, 124)), image("round_white", color="#FFFFFFCC", sliced=True)], [bg_btn]),
        ]),
    ] + (extra or []), pos=pos, active=active)


STAR_SLOT = 35
STAR_SLOT_ANIM = "Anim/StarSlot"


def mini_game_button(pos):
    # One slot per star the next game costs: the row is sized to them by the game and its grid
    # lays the shown slots out from the left. A slot's lit star bursts when a star lands.
    burst = {"class": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3, "burstCount": 12,
             "rate": 0, "lifetime": 0.5, "speed": 120, "size": 12, "color": "#FFE066", "gravity": -200}
    stars = node("stars", [rect((5 * STAR_SLOT, STAR_SLOT)), image("round_white", color="#14224AC8", sliced=True),
                           {"class": "GridLayoutGroup", "cellSize": [STAR_SLOT, STAR_SLOT], "constraintCount": 5}], [
        node("star%d" % (i + 1), [rect((STAR_SLOT, STAR_SLOT)), animator(STAR_SLOT_ANIM)], [
            icon("empty", "star_empty", (28, 28)),
            node("Image", [rect((30, 30)), image("star_full", preserveAspect=True)],
                 [node("fx_AchievementExplosion", [rect((10, 10)), burst])], active=False),
        ]) for i in range(5)], pos=(0, -80))
    gray = node("outline (gray)", [rect((124, 124)), image("round_white", color="#FFFFFFAA", sliced=True)], [
        button("BG", "btn_round_grey", (112, 112), (0, 0), [
            icon("Image", "minigame_1", (74, 74), atlas="UI", color="#FFFFFFB0"),
        ], sliced=False),
        stars,
    ])
    active = node("outline", [rect((124, 124)), image("round_white", color="#FFFFFFCC", sliced=True)], [
        button("BG", "btn_round_green", (112, 112), (0, 0), [
            icon("Image", "minigame_1", (74, 74), atlas="UI"),
        ], sliced=False),
    ], active=False)
    return node("Btn_tornadoGame", [rect((130, 130))], [
        node("Btn_tornadoButton", [rect((130, 130))], [active, gray]),
        node("Finger", [rect((84, 100)), image("finger", preserveAspect=True)], pos=(40, -50), active=False),
    ], pos=pos)


def upgrade_panel():
    body = node("bg", [stretch(), image("round_white", color=PANEL, sliced=True)], [
        node("edge", [rect((0, 10), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#5C86E0", sliced=True)]),
    ])
    scroll = node("Scroll View", [
        rect((-(750 - ROW_W), -34), (0, 0), (1, 1), (0.5, 1)),
        image(color="#00000000", ray=True),
        {"class": "RectMask"},
        {"class": "RecyclingScrollList", "cellHeight": ROW_H, "spacing": 10, "paddingTop": 4},
    ], [node("Content", [rect((0, 0), (0, 1), (1, 1), (0.5, 1))], [floor_row()])], pos=(0, -20))
    list_bg = node("BG", [stretch()], [scroll])

    arrow = node("btnArrow", [rect((150, 64), (0.5, 1), pivot=(0.5, 0)), image("round_white", color=PANEL, sliced=True)], [
        button("btnArrow", "white", (150, 64), (0, 0), sliced=False, color="#FFFFFF00"),
        # The arrow turns with the panel; "Down" and "Up" are the two faces it shows.
        node("imgArrow", [rect((44, 44))], [
            icon("Down", "spin_pointer", (40, 40)),
            icon("Up", "Icon_WhiteIcon_Arrow_Up", (44, 44), atlas="UI", active=False),
        ], pos=(0, 4)),
    ], pos=(0, -10))
    back = button("btnClose", "btn_blue", (230, 72), (-220, PANEL_H - 42), [
        icon("imgIcon", "Icon_WhiteIcon_Arrow_Up", (44, 44), pos=(-70, 2), atlas="UI"),
        label("txtLabel", "Upgrade", 28, pos=(24, 2), box=(150, 40), lang=True),
        badge("Tip", pos=(100, 32)),
    ], amin=(0.5, 0), active=False)

    fight_upgrade = tornado_button("Btn_TornadoUpgrade", "btn_icon_cyclone", "UI", "btn_round_orange",
                                   (230, PANEL_H + 250), [badge("Tip", pos=(44, 44), active=False)], active=False)
    fight_ad = tornado_button("Btn_ADTornado", "WhirlwindADIcon", "UI", "btn_round_blue", (-220, PANEL_H + 75),
                              [icon("imgAd", "icon_ad", (44, 44), pos=(40, -40))], active=False)
    for holder in (fight_upgrade, fight_ad):
        holder["components"][0]["anchorMin"] = [0.5, 0]
        holder["components"][0]["anchorMax"] = [0.5, 0]
    fight_upgrade["components"].append(animator(UI_PULSE))
    game = mini_game_button((230, PANEL_H + 100))
    game["components"][0]["anchorMin"] = [0.5, 0]
    game["components"][0]["anchorMax"] = [0.5, 0]
    coin_count = node("CoinCount", [rect((10, 10), (0.5, 1))], pos=(0, 120))

    return node("UpgradePanel", [rect((0, PANEL_H), (0, 0), (1, 0), (0.5, 0)), image(color="#00000000")], [
        body, list_bg, arrow, back, coin_count, game, fight_upgrade, fight_ad,
    ])


def strengthen_card(name, title_key, sprite, desc, price, ad_text, y, finger):
    up_children = [
        node("btngray", [stretch(), image("btn_grey", sliced=True)], active=False),
        label("txtLabel", "Upgrade", 22, pos=(0, 26), box=(190, 30), lang=True),
        coin_price("txtMoney", price),
        node("getCoin", [rect((10, 10))], [
            node("getCoinFX", [rect((10, 10)),
                               {"class": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
                                "burstCount": 14, "rate": 0, "lifetime": 0.6, "speed": 220, "size": 22,
                                "color": "#FFD84A", "gravity": -300}])]),
    ]
    if finger:
        up_children.append(node("Finger", [rect((84, 100)), image("finger", preserveAspect=True)], pos=(40, -60),
                                active=False))
    btn_pos = (ROW_W / 2 - 116, -6)
    return node(name, [rect((ROW_W, 196), (0.5, 1), pivot=(0.5, 1)), image("round_white", color=ROW, sliced=True)], [
        node("shade", [rect((0, 8), (0, 0), (1, 0), (0.5, 1)), image("round_white", color=ROW_SHADE, sliced=True)]),
        node("IconBG", [rect((130, 130), (0, 0.5)), image("round_white", color="#FFE9C7", sliced=True)], [
            icon("imgIcon", sprite, (100, 100), pos=(0, 8)),
            node("imgLevelBG", [rect((100, 34)), image("round_white", color="#27324AD8", sliced=True)], pos=(0, -54)),
            label("txtLevel", "LV:1", 22, pos=(0, -54), box=(110, 34)),
        ], pos=(80, 0)),
        label("txtTitle", title_key, 30, pos=(166, 40), box=(320, 40), color=INK, align="MiddleLeft",
              amin=(0, 0.5), pivot=(0, 0.5), lang=True),
        node("txtIncome", [rect((320, 70), (0, 0.5), pivot=(0, 0.5))] + text(desc, 24, INK_SOFT, "MiddleLeft", rich=True)
             + [animator(UI_PUNCH)], pos=(166, -20)),
        button("btnUpgrade", "btn_green", (200, 100), btn_pos, up_children, extra=[animator(UI_PUNCH)]),
        button("btnAD", "btn_orange", (200, 100), btn_pos, [
            icon("imgAd", "icon_ad", (44, 44), pos=(-62, 0)),
            label("txtLevel", ad_text, 28, pos=(22, 0), box=(130, 40)),
        ], active=False),
    ], pos=(0, y))


def strengthen_panel():
    return node("Strengthen", [rect((0, STRENGTHEN_H), (0, 0), (1, 0), (0.5, 0))], [
        node("BG", [stretch(), image("round_white", color="#7A3FC4", sliced=True)], [
            node("edge", [rect((0, 10), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#A171E8", sliced=True)]),
            strengthen_card("Target", "Tornado Attack", "icon_fight", "Attack is increased.", "Free", "level+1", -20,
                            True),
            strengthen_card("Target (1)", "Meteorite", "icon_meteorite", "Summon a meteorite", "Free", "x5", -234,
                            False),
        ]),
    ], active=False)


def left_panel():
    timers = []
    for name, sprite in (("Boost", "boost_speed"), ("DoubleIncome", "boost_income_x2"), ("Tornado", "boost_tornado")):
        timers.append(node(name, [rect((150, 52)), image("round_white", color="#1B2A4AC8", sliced=True)], [
            icon("Icon", sprite, (48, 48), pos=(-50, 0), atlas="UI"),
            label("Text", "04:59", 26, pos=(22, 0), box=(96, 40), color=GOLD_TXT),
        ], active=False))
    time_progress = node("TimeProgress", [rect((150, 172), (0.5, 1), pivot=(0.5, 1)),
                                          {"class": "GridLayoutGroup", "cellSize": [150, 52], "spacing": [0, 8],
                                           "constraintCount": 1}], timers, pos=(0, -140))
    tip = node("Tip", [rect((96, 200), (0.5, 1), pivot=(0.5, 1)),
                       {"class": "GridLayoutGroup", "cellSize": [92, 92], "spacing": [0, 8], "constraintCount": 1}], [
        node("tip", [rect((92, 92))], [
            button("BtnInformation", "btn_round_blue", (92, 92), (0, 0), [
                icon("Image", "gift_box", (62, 62), atlas="UI")], sliced=False),
        ], active=False),
    ], pos=(0, -320))
    shop = round_button("BtnShop", "icon_shop", "Common", "btn_round_orange", 100, "Shop", pos=(0, -56),
                        icon_name="imgIcon")
    shop["components"][0]["anchorMin"] = [0.5, 1]
    shop["components"][0]["anchorMax"] = [0.5, 1]
    return node("LeftPanel", [rect((150, 700), (0, 1), pivot=(0, 1))], [shop, time_progress, tip], pos=(14, -150))


def right_panel():
    spin = round_button("btnSpin", "icon_spin", "Common", "btn_round_blue", 100, "Spin", pos=(0, -56),
                        icon_name="imgIcon")
    research = round_button("Btn_experiment", "icon_research", "Common", "btn_round_green", 100, "Research",
                            pos=(0, -196), icon_name="imgIcon")
    for b in (spin, research):
        b["components"][0]["anchorMin"] = [0.5, 1]
        b["components"][0]["anchorMax"] = [0.5, 1]
    return node("RightPanel", [rect((150, 400), (1, 1), pivot=(1, 1))], [spin, research], pos=(-14, -150))


def main_window():
    arrows_y = PANEL_H + 80
    left = button("btnLeft", "arrow_left", (64, 88), (40, arrows_y), sliced=False, amin=(0, 0))
    right = button("btnRight", "arrow_right", (64, 88), (-40, arrows_y), sliced=False, amin=(1, 0),
                   extra=[animator(UI_BECKON)])
    fly = node("FlyReward", [rect((160, 160))], [
        button("Button", "glow", (160, 160), (0, 0), [
            node("fly", [rect((120, 120))], [
                icon("Bonus_3", "coin_35", (110, 110), atlas="UI"),
                icon("Bonus_2", "boost_income_x2", (110, 110), atlas="UI", active=False),
            ]),
        ], sliced=False, color="#FFF3B0"),
    ], pos=(-70, 160), active=True)  # the wander stays clear of the side buttons and the floor panel
    fly["children"][0]["active"] = False
    children = [
        fly,
        left_panel(),
        right_panel(),
        left,
        right,
        upgrade_panel(),
        strengthen_panel(),
        node("Bottom", [rect((0, PANEL_H), (0, 0), (1, 0), (0.5, 0))], pos=(0, -(PANEL_H - 6))),
        node("Finger", [rect((84, 100)), image("finger", preserveAspect=True)], pos=(0, 0), active=False),
        node("Finger_Drag", [rect((460, 170))], [
            icon("imgFinger", "finger", (84, 100), pos=(0, 30)),
            node("imgTextBG", [rect((460, 52)), image("round_white", color="#14224AC8", sliced=True)], pos=(0, -52)),
            label("txtDrag", "Drag to move the tornado", 28, pos=(0, -52), box=(440, 44), lang=True),
        # Below the funnel, on the road it is dragged along, so the hint never hides the tornado.
        ], pos=(0, -260), active=False),
        node("Finger_BG", [rect((120, 120)), image("tap_ring", preserveAspect=True, color="#FFFFFFC0")], active=False),
        node("TapFX", [rect((96, 96)), image("tap_ring", preserveAspect=True, color="#FFFFFFD0")], active=False),
    ]
    return window("MainWindow", "MainWindow", children=children)


# --- the boss's arrival banner ------------------------------------------------------------------
def boss_coming_window():
    """A red band across the fight with "BOSS!": the window slides it in from the left, punches it,
    and slides it out to the right. Nothing in it takes the pointer, so the fight goes on beneath."""
    banner = node("Banner", [rect((750, 150)), image("round_white", color="#B0142AE8", sliced=True)], [
        node("Stripe", [rect((0, 10), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#FFD23F")]),
        node("StripeLow", [rect((0, 10), (0, 0), (1, 0), (0.5, 0)), image("round_white", color="#FFD23F")]),
        label("txtTitle", "BOSS!", 84, box=(700, 120), color=GOLD_TXT, lang=True),
    ], pos=(-900, 70))
    w = window("BossComingWindow", "BossComingWindow", layer="Tips", children=[banner])
    w["components"][1]["blocksRaycasts"] = False
    w["components"][1]["interactable"] = False
    return w


# --- the top bar -----------------------------------------------------------------------------
def top_data_window():
    income = node("IncomeBg", [rect((330, 96), (0, 1)), image("round_white", color="#14224AD0", sliced=True)], [
        icon("imgMoney", "coin_02", (72, 72), pos=(-120, 0), atlas="UI"),
        label("txtMoney", "0", 44, pos=(40, 16), box=(240, 52), align="MiddleLeft"),
        node("txtMoney (1)", [rect((240, 32))] + text("+0/s", 26, "#8CF27A", "MiddleLeft"), pos=(40, -26), children=[
            node("txtMul", [rect((64, 36)), image("round_white", color="#FF8A1E", sliced=True)],
                 [label("Text", "x2", 26, box=(64, 36))], pos=(60, 0), active=False),
        ]),
    ], pos=(20 + 165, -78))
    diamonds = node("imgDiamondBG", [rect((210, 72), (1, 1)), image("round_white", color="#14224AD0", sliced=True)], [
        icon("imgDiamond", "diamond_11", (62, 62), pos=(-74, 2), atlas="UI"),
        label("txtDiamond", "0", 38, pos=(24, 0), box=(140, 50), align="MiddleLeft"),
    ], pos=(-136 - 105, -78))
    settings = button("BtnSet", "btn_round_blue", (84, 84), (-66, -78), [
        icon("imgIcon", "icon_settings", (56, 56), color="#FFFFFF")], sliced=False, amin=(1, 1))
    # Shown while progress does not reach the disk (ui::SaveNoticeMgr), so it is never forgotten.
    # Below the bar in the middle, clear of the main window's side buttons; wholly under the
    # shop's page (which starts at SHOP_TOP) while that is open, never cut in half by it.
    not_saving = node("NotSaving", [rect((210, 44), (0.5, 1)), image("round_white", color="#D93A3AE8", sliced=True)], [
        icon("imgIcon", "icon_close", (30, 30), pos=(-80, 0)),
        label("txtLabel", "Not saving", 24, pos=(14, 0), box=(160, 40), lang=True),
    ], pos=(0, -(SHOP_TOP + 30)), active=False)
    not_saving["children"][1]["components"][1]["bestFit"] = True  # "Сохранение не выполняется" and the like
    return window("TopDataWindow", "TopDataWindow", children=[income, diamonds, settings, not_saving])


# --- the pop-up windows ----------------------------------------------------------------------
def panel(size, title_key, children, color="#FFF6E5"):
    return node("BG", [rect(size), image("round_white", color=color, sliced=True, ray=True)], [
        node("header", [rect((0, 104), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)]),
        label("txtTitle", title_key, 40, pos=(0, -52), box=(size[0] - 160, 60), amin=(0.5, 1), lang=True),
    ] + children)


def close_button(pos):
    b = button("btnClose", "icon_close", (80, 80), pos, sliced=False, amin=(1, 1))
    return b


def reset_floor_window():
    inner = node("BG", [rect((520, 300)), image("round_white", color="#E6EEFF", sliced=True)], [
        icon("imgIcon", "ranking1", (120, 120), pos=(-160, 40), atlas="UI"),
        label("txtNextStage", "Stage {0}", 34, pos=(60, 80), box=(300, 50), color=INK, align="MiddleLeft",
              amin=(0.5, 0.5)),
        label("txtIncomeLabel", "Income", 26, pos=(60, 30), box=(300, 40), color=INK_SOFT, align="MiddleLeft", lang=True),
        label("txtProfit", "+300%", 58, pos=(60, -30), box=(300, 70), color=INCOME, align="MiddleLeft"),
        label("txtDesc", "Reset this floor to level 1 for a permanent income bonus.", 24, pos=(0, -110),
              box=(470, 70), color=INK_SOFT, lang=True),
    ], pos=(0, -10))
    root_bg = panel((620, 720), "Prestige", [
        label("txtCurStage", "Stage {0} - MAX", 30, pos=(0, 220), box=(540, 50), color=INK),
        inner,
        button("btnReset", "btn_green", (340, 110), (0, -270), [
            icon("imgAd", "icon_ad", (56, 56), pos=(-110, 0)),
            label("txtLabel", "Prestige", 36, pos=(30, 0), box=(220, 50), lang=True),
        ]),
        close_button((-20, -12)),
    ])
    return window("ResetFloorWindow", "ResetFloorWindow", layer="Modal", anim="Scale", close_anim="None", mask=True,
                  close_on_empty=True, children=[root_bg])


def new_scene_window():
    bg = node("Bg", [rect((640, 700)), image("round_white", color="#FFF6E5", sliced=True, ray=True)], [
        node("header", [rect((0, 104), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)]),
        label("txtTitle", "New City", 42, pos=(0, -52), box=(480, 60), amin=(0.5, 1), lang=True),
        label("txtDesc", "Unlock the next city!", 26, pos=(0, 218), box=(560, 40), color=INK_SOFT, lang=True),
        # The city on sale by name; the window sets it from the world table.
        label("txtName", "", 44, pos=(0, 176), box=(560, 56), color=INK),
        node("Mask", [rect((510, 300)), image("round_white", color="#FFFFFF", sliced=True), {"class": "RectMask"}], [
            node("imgIcon", [rect((510, 300)), image("World_2", atlas="UI")]),
        ], pos=(0, -12)),
        button("btnUnlock", "btn_green", (380, 120), (0, -250), [
            node("Not", [stretch(), image("btn_grey", sliced=True)], active=False),
            label("txtLabel", "Unlock", 26, pos=(0, 30), box=(300, 34), lang=True),
            node("Text", [rect((300, 54))] + text("0", 40, WHITE, "MiddleCenter"), pos=(18, -14), children=[
                icon("imgCoin", "coin_02", (44, 44), pos=(-150, 0), atlas="UI")]),
        ]),
        button("btnBack", "icon_close", (80, 80), (-20, -12), sliced=False, amin=(1, 1)),
    ])
    return window("NewSceneWindow", "NewSceneWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=True,
                  children=[bg])


def setting_window():
    def toggle_row(name, key, sprite, y):
        return node(name, [rect((560, 96), (0.5, 1), pivot=(0.5, 1)), image("round_white", color="#FFFFFF", sliced=True)], [
            icon("imgIcon", sprite, (64, 64), pos=(-226, 0)),
            label("txtLabel", key, 32, pos=(-80, 0), box=(220, 50), color=INK, align="MiddleLeft", lang=True),
            button("btnToggle", "toggle_on", (112, 60), (200, 0), [
                label("txtState", "On", 26, pos=(-110, 0), box=(90, 40), color=INK_SOFT, align="MiddleRight", lang=True),
            ], sliced=False),
        ], pos=(0, y))

    # The window colours the rows: the chosen language bright with its check, the others plain.
    lang_item = button("LangItem", "round_white", (178, 62), (0, 0), [
        label("txtName", "English", 24, box=(140, 50), color=INK),
        icon("imgCheck", "icon_check", (30, 30), pos=(72, 16), active=False),
    ], active=False)
    lang_item["children"][0]["components"][1]["bestFit"] = True  # "Bahasa Indonesia" is long
    bg = panel((660, 960), "Settings", [
        toggle_row("Sound", "Sound", "icon_sound_on", -130),
        toggle_row("Music", "Music", "icon_music_on", -240),
        toggle_row("Vibrate", "Vibration", "icon_vibrate_on", -350),
        label("txtLanguage", "Language", 32, pos=(0, -490), box=(560, 50), color=INK, amin=(0.5, 1), lang=True),
        node("Languages", [rect((580, 400), (0.5, 1), pivot=(0.5, 1)),
                           {"class": "GridLayoutGroup", "cellSize": [182, 64], "spacing": [17, 12],
                            "constraintCount": 3}], [lang_item], pos=(0, -530)),
        close_button((-20, -12)),
    ])
    return window("SettingWindow", "SettingWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=True,
                  children=[bg])


# --- the advert overlay (the desktop's stand-in advert player) ----------------------------------
AD_ORANGE = "#FFB020"
AD_PANEL = "#1B2233"
AD_SCREEN = "#2A3550"


def ad_overlay_window():
    """Full screen over everything: a dark backdrop that takes every tap, a panel that cannot be
    mistaken for the game (the "AD" badge, a video frame with a play icon, a countdown) and a
    close button in the screen's corner, where advert players keep it."""
    backdrop = node("Backdrop", [stretch(), image("white", color="#05070FF4", sliced=False, ray=True)])
    badge_ad = node("imgBadge", [rect((200, 110)), image("round_white", color=AD_ORANGE, sliced=True)], [
        label("txtBadge", "AD", 76, box=(200, 110), color=AD_PANEL),
    ], pos=(0, 300))
    screen = node("imgScreen", [rect((520, 300)), image("round_white", color=AD_SCREEN, sliced=True)], [
        icon("imgPlay", "video_1", (150, 150), atlas="UI"),
    ], pos=(0, -10))
    countdown = node("Countdown", [rect((130, 130)), image("round_white", color=AD_ORANGE, sliced=True)], [
        label("txtCountdown", "3", 72, box=(130, 130), color=AD_PANEL),
    ], pos=(0, -250))
    ad_panel = node("Panel", [rect((600, 800)), image("round_white", color=AD_PANEL, sliced=True)], [
        node("edge", [rect((-60, 10), (0, 1), (1, 1), (0.5, 1)), image("round_white", color=AD_ORANGE, sliced=True)]),
        badge_ad,
        label("txtTitle", "Advert", 46, pos=(0, 190), box=(520, 60), lang=True),
        screen,
        countdown,
        label("txtHint", "Watch to the end for your reward", 28, pos=(0, -355), box=(540, 50), color="#C9D3EA",
              lang=True),
    ])
    close = button("btnClose", "icon_close", (96, 96), (-62, -62), sliced=False, amin=(1, 1))
    return window("AdOverlayWindow", "AdOverlayWindow", layer="System", children=[backdrop, ad_panel, close])


def offline_window():
    """The welcome back offer: the offline reward with a coin, paid once, twice for a video or three
    times for diamonds."""
    amount = node("missionsBg", [rect((500, 150)), image("round_white", color="#E6EEFF", sliced=True)], [
        icon("imgCoin", "coin_35", (104, 104), pos=(-170, 0), atlas="UI"),
        label("txtCount", "0", 64, pos=(70, 0), box=(340, 90), color=INCOME, align="MiddleLeft"),
    ], pos=(0, 80))
    video = button("btnCollect", "btn_green", (250, 110), (-140, -85), [
        icon("imgAd", "icon_ad", (60, 60), pos=(-62, 0)),
        label("txtMul", "x2", 46, pos=(34, 0), box=(120, 60), lang=True),
    ])
    diamonds = button("btnCollect (1)", "btn_purple", (250, 110), (140, -85), [
        label("txtMul", "x3", 40, pos=(0, 20), box=(200, 50), lang=True),
        node("Cost", [rect((120, 40))], [
            icon("imgDiamond", "diamond_11", (38, 38), pos=(-28, 0), atlas="UI"),
            label("txtCost", "50", 30, pos=(18, 0), box=(70, 40), align="MiddleLeft"),
        ], pos=(0, -26)),
    ])
    collect = button("btnClose", "btn_blue", (300, 90), (0, -250), [
        label("txtLabel", "Collect", 36, box=(260, 50), lang=True),
    ])
    bg = panel((620, 720), "Welcome Back!", [
        label("txtDesc", "Offline Earnings", 32, pos=(0, 200), box=(540, 50), color=INK, lang=True),
        amount, video, diamonds, collect,
    ])
    # No close on a tap beside it: the player chooses, and any other close pays the single reward.
    return window("OfflineWindow", "OfflineWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=False,
                  children=[bg])


def fly_reward_window():
    inner = node("BG", [rect((520, 300)), image("round_white", color="#E6EEFF", sliced=True)], [
        icon("Image_Tornado", "coin_35", (170, 170), pos=(0, 40), atlas="UI"),
        icon("icon_Tornado", "money5", (80, 80), pos=(150, 80), atlas="UI"),
        label("txtCount", "x2", 44, pos=(150, 10), box=(140, 56), color=INCOME),
        label("txtCount (1)", "0", 50, pos=(0, -100), box=(460, 64), color=INCOME),
    ], pos=(0, 60))
    def ad_button(name, key):
        return button(name, "btn_green", (340, 110), (0, -270), [
            icon("imgAd", "icon_ad", (56, 56), pos=(-110, 0)),
            label("txtLabel", key, 36, pos=(30, 0), box=(220, 50), lang=True),
        ], active=False)
    root_bg = node("BG", [rect((620, 760)), image("round_white", color="#FFF6E5", sliced=True, ray=True)], [
        node("header", [rect((0, 104), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)]),
        label("title", "Free Cash", 40, pos=(0, -52), box=(460, 60), amin=(0.5, 1), lang=True),
        inner,
        label("Text (1)", "COLLECT FREE CASH!", 30, pos=(0, -150), box=(560, 80), color=INK, lang=True),
        ad_button("btnCollect", "Collect"),
        ad_button("btnBoost", "Free"),
        ad_button("btnAutoCollect", "Free"),
        close_button((-20, -12)),
    ])
    return window("FlyRewardWindow", "FlyRewardWindow", layer="Modal", anim="Scale", close_anim="None", mask=True,
                  close_on_empty=True, children=[root_bg])


# --- the gifts of the left column --------------------------------------------------------------
def gift_amount(name, sprite_name, value_size, box, pos):
    """An amount with its coin in front of it, left-aligned so the coin never covers the digits."""
    return node(name, [rect(box)] + text("0", value_size, INCOME, "MiddleLeft"), pos=pos, children=[
        icon(sprite_name, "coin_02", (value_size + 8, value_size + 8), pos=(-box[0] / 2 - value_size / 2 - 6, 0),
             atlas="UI"),
    ])


def tip_gift_window():
    """The random gift: a chest of gold, paid ten times for a video or once by the plain button
    that the game shows 2 s after the window is first built."""
    ad = button("btnAD", "btn_green", (400, 150), (0, -140), [
        node("layout", [rect((240, 60))], [
            icon("icon", "icon_ad", (58, 58), pos=(-50, 0)),
            label("txtMul", "x10", 48, pos=(40, 0), box=(130, 60)),
        ], pos=(0, 30)),
        node("txtCount", [rect((300, 50))] + text("0", 36, GOLD_TXT, "MiddleCenter"), pos=(0, -34)),
    ], extra=[animator(UI_BECKON)])
    ok = button("btnOK", "btn_blue", (260, 84), (0, -305), [
        label("Text", "Collect", 34, box=(230, 50), lang=True),
    ])
    bg = node("BG", [rect((620, 800)), image("round_white", color="#FFF6E5", sliced=True, ray=True)], [
        node("header", [rect((0, 104), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)]),
        label("title", "RANDOM GIFT", 40, pos=(0, -52), box=(440, 60), amin=(0.5, 1), lang=True),
        icon("imgRewardIcon", "glow", (340, 250), pos=(0, 185), color="#FFE9A0"),
        icon("icon", "chest_16", (250, 160), pos=(0, 185), atlas="UI"),
        label("txtDesc", "Open the gift to get lots of cash!", 30, pos=(0, 60), box=(540, 80), color=INK, lang=True),
        gift_amount("txtCount", "Iamge", 52, (240, 70), (60, -20)),
        ad,
        ok,
        close_button((-20, -12)),
    ])
    # No close on a tap beside it: a stray tap would throw the gift away unpaid.
    return window("TipGiftWindow", "TipGiftWindow", layer="Modal", anim="Scale", close_anim="Scale", mask=True,
                  close_on_empty=False, children=[bg])


def gold_item_window():
    """The bank's treasure: an open chest of gold, collected with one button. Its controls sit
    straight under Root, so the panel is a sibling drawn first."""
    bg = node("BG", [rect((620, 720)), image("round_white", color="#FFF6E5", sliced=True, ray=True)])
    title = node("title", [rect((620, 104)), image("round_white", color="#2C5BC0", sliced=True)], [
        label("txtTitle", "ATTACK THE BANK", 40, box=(540, 60), lang=True),
    ], pos=(0, 308))
    children = [
        bg,
        title,
        icon("glow", "glow", (360, 280), pos=(0, 130), color="#FFE9A0"),
        icon("iconGold", "chest_20", (260, 228), pos=(0, 130), atlas="UI"),
        label("txtTip", "Great! The tornado destroyed the bank and got a lot of money!", 30, pos=(0, -55),
              box=(540, 90), color=INK, lang=True),
        gift_amount("txtCount", "imgCoin", 56, (260, 76), (64, -150)),
        button("btnOK", "btn_green", (300, 100), (0, -265), [
            label("Text", "Collect", 38, box=(260, 56), lang=True),
        ], extra=[animator(UI_BECKON)]),
    ]
    return window("GoldItemWindow", "GoldItemWindow", layer="Modal", anim="Scale", close_anim="Scale", mask=True,
                  close_on_empty=False, children=children)


# --- purchases ---------------------------------------------------------------------------------
def iap_wait_window():
    """Over every screen while the store works on a purchase: a short message, and a button that
    appears once the store has answered (or after a while, in case it never does)."""
    bg = node("BG", [rect((560, 400)), image("round_white", color="#FFF6E5", sliced=True, ray=True)], [
        node("header", [rect((0, 16), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)]),
        label("txtDesc", "Waiting...", 32, pos=(0, 50), box=(480, 180), color=INK, lang=True),
        button("btnClose", "btn_blue", (260, 90), (0, -125), [
            label("Text", "Close", 34, box=(230, 50), lang=True),
        ], active=False),
    ])
    w = window("IAPWaitWindow", "IAPWaitWindow", layer="Tips", anim="Scale", mask=True, close_on_empty=False)
    # Its code looks its controls up from the window itself ("BG/..."), without the usual Root.
    w["children"] = [bg]
    return w


def not_ads_offer(name, title_key, desc_key, price, y, color):
    return node(name, [rect((540, 250)), image("round_white", color=color, sliced=True)], [
        icon("imgIcon", "ads06", (120, 120), pos=(-190, 20), atlas="UI"),
        label("txtTitle", title_key, 32, pos=(60, 80), box=(370, 50), color=INK, align="MiddleLeft", lang=True),
        label("txtDesc", desc_key, 24, pos=(60, 30), box=(370, 50), color=INK_SOFT, align="MiddleLeft", lang=True),
        button("btnBuy", "btn_green", (260, 90), (110, -65), [
            label("txtCount", price, 36, box=(230, 50)),
        ]),
    ], pos=(0, y))


def not_ads_window():
    """The no-ads offer: seven ad-free days above, no adverts ever below. The seven-day panel's
    time text takes the place of its pitch while the days run."""
    limit = not_ads_offer("limitnotads", "No ads for 7 days", "A whole week without adverts", "$4.99", 105,
                          "#E6EEFF")
    limit["children"].append(label("txtTime", "current valid time:{0}{1}", 24, pos=(60, 20), box=(370, 70),
                                   color=INCOME, align="MiddleLeft", active=False))
    plus = not_ads_offer("noadsplus", "Remove Ads", "Remove all ads forever", "$9.99", -175, "#FFF0C8")
    bg = panel((620, 760), "Special Offer", [
        node("plane", [rect((560, 560))], [limit, plus], pos=(0, -40)),
        close_button((-20, -12)),
    ])
    # No close on a tap beside it: leaving pays the closing gift, so it goes only by its button.
    return window("NotAdsWindow", "NotAdsWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=False,
                  children=[bg])


# --- the shop ----------------------------------------------------------------------------------
SHOP_TOP = 145     # the top bar stays in sight above the shop
SHOP_HEADER = 100
SHOP_W = 700


def shop_group(name, title_key, plane_children, height):
    """A titled card of the shop page. The shop stacks the cards from the top and sizes each to
    its entries; `height` is only the size it has before the shop lays it out."""
    return node(name, [rect((SHOP_W, height), (0.5, 1), pivot=(0.5, 1))], [
        node("bg", [stretch(), image("round_white", color="#FFF6E5", sliced=True)]),
        node("title", [rect((0, 90), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)], [
            label("Text", title_key, 38, box=(SHOP_W - 60, 60), lang=True),
        ]),
        node("plane", [rect((SHOP_W, height - 110), (0.5, 1), pivot=(0.5, 1))], plane_children, pos=(0, -110)),
    ])


def shop_buy(cost_name, value, width=190, coin=None):
    kids = [label(cost_name, value, 32, pos=(14 if coin else 0, 0), box=(width - 50 if coin else width - 20, 50))]
    if coin:
        kids.append(icon("imgCoin", coin, (44, 44), pos=(-width / 2 + 32, 0), atlas="UI"))
    return kids


def shop_no_ads_offer(name, title_key, desc_key, price, y, with_time=False):
    kids = [
        icon("imgIcon", "ads06", (110, 110), pos=(-255, 0), atlas="UI"),
        label("txtTitle", title_key, 32, pos=(-50, 40), box=(300, 50), color=INK, align="MiddleLeft", lang=True),
        label("txtDesc", desc_key, 24, pos=(-50, -20), box=(300, 70), color=INK_SOFT, align="MiddleLeft", lang=True),
        button("btnBuy", "btn_green", (190, 84), (215, -20), shop_buy("txtCount", price)),
    ]
    if with_time:
        kids.append(label("txtTime", "current valid time:{0}", 24, pos=(-50, -30), box=(300, 70), color=INCOME,
                          align="MiddleLeft", active=False))
    return node(name, [rect((660, 180), (0.5, 1), pivot=(0.5, 1))], [
        node("BG", [stretch(), image("round_white", color="#E6EEFF", sliced=True)], kids),
    ], pos=(0, y))


def shop_diamond_item():
    return node("item", [rect((205, 255), (0.5, 1), pivot=(0.5, 1)), image("round_white", color="#E6EEFF", sliced=True)], [
        icon("imgIcon", "diamond_13", (120, 120), pos=(0, 50), atlas="UI"),
        label("txtTitle", "0", 34, pos=(0, -28), box=(190, 44), color=INK),
        label("txtMul", "", 22, pos=(0, 105), box=(190, 30), color=INK_SOFT, active=False),
        button("btnBuy", "btn_green", (180, 70), (0, -88), shop_buy("txtCost", "$0.99", 180)),
    ], pos=(-220, -10), active=False)


def shop_time_warp_item():
    return node("item", [rect((660, 140), (0.5, 1), pivot=(0.5, 1)), image("round_white", color="#E6EEFF", sliced=True)], [
        icon("imgIcon", "timewarp_1", (104, 104), pos=(-265, 0), atlas="UI"),
        label("txtMul", "30 min of income", 26, pos=(-40, 30), box=(320, 40), color=INK_SOFT, align="MiddleLeft", lang=True),
        node("txtTitle", [rect((280, 50))] + text("0", 36, INCOME, "MiddleLeft"), pos=(-20, -22),
             children=[icon("imgCoin", "coin_02", (40, 40), pos=(-166, 0), atlas="UI")]),
        button("btnBuy", "btn_green", (190, 84), (215, 0), shop_buy("txtCost", "0", 190, coin="diamond_11")),
    ], pos=(0, -10), active=False)


def shop_window():
    """The shop: ad removal, diamond packs and time warps on one page that scrolls under a fixed
    header, below the top bar so gold and diamonds stay in sight while buying."""
    no_ads = shop_group("NoAds", "No Ads", [
        shop_no_ads_offer("noadsplus", "Remove Ads", "Remove all ads forever", "$9.99", -10),
        shop_no_ads_offer("noads", "No ads for 7 days", "A whole week without adverts", "$4.99", -200, with_time=True),
    ], 520)
    diamonds = shop_group("IAP", "Diamonds", [shop_diamond_item()], 680)
    warps = shop_group("TimeWarp", "Time Warp", [shop_time_warp_item()], 590)
    groups = node("groups", [rect((SHOP_W, 1850), (0.5, 1), pivot=(0.5, 1))], [no_ads, diamonds, warps])
    scroll = node("Scroll", [rect((0, -(SHOP_TOP + SHOP_HEADER)), (0, 0), (1, 1), (0.5, 0)),
                             image(color="#00000000", ray=True), {"class": "RectMask"}], [groups])
    children = [
        node("BG", [rect((0, -SHOP_TOP), (0, 0), (1, 1), (0.5, 0)), image(color="#1E448F", ray=True)]),
        label("txtTitle", "Shop", 44, pos=(0, -(SHOP_TOP + SHOP_HEADER / 2)), box=(420, 64), amin=(0.5, 1), lang=True),
        scroll,
        button("btnClose", "icon_close", (80, 80), (-56, -(SHOP_TOP + SHOP_HEADER / 2)), sliced=False, amin=(1, 1)),
    ]
    return window("ShopWindow", "ShopWindow", children=children)


# --- the desktop's store sheet ---------------------------------------------------------------
STORE_SHEET = "#F4F5F8"


def store_sheet_window():
    """The desktop store's purchase dialog, on the top layer like a platform's: a dim backdrop
    that takes every tap and a sheet along the bottom edge with the store's name, the product,
    its price and the two answers, Buy in the store's blue and Cancel in grey."""
    backdrop = node("Backdrop", [stretch(), image("white", color="#000000A0", sliced=False, ray=True)])
    sheet = node("Sheet", [rect((-40, 560), (0, 0), (1, 0), (0.5, 0)),
                           image("round_white", color=STORE_SHEET, sliced=True, ray=True)], [
        node("grip", [rect((90, 10)), image("round_white", color="#C3C8D4", sliced=True)], pos=(0, 250)),
        label("txtStore", "Desktop store: nothing is charged", 26, pos=(0, 200), box=(600, 40), color=INK_SOFT,
              lang=True),
        icon("imgIcon", "diamond_13", (130, 130), pos=(-230, 80), atlas="UI"),
        label("txtTitle", "{0} Diamonds", 38, pos=(60, 105), box=(440, 60), color=INK, align="MiddleLeft",
              lang=True),
        label("txtPrice", "$1.99", 34, pos=(60, 50), box=(440, 50), color=INK_SOFT, align="MiddleLeft"),
        button("btnBuy", "btn_blue", (560, 100), (0, -80), [
            label("Text", "Buy", 38, box=(500, 60), lang=True),
        ]),
        button("btnCancel", "btn_grey", (560, 90), (0, -200), [
            label("Text", "Cancel", 34, box=(500, 60), color=INK, lang=True),
        ]),
    ], pos=(0, 20))
    return window("StoreSheetWindow", "StoreSheetWindow", layer="System", children=[backdrop, sheet])


# --- the research window -------------------------------------------------------------------------
RESEARCH_W = 700
RESEARCH_H = 1120
RESEARCH_ROW_H = 150
RESEARCH_CREAM = "#FFF6E5"
RESEARCH_FRAME = "#EADCC0"


def research_row(price_sprite, with_video):
    """One research of a tab: the cell template of the tab's recycling list. The price shows
    the tab's currency, so each tab has its own template; diamond research has no free level,
    so its price button sits in the middle of the row."""
    left = -(RESEARCH_W - 56) / 2
    btn_x = -left - 112
    btn_y = 34 if with_video else 0

    upgrade = button("btnUpgrade", "btn_green", (196, 66), (0, btn_y), [
        # The grey cover while the player cannot pay: under the price, so the price stays legible.
        node("unactive", [stretch(), image("btn_grey", sliced=True)]),
        node("txtCount", [rect((150, 44))] + text("0", 30, WHITE, "MiddleCenter"), pos=(16, 0), children=[
            icon("imgCoin", price_sprite, (36, 36), pos=(-86, 0), atlas="UI")]),
    ])
    video = button("btnAds", "btn_orange", (196, 56), (0, -34), [
        icon("imgAd", "icon_ad", (40, 40), pos=(-66, 0)),
        label("txtCount", "level+{0}", 26, pos=(18, 0), box=(140, 40), lang=False),
    ], active=False)
    buttons = node("Btns", [rect((200, 140))], [upgrade, video], pos=(btn_x, 0))
    over = node("over", [rect((196, 66)), image("round_white", color="#FFB020", sliced=True)], [
        label("Text", "MAX", 34, box=(180, 50), lang=True),
    ], pos=(btn_x, btn_y), active=False)

    bar = node("fillBg", [rect((270, 34), (0.5, 0.5), pivot=(0, 0.5)), image("progress_bg", sliced=True,
                                                                             color="#C9BFA8")], [
        node("Mask", [stretch((6, 6))], [
            node("fill", [stretch(), image("progress_fill_green", type="Filled", fillMethod="Horizontal",
                                           fillOrigin=0, fillAmount=0)]),
        ]),
        label("Text", "", 22, box=(260, 34)),
    ], pos=(left + 136, -44))

    bg = node("BG", [stretch(), image("round_white", color=ROW, sliced=True)], [
        node("shade", [rect((0, 6), (0, 0), (1, 0), (0.5, 1)), image("round_white", color="#E6D8BC", sliced=True)]),
        node("iconBG", [rect((112, 112)), image("round_white", color="#FFE9C2", sliced=True)], pos=(left + 62, 10)),
        icon("icon", "research_price", (96, 96), pos=(left + 62, 14), atlas="UI"),
        node("txtLvBG", [rect((100, 30)), image("round_white", color="#27324AD8", sliced=True)], pos=(left + 62, -46)),
        label("txtLv", "LV {0}", 22, pos=(left + 62, -46), box=(110, 30)),
        label("txtName", "Research", 28, pos=(left + 136, 50), box=(290, 40), color=INK, align="MiddleLeft",
              pivot=(0, 0.5)),
        label("txtDesc", "", 19, pos=(left + 136, 10), box=(290, 44), color=INK_SOFT, align="MiddleLeft",
              pivot=(0, 0.5)),
        bar,
        buttons,
        over,
    ])
    # The lock of research that belongs to another city: over the whole row, taking its taps.
    lock = node("unactive", [stretch(), image("round_white", color="#8E9DB8E8", sliced=True, ray=True)], [
        icon("imgLock", "icon_lock", (56, 64), pos=(-60, 0)),
        label("txtLocked", "Locked", 30, pos=(66, 0), box=(188, 50), lang=True),  # clear of the lock
    ], active=False)
    return node("upgrade", [rect((0, RESEARCH_ROW_H), (0, 1), (1, 1), (0.5, 1))], [bg, lock], active=False)


def research_tab(name, price_sprite, with_video, top, bottom):
    """A tab's content: a frame ("panel") around the scrolling list ("upgrades")."""
    height = top - bottom
    viewport = node("upgrades", [stretch((16, 16)), image(color="#00000000", ray=True), {"class": "RectMask"}],
                    [research_row(price_sprite, with_video)])
    frame = node("panel", [stretch(), image("round_white", color=RESEARCH_FRAME, sliced=True)], [viewport])
    return node(name, [rect((RESEARCH_W - 40, height))], [frame], pos=(0, (top + bottom) / 2))


def research_tab_button(name, key, x, y):
    return button(name, "tab_off", (310, 76), (x, y), [
        label("Text", key, 32, box=(280, 50), color=INK, lang=True),
    ], sliced=True)


def upgrade_window():
    """Research: gold research of the city and of every city (Common) and diamond research
    (Epic), one tab each, with the free research videos left today."""
    half = RESEARCH_H / 2
    tabs_y = half - 104 - 52
    free_y = tabs_y - 62
    list_top = free_y - 28
    list_bottom = -half + 20
    close = button("btnClose (1)", "icon_close", (80, 80), (-20, -12), sliced=False, amin=(1, 1))
    bg = panel((RESEARCH_W, RESEARCH_H), "Research", [
        research_tab_button("btnCommon", "Common", -162, tabs_y),
        research_tab_button("btnEpic", "Epic", 162, tabs_y),
        label("TextFree", "number of ads {0}", 26, pos=(0, free_y), box=(600, 40), color=INK_SOFT),
        research_tab("Common", "coin_02", True, list_top, list_bottom),
        research_tab("Epic", "diamond_11", False, list_top, list_bottom),
        close,
    ], color=RESEARCH_CREAM)
    # Below the top bar, so gold and diamonds stay in sight while buying.
    bg["position"] = [0, -60, 0]
    return window("UpgradeWindow", "UpgradeWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=True,
                  children=[bg])


# --- the spin wheel and the rating prompt --------------------------------------------------------
SPIN_WHEEL = 520
SPIN_SEGMENTS = 8


def spin_turned(comps):
    """Marks the rect of the first component as drawn turned by its rotation (the wheel and its
    segments turn on screen)."""
    comps[0]["drawTurned"] = True
    return comps


def spin_segment(i):
    """One segment: a full-wheel-sized holder turned to its place, with the prize's icon and
    amount laid on the segment's upper half; the code sets the rotation again on every opening."""
    amount = node("Text", [rect((150, 44))] + text("0", 30, WHITE, "MiddleCenter"), pos=(0, 184))
    prize = node("Image", [rect((72, 72)), image("money5", atlas="UI", preserveAspect=True)], pos=(0, 124))
    return node("Item_%d" % (i + 1), spin_turned([rect((SPIN_WHEEL, SPIN_WHEEL))]), [prize, amount],
                rot=(0, 0, -360.0 / SPIN_SEGMENTS * i))


def spin_window():
    """The wheel of fortune: the wheel turns under a pointer that stays at the top, the counter of
    videos left today, and the video button that spins."""
    wheel_y = 110
    wheel = node("spinBg", spin_turned([rect((SPIN_WHEEL, SPIN_WHEEL)), image("spin_wheel")]),
                 [spin_segment(i) for i in range(SPIN_SEGMENTS)], pos=(0, wheel_y))
    hub = icon("imgHub", "spin_center", (118, 118), pos=(0, wheel_y))
    pointer = icon("imgPointer", "spin_needle", (70, 92), pos=(0, wheel_y + SPIN_WHEEL / 2 + 8))
    spin = button("btnHire", "btn_green", (340, 110), (0, -380), [
        icon("imgAd", "icon_ad", (60, 60), pos=(-105, 0)),
        label("txtLabel", "Spin", 40, pos=(30, 0), box=(200, 56), lang=True),
    ])
    counter = node("txtRewardCount", [rect((520, 46))] + text("number of ads {0}", 30, INK), pos=(0, -270))
    bg = panel((660, 1020), "Lucky Spin", [wheel, hub, pointer, counter, spin, close_button((-20, -12))])
    # No close on a tap beside it: the wheel must stop before the window may close.
    return window("SpinWindow", "SpinWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=False,
                  children=[bg])


def rate_window():
    """One question with five stars above it, yes and no."""
    stars = node("Stars", [rect((420, 80))], [
        icon("star_%d" % (i + 1), "star", (72, 72), pos=(-168 + 84 * i, 0), atlas="UI") for i in range(5)
    ], pos=(0, 110))
    question = label("txtQuestion", "Do you like this game? Please rate us!", 34, pos=(0, -5), box=(520, 110),
                     color=INK, lang=True)
    yes = button("btnYes", "btn_green", (230, 100), (130, -170), [label("Text", "Yes", 38, box=(200, 56), lang=True)])
    no = button("btnNo", "btn_grey", (230, 100), (-130, -170), [label("Text", "No", 38, box=(200, 56), lang=True)])
    bg = panel((620, 560), "Rate Us", [stars, question, yes, no])
    return window("RateWindow", "RateWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=False,
                  children=[bg])


# Saving stopped working: why, and OK. A group of its own, so a change of game state leaves it up.
SAVE_NOTICE_GROUP = 10


def save_notice_window():
    reason = label("txtReason", "", 30, pos=(0, 40), box=(520, 150), color=INK)
    ok = button("btnOK", "btn_green", (260, 100), (0, -130), [label("Text", "OK", 38, box=(220, 56), lang=True)])
    bg = panel((620, 460), "Progress cannot be saved", [reason, ok])
    # Translations run longer than the English; the system's own words for a failure may too.
    for text_node in (bg["children"][1], reason):
        text_node["components"][1]["bestFit"] = True
    return window("SaveNoticeWindow", "SaveNoticeWindow", layer="Modal", anim="Scale", mask=True,
                  close_on_empty=False, children=[bg], group=SAVE_NOTICE_GROUP)


# --- the mini-game ---------------------------------------------------------------------------
CARD_WOBBLE = "Anim/CardWobble"
TORNADO_GUIDE = "Anim/TornadoGuide"
CARD_W = 206
CARD_H = 330


def mini_game_card(name, x):
    """A card of the selection: the game's picture and name, and either its play button or,
    for the next game to unlock, the floor it opens at and a video button that opens it early.
    The card's own image is its background; its animator wobbles next-level and late cards."""
    card_rect = rect((CARD_W, CARD_H))
    card_rect["drawTurned"] = True
    fade = {"class": "CanvasGroup", "alpha": 1, "interactable": True, "blocksRaycasts": True}
    return node(name, [card_rect, image("card3", "UI", sliced=True), animator(CARD_WOBBLE, enabled=False), fade], [
        node("BG", [rect((CARD_W - 24, 58)), image("round_white", color="#14224AB0", sliced=True)], [
            label("title", "Tornado Rush", 24, box=(CARD_W - 36, 52), lang=True),
        ], pos=(0, CARD_H / 2 - 46)),
        icon("icon", "minigame_1", (132, 132), pos=(0, 34), atlas="UI"),
        label("tip", "", 22, pos=(0, -64), box=(CARD_W - 20, 34), color=GOLD_TXT, active=False),
        button("btnSelect", "btn_green", (CARD_W - 40, 70), (0, -CARD_H / 2 + 50), [
            label("txtLabel", "Play", 30, box=(CARD_W - 60, 50), lang=True),
        ]),
        button("btnAD", "btn_orange", (CARD_W - 40, 70), (0, -CARD_H / 2 + 50), [
            icon("imgAd", "icon_ad", (44, 44), pos=(-50, 0)),
            label("txtLabel", "Play", 30, pos=(22, 0), box=(100, 50), lang=True),
        ], active=False),
    ], pos=(x, 0))


def tornado_game_window():
    """The mini-game selection: three cards side by side, the next game to unlock in the middle."""
    missions = node("missions", [rect((3 * CARD_W + 2 * 14, CARD_H))], [
        mini_game_card("item%d" % (i + 1), (i - 1) * (CARD_W + 14)) for i in range(3)], pos=(0, -50))
    bg = panel((690, 560), "Mini Games", [missions, close_button((-20, -12))])
    return window("TornadoGameWindow", "TornadoGameWindow", layer="Modal", anim="Scale", mask=True,
                  close_on_empty=True, children=[bg])


def progress_bar(fill_text_name, width, height, text_size):
    """A bar whose fill grows from the left, with its percentage over it: BG/mask/{progress1, text}."""
    return node("BG", [rect((width, height)), image("progress_bg", sliced=True)], [
        node("mask", [rect((-8, -8), (0, 0), (1, 1)), {"class": "RectMask"}], [
            node("progress1", [stretch(), image("progress_fill_green", type="Filled", fillMethod="Horizontal",
                                                fillOrigin=0, fillAmount=0)]),
            label(fill_text_name, "0%", text_size, box=(width - 20, height)),
        ]),
    ])


def tornado_window():
    """Over the running mini-game: the whole screen is the stick's touch area; the countdown, the
    time limit and the progress bar sit at the top, the exit button in the corner, and a drag hint
    waits in the lower middle until the first touch."""
    touch = node("etCtrl", [stretch(), image(color="#00000000", ray=True), {"class": "EventTrigger"}])
    joystick = node("Joystick", [rect((200, 200)), {"class": "JoystickProxy", "limitDir": 1}], [
        node("BG", [rect((200, 200)), image("mask_circle", color="#FFFFFF50")]),
        node("center", [rect((96, 96)), image("mask_circle", color="#FFFFFFD8")]),
    ], pos=(0, -420), active=False)
    countdown = node("timeBG", [rect((230, 84), (0.5, 1)), image("round_white", color="#14224AD8", sliced=True)], [
        icon("imgClock", "icon_clock", (52, 52), pos=(-78, 0)),
        label("Text", "01:00", 48, pos=(26, 0), box=(160, 70), color="#59FF51"),
    ], pos=(0, -84))
    limit = node("TimeGroup", [rect((170, 56), (0, 1))], [
        node("BG", [stretch(), image("round_white", color="#14224AB0", sliced=True)], [
            icon("imgClock", "icon_clock", (36, 36), pos=(-54, 0)),
            label("Text", "01:00", 30, pos=(16, 0), box=(110, 44)),
        ]),
    ], pos=(104, -84))
    progress = node("ProgressGroup", [rect((520, 46), (0.5, 1))], [progress_bar("Text (1)", 520, 46, 28)],
                    pos=(0, -166))
    exit_btn = button("btnExit", "btn_red", (150, 70), (-95, -84), [
        label("txtLabel", "Exit", 30, box=(130, 50), lang=True),
    ], amin=(1, 1))
    guide = node("guide", [rect((460, 190))], [
        icon("imgFinger", "finger", (84, 100), pos=(-90, 30)),
        node("imgTextBG", [rect((460, 52)), image("round_white", color="#14224AC8", sliced=True)], pos=(0, -62)),
        label("txtDrag", "Drag to move the tornado", 28, pos=(0, -62), box=(440, 44), lang=True),
    ], pos=(0, -330), active=False)
    w = window("TornadoWindow", "TornadoWindow", children=[touch, joystick, countdown, limit, progress, exit_btn,
                                                            guide])
    w["children"][0]["components"].append(animator(TORNADO_GUIDE))
    return w


def over_window():
    """The mini-game's result: the balance at the top, how much of the arena fell, and the reward
    on two buttons, collected plainly or four times over for a video."""
    income = node("IncomeBg", [rect((330, 84)), image("round_white", color="#14224AD0", sliced=True)], [
        icon("imgMoney", "money5", (64, 64), pos=(-118, 0), atlas="UI"),
        label("txtMoney", "0", 40, pos=(34, 0), box=(230, 56), align="MiddleLeft"),
    ], pos=(0, 210))
    progress = node("ProgressGroup", [rect((500, 56))], [progress_bar("Text", 500, 56, 32)], pos=(0, 90))
    reward = icon("imgReward", "coin_35", (150, 150), pos=(0, -30), atlas="UI")

    def amount(y):
        return node("txtNext (1)", [rect((190, 44))] + text("0", 34, WHITE, "MiddleCenter"), pos=(14, y), children=[
            icon("imgCoin", "money5", (36, 36), pos=(-100, 0), atlas="UI")])

    get = button("btnGet (1)", "btn_blue", (250, 120), (-140, -190), [
        label("txtLabel", "Collect", 28, pos=(0, 28), box=(220, 40), lang=True),
        amount(-18),
    ])
    ad_get = button("btnADGet", "btn_green", (250, 120), (140, -190), [
        icon("imgAd", "icon_ad", (44, 44), pos=(-84, 28)),
        label("txtLabel", "x4", 30, pos=(10, 28), box=(120, 40), lang=True),
        amount(-18),
    ])
    bg = node("Bg", [rect((620, 700)), image("round_white", color="#FFF6E5", sliced=True, ray=True)], [
        node("header", [rect((0, 104), (0, 1), (1, 1), (0.5, 1)), image("round_white", color="#2C5BC0", sliced=True)]),
        label("txtTitle", "Well Done!", 42, pos=(0, -52), box=(460, 60), amin=(0.5, 1), lang=True),
        income, progress, reward, get, ad_get,
    ])
    # No close beside it: the reward is taken with one of its buttons, which leave the game.
    return window("OverWindow", "OverWindow", layer="Modal", anim="Scale", mask=True, close_on_empty=False,
                  children=[bg])


def main():
    write("MainWindow", main_window())
    write("FlyRewardWindow", fly_reward_window())
    write("TopDataWindow", top_data_window())
    write("ResetFloorWindow", reset_floor_window())
    write("NewSceneWindow", new_scene_window())
    write("SettingWindow", setting_window())
    write("AdOverlayWindow", ad_overlay_window())
    write("OfflineWindow", offline_window())
    write("TipGiftWindow", tip_gift_window())
    write("GoldItemWindow", gold_item_window())
    write("IAPWaitWindow", iap_wait_window())
    write("NotAdsWindow", not_ads_window())
    write("StoreSheetWindow", store_sheet_window())
    write("ShopWindow", shop_window())
    write("TornadoGameWindow", tornado_game_window())
    write("TornadoWindow", tornado_window())
    write("OverWindow", over_window())
    write("SpinWindow", spin_window())
    write("RateWindow", rate_window())
    write("UpgradeWindow", upgrade_window())
    write("BossComingWindow", boss_coming_window())
    write("SaveNoticeWindow", save_notice_window())


if __name__ == "__main__":
    main()
