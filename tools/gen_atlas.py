#!/usr/bin/env python3
"""Draws the game's sprite atlases: assets/Atlas/<name>.png + <name>.json.

Run from anywhere with a Python 3 that has Pillow:  python3 tools/gen_atlas.py
The output is byte-for-byte the same on every run (no randomness, no PNG time stamps), so the
committed files only change when the drawings do.

Every sprite is drawn at twice its size and scaled down (LANCZOS) for smooth edges. Rects in the
JSON count from the texture's bottom-left corner, y up, which is what engine::ui::SpriteAtlas reads.

Sprites and who asks for them
=============================
Atlas "UI" -- every sprite the game code sets by name (SetSprite(image, name, "UI")):
  1000_1 .. 1000_10, 1001_1 .. 1001_10, 1002_1 .. 1002_10
                         floor icons, FloorInfo::GetIcon() = "{theme}_{index}", theme world
                         1000-1002, index 1-10 (upgrade panel rows)
  World_1 .. World_3     next-world picture of the new world window (theme number 1-3: the
                         downtown, suburb and harbour cities that tools/gen_city.py builds)
  ranking1 .. ranking10  prestige badge of a floor row ("ranking" + prestige count) and of the
                         prestige window ("ranking" + next count); a floor allows at most 10;
                         badge n shows n + 1, the stage the floor stands in after n prestiges
  money5                 the gold coin: fly coins of the top bar and mini-game result, spin wheel
                         coin segment, speed-boost reward's second icon
  coin_02                fly coin of any other currency type
  coin_35                "Free Cash" fly reward
  diamond_11             the diamond: fly diamonds, spin wheel diamond segment
  diamond_13 .. diamond_18  diamond packs of the in-app store, smallest to largest
  ads06                  ad-removal offers of the in-app store
  chest_16               random gift, a chest tied with a bow (button 64 x 41 and window icon)
  chest_20               treasure ("attack the bank") window icon
  Upgrade_Treasure       treasure gift button, a bank with its gold (80 x 80)
  energy                 speed-boost and income-x2 fly rewards
  Bonus_5B               auto-collect fly reward
  WhirlwindADIcon        the advert fight-tornado buff reward
  btn_icon_cyclone       strengthen-panel switch; also a research icon (tinted blue, so drawn white)
  Icon_WhiteIcon_Arrow_Up  floor-list switch (white, tintable)
  card, card3            mini-game cards: next-level card and regular card (nine-sliced)
  star                   star of the mini-game screens and the floor rows
  Icons named by data tables, which the tables must use (names chosen here):
  research_conveyor, research_price, research_efficiency, research_revenue,
  research_autocollect, research_boost, research_cost, research_gold, research_freecash
                         research rows, one per profit type
  timewarp_1 .. timewarp_3   time-warp offers of the shop (1 h, 4 h, 24 h)
  minigame_1 .. minigame_6   mini-game card icons (tornadogame.txt Icon)
  video_1 .. video_3         rewarded-video offers
  boost_speed, boost_income_x2, boost_auto_collect, boost_tornado   boost timers of the left panel
  gift_box               gift button fallback

Atlas "Common" -- window chrome shared by every window layout:
  common_tip_bg          message tip background (ui/Win_ZarvoMsgTipWindow, nine-sliced, white so
                         the layout's tint shows)
  white, round_white     plain tintable fill and rounded tintable fill (nine-sliced)
  panel_bg, panel_inner, panel_header, panel_dark   window panels (nine-sliced)
  btn_green, btn_grey, btn_blue, btn_orange, btn_red, btn_yellow, btn_purple   buttons (nine-sliced)
  btn_round_green, btn_round_blue, btn_round_orange, btn_round_grey   round icon buttons
  tab_on, tab_off        tab buttons (nine-sliced)
  progress_bg, progress_fill_green, progress_fill_yellow, progress_fill_blue, progress_fill_white,
  hp_bg, hp_fill         bars (nine-sliced)
  toggle_on, toggle_off  settings switches
  icon_close, icon_back, arrow_left, arrow_right, arrow_up, icon_lock, icon_check, icon_plus,
  icon_info, icon_clock, icon_settings, icon_shop, icon_research, icon_spin, icon_ad, icon_gift,
  icon_sound_on, icon_sound_off, icon_music_on, icon_music_off, icon_vibrate_on,
  icon_vibrate_off, icon_fight, icon_meteorite, icon_coin, icon_diamond, icon_tornado
  star_full, star_empty  star slots
  finger, tap_ring       tutorial hand and tap marker
  glow, rays, shadow     effects behind rewards, and a soft drop shadow
  badge_red              "something new" dot
  spin_wheel, spin_pointer, spin_center, spin_frame   the spin wheel
  spin_needle            the spin window's pointer over the wheel's top
  mask_circle            round mask
  cloud                  loading-screen cloud, white so the layout's tint and alpha show
  logo_tornado           the title of the loading screen: lettering over a swirling funnel
  loading_fill, loading_sheen   the loading screen's bar: its fill (drawn at the bar's size, as a
                         Filled image cuts rather than slices) and the light sweeping over it
  loading_skyline        the loading screen's city along the bottom edge
"""

import json
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SCALE = 2          # drawn at this multiple, then scaled down
PADDING = 2        # pixels between packed sprites
MAX_SIZE = 2048
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "Atlas")
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# ---------------------------------------------------------------- palette

WHITE = (255, 255, 255, 255)
GOLD = (255, 200, 40, 255)
GOLD_DARK = (214, 136, 16, 255)
CYAN = (70, 220, 255, 255)
CYAN_DARK = (20, 130, 210, 255)
GREEN = (92, 204, 64, 255)
BLUE = (58, 150, 240, 255)
ORANGE = (255, 150, 40, 255)
RED = (238, 72, 64, 255)
GREY = (168, 174, 184, 255)
YELLOW = (255, 214, 60, 255)
PURPLE = (160, 100, 230, 255)
BROWN = (170, 100, 50, 255)
CREAM = (255, 246, 226, 255)
NAVY = (40, 60, 100, 255)


def shade(color, k):
    """The colour scaled toward black (k < 1) or white (k > 1)."""
    r, g, b, a = color
    if k <= 1:
        return (int(r * k), int(g * k), int(b * k), a)
    t = k - 1
    return (int(r + (255 - r) * t), int(g + (255 - g) * t), int(b + (255 - b) * t), a)


# ---------------------------------------------------------------- drawing helpers


class Canvas:
    """A sprite being drawn at SCALE times its size; coordinates are in final pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))

    def s(self, v):
        return v * SCALE

    def sw(self, v):
        """A line width in drawn pixels."""
        return max(1, int(round(v * SCALE)))

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1), self.s(y1)]

    def mask(self, fn):
        m = Image.new("L", self.img.size, 0)
        fn(ImageDraw.Draw(m), self)
        return m

    def fill(self, m, color):
        layer = Image.new("RGBA", self.img.size, color[:3] + (0,))
        alpha = m if color[3] == 255 else m.point(lambda v: v * color[3] // 255)
        layer.putalpha(alpha)
        self.img.alpha_composite(layer)

    def shifted(self, m, dx, dy):
        out = Image.new("L", m.size, 0)
        out.paste(m, (int(round(self.s(dx))), int(round(self.s(dy)))))
        return out

    def grown(self, m, px):
        grow = int(round(self.s(px)))
        return m.filter(ImageFilter.MaxFilter(grow * 2 + 1)) if grow > 0 else m

    def blob(self, m, color, outline=2, drop=3, rim=True, inner=True, outline_color=None):
        """A flat shape with a soft darker outline, a bottom shade and a light top rim."""
        dark = outline_color or shade(color, 0.62)
        if outline or drop:
            o = self.grown(m, outline)
            if drop:
                o = ImageChops.lighter(o, self.shifted(o, 0, drop))
            self.fill(o, dark)
        self.fill(m, color)
        if inner:
            bottom = ImageChops.subtract(m, self.shifted(m, 0, -max(2, drop)))
            self.fill(bottom, shade(color, 0.82))
        if rim:
            top = ImageChops.subtract(m, self.shifted(m, 0, 2))
            top = ImageChops.multiply(top, self.shifted(m, 0, 2 + 2))  # keep it off the bottom edge
            self.fill(top, shade(color, 1.45))

    def shape(self, fn, color, **kw):
        self.blob(self.mask(fn), color, **kw)

    def flat(self, fn, color):
        self.fill(self.mask(fn), color)

    def text(self, x, y, txt, size, color, outline=0, outline_color=(0, 0, 0, 255)):
        """Centred text at (x, y)."""
        font = ImageFont.truetype(FONT_BOLD, int(self.s(size)))
        d = ImageDraw.Draw(self.img)
        d.text((self.s(x), self.s(y)), txt, font=font, fill=color, anchor="mm",
               stroke_width=int(self.s(outline)), stroke_fill=outline_color)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def rrect(x0, y0, x1, y1, r):
    return lambda d, c: d.rounded_rectangle(c.box(x0, y0, x1, y1), radius=c.s(r), fill=255)


def ellipse(x0, y0, x1, y1):
    return lambda d, c: d.ellipse(c.box(x0, y0, x1, y1), fill=255)


def poly(points):
    return lambda d, c: d.polygon([(c.s(x), c.s(y)) for x, y in points], fill=255)


def union(*fns):
    def draw(d, c):
        for f in fns:
            f(d, c)
    return draw


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- shared motifs


def draw_coin(c, cx, cy, r, color=GOLD):
    """A coin: a disc with a simple inner ring and a sparkle, no currency sign."""
    c.shape(ellipse(cx - r, cy - r, cx + r, cy + r), color, outline=max(1, r // 12), drop=max(1, r // 8))
    ri = r * 0.62
    ring = c.mask(lambda d, k: d.ellipse(k.box(cx - ri, cy - ri, cx + ri, cy + ri), outline=255,
                                        width=k.sw(max(2, r * 0.12))))
    c.fill(ring, shade(color, 0.78))
    c.flat(ellipse(cx - r * 0.5, cy - r * 0.62, cx - r * 0.18, cy - r * 0.3), (255, 255, 255, 170))


def draw_diamond(c, cx, cy, r, color=CYAN):
    top = cy - r * 0.62
    mid = cy - r * 0.18
    bot = cy + r * 0.8
    outer = [(cx - r * 0.5, top), (cx + r * 0.5, top), (cx + r, mid), (cx, bot), (cx - r, mid)]
    c.shape(poly(outer), color, outline=max(1, r / 14), drop=max(1, r / 10), rim=False, inner=False)
    c.flat(poly([(cx - r * 0.5, top), (cx + r * 0.5, top), (cx + r * 0.28, mid), (cx - r * 0.28, mid)]),
           shade(color, 1.5))
    c.flat(poly([(cx + r * 0.28, mid), (cx + r, mid), (cx, bot)]), shade(color, 0.78))
    c.flat(poly([(cx - r * 0.28, mid), (cx + r * 0.28, mid), (cx, bot)]), shade(color, 0.92))
    c.flat(poly([(cx - r * 0.42, top + r * 0.08), (cx - r * 0.22, top + r * 0.08), (cx - r * 0.55, mid - r * 0.04)]),
           (255, 255, 255, 200))


def draw_tornado(c, cx, top, bottom, width, color=WHITE, outline=True):
    """A swaying funnel, wide at the top, with swirl bands around it."""
    steps = 24
    height = bottom - top

    def half(t):
        return width / 2 * (0.16 + 0.84 * (1 - t) ** 1.6)

    def sway(t):
        return math.sin(t * math.pi * 1.5) * width * 0.15

    left = [(cx + sway(i / steps) - half(i / steps), top + height * i / steps) for i in range(steps + 1)]
    right = [(cx + sway(i / steps) + half(i / steps), top + height * i / steps) for i in range(steps + 1)]
    tip = bottom + width * 0.02
    m = c.mask(union(poly(left + [(cx + sway(1), tip)] + right[::-1]),
                     ellipse(cx - width / 2, top - height * 0.07, cx + width / 2, top + height * 0.07)))
    edge = shade(color, 0.55) if color != WHITE else (120, 150, 190, 255)
    if outline:
        c.blob(m, color, outline=2, drop=2, outline_color=edge, rim=False)
    else:
        c.fill(m, color)
    band_color = shade(color, 0.76) if color != WHITE else (168, 192, 225, 255)
    for t in (0.14, 0.3, 0.46, 0.62, 0.78):
        y = top + height * t
        hw = half(t)
        x = cx + sway(t)

        def band(d, k, x=x, y=y, hw=hw):
            d.arc(k.box(x - hw * 1.1, y - hw * 0.34, x + hw * 0.9, y + hw * 0.34), 10, 150, fill=255, width=k.sw(max(2, width * 0.06)))
        c.fill(ImageChops.multiply(c.mask(band), m), band_color)
    mouth = c.mask(ellipse(cx - width * 0.38, top - height * 0.035, cx + width * 0.38, top + height * 0.035))
    c.fill(mouth, shade(color, 0.9) if color != WHITE else (225, 235, 248, 255))


def draw_bolt(c, cx, cy, s, color=YELLOW):
    pts = [(0.15, -1), (-0.55, 0.12), (-0.05, 0.12), (-0.2, 1), (0.55, -0.2), (0.05, -0.2), (0.3, -1)]
    c.shape(poly([(cx + x * s, cy + y * s) for x, y in pts]), color, outline=2, drop=2, inner=False)


def draw_play_badge(c, cx, cy, r):
    c.shape(ellipse(cx - r, cy - r, cx + r, cy + r), (255, 90, 90, 255), outline=1, drop=1)
    c.flat(poly([(cx - r * 0.3, cy - r * 0.45), (cx - r * 0.3, cy + r * 0.45), (cx + r * 0.5, cy)]), WHITE)


def draw_clock(c, cx, cy, r, color=BLUE, hours=0):
    c.shape(ellipse(cx - r, cy - r, cx + r, cy + r), color, outline=2, drop=2)
    ri = r * 0.78
    c.shape(ellipse(cx - ri, cy - ri, cx + ri, cy + ri), CREAM, outline=0, drop=0, rim=False)
    for i in range(12):
        a = math.radians(i * 30)
        x, y = cx + math.cos(a) * ri * 0.8, cy + math.sin(a) * ri * 0.8
        c.flat(ellipse(x - 1.2, y - 1.2, x + 1.2, y + 1.2), shade(color, 0.7))
    ha = math.radians(-90 + hours * 30)
    hand = c.mask(lambda d, k: d.line([k.s(cx), k.s(cy), k.s(cx + math.cos(ha) * ri * 0.5),
                                       k.s(cy + math.sin(ha) * ri * 0.5)], fill=255, width=k.sw(r * 0.14)))
    c.fill(hand, NAVY)
    hand2 = c.mask(lambda d, k: d.line([k.s(cx), k.s(cy), k.s(cx), k.s(cy - ri * 0.7)], fill=255,
                                       width=k.sw(r * 0.09)))
    c.fill(hand2, NAVY)
    c.flat(ellipse(cx - r * 0.1, cy - r * 0.1, cx + r * 0.1, cy + r * 0.1), RED)


def draw_chest(c, x0, y0, x1, y1, wood=BROWN, trim=GOLD, open_=False):
    w, h = x1 - x0, y1 - y0
    lid_b = y0 + h * 0.42
    if open_:
        c.shape(rrect(x0 + w * 0.04, y0 - h * 0.05, x1 - w * 0.04, lid_b - h * 0.05, w * 0.1), shade(wood, 0.8))
        for i, (fx, fy) in enumerate([(0.3, 0.38), (0.5, 0.32), (0.7, 0.38), (0.4, 0.3), (0.6, 0.3)]):
            draw_coin(c, x0 + w * fx, y0 + h * fy, w * 0.12)
        draw_diamond(c, x0 + w * 0.5, y0 + h * 0.28, w * 0.1)
    c.shape(rrect(x0, lid_b - h * 0.02, x1, y1, w * 0.08), wood)
    if not open_:
        c.shape(rrect(x0, y0, x1, lid_b + h * 0.04, w * 0.14), shade(wood, 1.12))
    for fx in (0.16, 0.84):
        c.shape(rrect(x0 + w * (fx - 0.06), (lid_b if open_ else y0) + 1, x0 + w * (fx + 0.06), y1 - 1, w * 0.02),
                trim, outline=1, drop=0)
    c.shape(rrect(x0 + w * 0.4, lid_b - h * 0.1, x1 - w * 0.4, lid_b + h * 0.2, w * 0.04), trim, outline=1, drop=0)
    c.flat(ellipse(x0 + w * 0.47, lid_b + h * 0.02, x0 + w * 0.53, lid_b + h * 0.1), shade(wood, 0.5))


def draw_cash(c, x0, y0, x1, y1):
    w, h = x1 - x0, y1 - y0
    for i in range(3):
        dy = (2 - i) * h * 0.12
        c.shape(rrect(x0, y0 + h * 0.2 + dy - h * 0.12, x1, y0 + h * 0.72 + dy - h * 0.12, h * 0.08),
                (110, 200, 90, 255), outline=1, drop=1)
    yb0, yb1 = y0 + h * 0.08, y0 + h * 0.6
    c.flat(ellipse(x0 + w * 0.38, yb0 + h * 0.08, x1 - w * 0.38, yb1 - h * 0.08), (70, 150, 60, 255))
    c.shape(rrect(x0 + w * 0.44, y0 - h * 0.02, x1 - w * 0.44, yb1 + h * 0.12, 2), (250, 230, 120, 255),
            outline=1, drop=0, rim=False, inner=False)


def draw_gift_chest(c, x0, y0, x1, y1, ribbon=RED):
    """A closed chest tied with a ribbon and a bow: the random gift."""
    w, h = x1 - x0, y1 - y0
    top = y0 + h * 0.22
    draw_chest(c, x0, top, x1, y1)
    c.shape(rrect(x0 + w * 0.45, top + 1, x1 - w * 0.45, y1 - 1, 1), ribbon, outline=1, drop=0, inner=False)
    cx, by = x0 + w * 0.5, top + h * 0.06
    for sx in (-1, 1):
        c.shape(poly([(cx, by), (cx + sx * w * 0.2, by - h * 0.2), (cx + sx * w * 0.22, by + h * 0.08)]), ribbon,
                outline=1, drop=0, inner=False)
    c.shape(ellipse(cx - w * 0.05, by - h * 0.07, cx + w * 0.05, by + h * 0.07), shade(ribbon, 1.15), outline=1,
            drop=0, inner=False)


def draw_bank(c, x0, y0, x1, y1):
    """A bank with columns under a pediment, a pile of its gold in front: the treasure."""
    w, h = x1 - x0, y1 - y0
    stone = (232, 234, 242, 255)
    roof_b = y0 + h * 0.3
    c.shape(poly([(x0 + w * 0.5, y0), (x1, roof_b), (x0, roof_b)]), stone)
    c.text(x0 + w * 0.5, y0 + h * 0.19, "$", h * 0.16, GOLD_DARK)
    c.shape(rrect(x0 + w * 0.04, roof_b, x1 - w * 0.04, roof_b + h * 0.07, 1), shade(stone, 0.92), drop=0)
    for i in range(4):
        cx = x0 + w * (0.17 + i * 0.22)
        c.shape(rrect(cx - w * 0.055, roof_b + h * 0.07, cx + w * 0.055, y0 + h * 0.82, 1), stone, outline=1, drop=0)
    c.shape(rrect(x0, y0 + h * 0.82, x1, y1, 2), shade(stone, 0.9), drop=1)
    for fx, fy, fr in ((0.62, 0.78, 0.14), (0.84, 0.8, 0.13), (0.73, 0.64, 0.13)):
        draw_coin(c, x0 + w * fx, y0 + h * fy, w * fr)


def draw_arrow_up(c, cx, cy, s, color, outline_color=None):
    pts = [(0, -1), (0.85, -0.05), (0.38, -0.05), (0.38, 0.9), (-0.38, 0.9), (-0.38, -0.05), (-0.85, -0.05)]
    c.shape(poly([(cx + x * s, cy + y * s) for x, y in pts]), color, outline=2, drop=2, outline_color=outline_color)


def draw_lock(c, cx, cy, s, color=GOLD):
    shackle = c.mask(lambda d, k: d.arc(k.box(cx - s * 0.42, cy - s * 0.95, cx + s * 0.42, cy - s * 0.1), 180, 360,
                                        fill=255, width=k.sw(s * 0.18)))
    legs = c.mask(union(rrect(cx - s * 0.42, cy - s * 0.55, cx - s * 0.25, cy, 1),
                        rrect(cx + s * 0.25, cy - s * 0.55, cx + s * 0.42, cy, 1)))
    c.blob(ImageChops.lighter(shackle, legs), GREY, outline=1, drop=1)
    c.shape(rrect(cx - s * 0.65, cy - s * 0.2, cx + s * 0.65, cy + s * 0.8, s * 0.18), color)
    c.flat(ellipse(cx - s * 0.13, cy + s * 0.1, cx + s * 0.13, cy + s * 0.36), shade(color, 0.5))
    c.flat(rrect(cx - s * 0.06, cy + s * 0.25, cx + s * 0.06, cy + s * 0.56, 1), shade(color, 0.5))


def draw_button(c, color, r):
    c.shape(rrect(3, 3, c.w - 3, c.h - 7, r), color, outline=2, drop=4)
    gloss = c.mask(rrect(9, 7, c.w - 9, c.h * 0.42, r * 0.6))
    c.fill(gloss, (255, 255, 255, 60))


# ---------------------------------------------------------------- the UI atlas

THEMES = {
    # theme world: (wall colours by floor, roof, window, ground)
    1000: ([(120, 190, 250, 255), (250, 200, 110, 255), (150, 220, 160, 255), (240, 150, 150, 255), (190, 170, 240, 255)],
           (230, 80, 70, 255), (180, 235, 255, 255), (110, 200, 90, 255)),
    1001: ([(246, 206, 140, 255), (236, 168, 110, 255), (250, 226, 170, 255), (210, 150, 110, 255), (240, 190, 120, 255)],
           (190, 90, 50, 255), (255, 240, 190, 255), (230, 190, 110, 255)),
    1002: ([(220, 230, 250, 255), (170, 200, 240, 255), (200, 190, 240, 255), (150, 210, 230, 255), (235, 220, 245, 255)],
           (90, 120, 200, 255), (255, 250, 200, 255), (240, 248, 255, 255)),
}


def windows(c, x0, y0, x1, y1, cols, rows, color):
    cw, ch = (x1 - x0) / cols, (y1 - y0) / rows
    fns = [rrect(x0 + i * cw + cw * 0.18, y0 + j * ch + ch * 0.18, x0 + (i + 1) * cw - cw * 0.18,
                 y0 + (j + 1) * ch - ch * 0.18, 1.5) for i in range(cols) for j in range(rows)]
    c.shape(union(*fns), color, outline=0, drop=0, rim=False, inner=False)


def draw_floor_icon(c, theme, index):
    """The icon of floor `index` of `theme`: one picture per floor name of floor.txt, drawn in the
    theme's colours (1000 the town's shops, 1001 the harbour, 1002 the fun park)."""
    walls, roof, win, ground = THEMES[theme]
    wall = walls[(index - 1) % len(walls)]
    W, H = c.w, c.h
    base = H - 10
    c.flat(ellipse(8, base - 6, W - 8, base + 6), (0, 0, 0, 50))
    FLOOR_ICONS[theme][index - 1](c, W, base, wall, roof, win)
    # the theme's mark on the ground
    c.shape(rrect(10, base - 4, W - 10, base + 2, 3), ground, outline=1, drop=1, rim=False)


def _awning(c, x0, x1, y, colour, n=5, depth=14):
    for i in range(n):
        c.shape(rrect(x0 + i * (x1 - x0) / n, y, x0 + (i + 1) * (x1 - x0) / n, y + depth, 3),
                colour if i % 2 == 0 else WHITE, outline=1, drop=1, inner=False)


def _shop(c, W, base, wall, roof, win, top=40):
    c.shape(rrect(16, top, W - 16, base, 4), wall)
    _awning(c, 12, W - 12, top - 6, roof)
    windows(c, 22, top + 16, W - 22, top + 34, 2, 1, win)


def icon_lemonade(c, W, base, wall, roof, win):
    c.shape(rrect(18, 56, W - 18, base, 3), YELLOW)
    _awning(c, 14, W - 14, 30, RED, 4, 12)
    c.shape(rrect(22, 42, 26, 56, 1), BROWN, drop=0)
    c.shape(rrect(W - 26, 42, W - 22, 56, 1), BROWN, drop=0)
    c.shape(rrect(38, 44, 58, 58, 4), (255, 240, 120, 255), outline=1, drop=0)
    c.flat(ellipse(44, 40, 54, 48), (120, 200, 60, 255))


def icon_newsstand(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, GREEN, win, 36)
    for i, col in enumerate((WHITE, CREAM, WHITE)):
        c.shape(rrect(24 + i * 16, 66, 36 + i * 16, base - 2, 1), col, outline=1, drop=0)
        c.flat(rrect(26 + i * 16, 70, 34 + i * 16, 72, 0), GREY)


def icon_bakery(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, roof, win, 42)
    c.shape(ellipse(30, 14, 66, 36), (226, 170, 90, 255))  # a loaf on the sign
    for x in (38, 48, 58):
        c.flat(rrect(x - 2, 20, x + 1, 30, 1), shade((226, 170, 90, 255), 0.7))


def icon_coffee(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, BROWN, win, 44)
    c.shape(rrect(32, 14, 60, 38, 5), WHITE)
    c.shape(ellipse(56, 20, 68, 32), WHITE, drop=0)
    c.flat(ellipse(35, 15, 57, 21), (120, 70, 40, 255))


def icon_grocery(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, GREEN, win, 38)
    for x, col in ((26, RED), (40, ORANGE), (54, YELLOW), (68, GREEN)):
        c.shape(ellipse(x - 6, 66, x + 6, 78), col, outline=1, drop=0)


def icon_pizzeria(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, RED, win, 50)
    c.shape(poly([(W / 2, 44), (22, 12), (W - 22, 12)]), (250, 200, 90, 255))
    for x, y in ((40, 20), (56, 20), (48, 30)):
        c.flat(ellipse(x - 4, y - 4, x + 4, y + 4), RED)


def icon_cinema(c, W, base, wall, roof, win):
    c.shape(rrect(14, 34, W - 14, base, 4), PURPLE)
    c.shape(rrect(20, 14, W - 20, 36, 4), NAVY)
    for i in range(6):
        c.flat(ellipse(24 + i * 9, 22, 29 + i * 9, 27), YELLOW)
    c.shape(rrect(30, 54, W - 30, base, 3), RED, drop=0)


def icon_hotel(c, W, base, wall, roof, win):
    c.shape(rrect(20, 14, W - 20, base, 4), wall)
    c.shape(rrect(28, 8, W - 28, 20, 3), RED)
    c.text(W / 2, 14, "H", 10, WHITE)
    windows(c, 26, 24, W - 26, base - 18, 3, 4, win)
    c.shape(rrect(W / 2 - 10, base - 16, W / 2 + 10, base, 2), GOLD, drop=0)


def icon_bank(c, W, base, wall, roof, win):
    c.shape(rrect(14, 70, W - 14, base, 2), shade(CREAM, 0.9))
    c.shape(poly([(12, 40), (W / 2, 16), (W - 12, 40)]), (200, 200, 210, 255))
    c.shape(rrect(16, 38, W - 16, 46, 2), CREAM)
    for i in range(4):
        x = 22 + i * (W - 44) / 3
        c.shape(rrect(x - 4, 46, x + 4, 72, 1), CREAM, outline=1, drop=0)
    draw_coin(c, W / 2, 31, 6)


def icon_skyscraper(c, W, base, wall, roof, win):
    c.shape(rrect(W / 2 - 2, 2, W / 2 + 2, 16, 1), GREY, outline=1, drop=0)
    c.flat(ellipse(W / 2 - 4, 0, W / 2 + 4, 8), RED)
    c.shape(rrect(32, 14, W - 32, base, 4), (120, 190, 250, 255))
    c.shape(rrect(24, 40, W - 24, base, 4), (90, 160, 230, 255))
    windows(c, 36, 18, W - 36, 38, 2, 3, win)
    windows(c, 28, 44, W - 28, base - 4, 4, 5, win)


def icon_fish_market(c, W, base, wall, roof, win):
    c.shape(rrect(16, 46, W - 16, base, 3), wall)
    _awning(c, 12, W - 12, 36, BLUE)
    c.shape(poly([(26, 24), (54, 14), (70, 24), (54, 34)]), (120, 190, 230, 255))  # a fish sign
    c.shape(poly([(68, 24), (80, 14), (80, 34)]), (120, 190, 230, 255))
    c.flat(ellipse(30, 20, 35, 25), NAVY)
    c.shape(rrect(24, 62, W - 24, 70, 2), (230, 245, 255, 255), drop=0)


def icon_boat_rental(c, W, base, wall, roof, win):
    c.flat(rrect(6, 66, W - 6, base, 4), (70, 160, 230, 255))
    c.shape(poly([(16, 60), (W - 16, 60), (W - 26, 76), (26, 76)]), WHITE)
    c.flat(rrect(20, 64, W - 20, 68, 1), BLUE)
    c.shape(rrect(W / 2 - 2, 16, W / 2 + 2, 60, 1), BROWN, drop=0)
    c.shape(poly([(W / 2 + 3, 18), (W / 2 + 28, 54), (W / 2 + 3, 54)]), (250, 120, 80, 255))


def icon_surf_shop(c, W, base, wall, roof, win):
    c.shape(rrect(18, 48, W - 18, base, 4), wall)
    _awning(c, 14, W - 14, 40, (40, 190, 200, 255), 4, 10)
    for x, col in ((28, ORANGE), (48, CYAN), (68, YELLOW)):
        c.shape(ellipse(x - 6, 8, x + 6, 50), col, outline=1, drop=1)
        c.flat(rrect(x - 1, 12, x + 1, 46, 1), WHITE)


def icon_seafood_grill(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, roof, win, 50)
    c.shape(ellipse(28, 10, 68, 42), (250, 110, 70, 255))  # a crab on the sign
    for x in (30, 66):
        c.shape(ellipse(x - 7, 6, x + 7, 18), (250, 110, 70, 255), outline=1, drop=0)
    c.flat(ellipse(40, 18, 45, 23), WHITE)
    c.flat(ellipse(51, 18, 56, 23), WHITE)


def icon_harbour_crane(c, W, base, wall, roof, win):
    c.shape(rrect(26, 20, 34, base, 2), YELLOW)
    c.shape(rrect(14, 16, W - 10, 24, 2), YELLOW)
    c.shape(rrect(20, 24, 40, 34, 2), NAVY, drop=0)
    c.flat(rrect(W - 24, 24, W - 22, 52, 0), GREY)
    c.shape(rrect(W - 36, 52, W - 10, 68, 2), RED)


def icon_ferry_dock(c, W, base, wall, roof, win):
    c.flat(rrect(6, 60, W - 6, base, 4), (70, 160, 230, 255))
    c.shape(rrect(14, 44, W - 14, 66, 6), WHITE)
    c.shape(rrect(24, 30, W - 28, 46, 4), (230, 236, 244, 255))
    windows(c, 18, 50, W - 18, 60, 5, 1, (120, 190, 240, 255))
    c.shape(rrect(W - 40, 18, W - 32, 32, 2), RED, drop=0)


def icon_lighthouse(c, W, base, wall, roof, win):
    c.shape(poly([(36, base), (42, 24), (54, 24), (60, base)]), WHITE)
    for y in (34, 54, 74):
        c.flat(poly([(40 - (y - 24) * 0.08, y), (56 + (y - 24) * 0.08, y), (57 + (y - 24) * 0.08, y + 8),
                     (39 - (y - 24) * 0.08, y + 8)]), RED)
    c.shape(rrect(38, 12, 58, 26, 3), YELLOW)
    c.shape(poly([(36, 14), (W / 2, 2), (60, 14)]), RED)
    c.flat(poly([(58, 16), (86, 8), (86, 28)]), (255, 240, 150, 160))


def icon_shipyard(c, W, base, wall, roof, win):
    c.shape(poly([(12, 50), (W - 12, 50), (W - 22, 74), (22, 74)]), (90, 110, 140, 255))
    c.flat(rrect(16, 56, W - 16, 60, 1), RED)
    c.shape(rrect(30, 32, 66, 50, 3), WHITE)
    for x in (18, W - 18):
        c.shape(rrect(x - 3, 10, x + 3, base, 1), ORANGE, drop=0)
    c.shape(rrect(14, 8, W - 14, 14, 2), ORANGE, drop=0)


def icon_aquarium(c, W, base, wall, roof, win):
    c.shape(ellipse(14, 14, W - 14, 86), (110, 200, 240, 255))
    c.flat(ellipse(20, 20, W - 20, 80), (70, 160, 230, 255))
    c.shape(poly([(30, 50), (52, 40), (66, 50), (52, 60)]), ORANGE, outline=1, drop=0)
    c.shape(poly([(64, 50), (74, 42), (74, 58)]), ORANGE, outline=1, drop=0)
    for x, y in ((36, 30), (60, 66), (44, 70)):
        c.flat(ellipse(x - 3, y - 3, x + 3, y + 3), (220, 245, 255, 220))


def icon_cruise_terminal(c, W, base, wall, roof, win):
    c.flat(rrect(6, 70, W - 6, base, 4), (70, 160, 230, 255))
    c.shape(poly([(6, 52), (W - 6, 52), (W - 16, 76), (14, 76)]), WHITE)
    c.shape(rrect(18, 38, W - 20, 54, 3), WHITE)
    c.shape(rrect(28, 24, W - 34, 40, 3), WHITE)
    windows(c, 20, 42, W - 22, 52, 6, 1, (120, 190, 240, 255))
    c.shape(rrect(60, 10, 70, 26, 2), RED, drop=0)


def icon_ice_cream_van(c, W, base, wall, roof, win):
    c.shape(rrect(10, 40, W - 10, base - 6, 8), (255, 190, 220, 255))
    c.shape(rrect(60, 48, W - 16, 62, 3), win)
    c.flat(ellipse(18, base - 14, 34, base + 2), NAVY)
    c.flat(ellipse(W - 34, base - 14, W - 18, base + 2), NAVY)
    c.shape(poly([(30, 40), (38, 40), (34, 24)][::-1]), (230, 180, 120, 255), drop=0)
    c.shape(poly([(26, 36), (42, 36), (34, 58)]), (230, 180, 120, 255))
    c.shape(ellipse(24, 18, 44, 38), (255, 130, 190, 255))


def icon_toy_shop(c, W, base, wall, roof, win):
    _shop(c, W, base, wall, PURPLE, win, 46)
    for x, col in ((24, RED), (40, YELLOW), (56, BLUE), (72, GREEN)):  # toy blocks on top
        c.shape(rrect(x - 7, 22, x + 7, 36, 2), col, outline=1, drop=1)
    c.shape(rrect(33, 8, 47, 22, 2), ORANGE, outline=1, drop=1)


def icon_arcade(c, W, base, wall, roof, win):
    c.shape(rrect(28, 14, W - 28, base, 5), PURPLE)
    c.shape(rrect(34, 22, W - 34, 46, 3), (40, 40, 70, 255))
    c.flat(rrect(40, 30, 48, 38, 1), CYAN)
    c.flat(rrect(52, 28, 58, 34, 1), YELLOW)
    c.shape(ellipse(38, 54, 48, 64), RED, drop=0)
    c.shape(ellipse(52, 56, 58, 62), GREEN, drop=0)


def icon_bowling(c, W, base, wall, roof, win):
    for x in (28, 44, 60):
        c.shape(ellipse(x - 7, 26, x + 7, base - 4), WHITE)
        c.flat(rrect(x - 6, 40, x + 6, 44, 1), RED)
        c.shape(ellipse(x - 5, 14, x + 5, 30), WHITE)
    c.shape(ellipse(58, 52, W - 10, base), (60, 70, 180, 255))
    c.flat(ellipse(70, 58, 74, 62), NAVY)


def icon_mall(c, W, base, wall, roof, win):
    c.shape(rrect(8, 40, W - 8, base, 4), wall)
    c.shape(ellipse(30, 20, 66, 52), (150, 210, 240, 255))
    c.shape(rrect(8, 36, W - 8, 44, 2), roof)
    windows(c, 12, 50, W - 12, 70, 5, 1, win)
    c.shape(rrect(W / 2 - 8, 62, W / 2 + 8, base, 2), (120, 200, 240, 255), drop=0)


def icon_stadium(c, W, base, wall, roof, win):
    c.shape(ellipse(10, 34, W - 10, base + 4), wall)
    c.shape(ellipse(20, 28, W - 20, 54), roof)
    c.shape(ellipse(28, 32, W - 28, 50), (110, 200, 90, 255), outline=1, drop=0)
    windows(c, 18, 60, W - 18, 74, 5, 1, win)
    for x in (16, W - 16):
        c.shape(rrect(x - 2, 8, x + 2, 40, 1), GREY, drop=0)
        c.flat(ellipse(x - 5, 4, x + 5, 12), YELLOW)


def icon_tv_studio(c, W, base, wall, roof, win):
    c.shape(rrect(14, 44, W - 14, base, 4), wall)
    c.shape(rrect(26, 14, W - 26, 44, 4), (50, 50, 70, 255))
    c.flat(rrect(31, 19, W - 31, 39, 2), CYAN)
    c.shape(rrect(W / 2 - 2, 4, W / 2 + 2, 14, 1), GREY, drop=0)
    c.flat(ellipse(W / 2 - 5, 0, W / 2 + 5, 8), RED)
    windows(c, 20, 52, W - 20, 68, 3, 1, win)


def icon_theme_park(c, W, base, wall, roof, win):
    cx, cy, r = W / 2, 40, 28
    ring = c.mask(lambda d, k: d.ellipse(k.box(cx - r, cy - r, cx + r, cy + r), outline=255, width=k.sw(4)))
    c.fill(ring, PURPLE)
    for i in range(8):
        a = i / 8 * 2 * math.pi
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        c.shape(ellipse(x - 6, y - 6, x + 6, y + 6), (RED, YELLOW, BLUE, GREEN)[i % 4], outline=1, drop=0)
    c.shape(poly([(cx, cy), (cx - 18, base), (cx - 10, base)]), GREY, drop=0)
    c.shape(poly([(cx, cy), (cx + 18, base), (cx + 10, base)]), GREY, drop=0)


def icon_airport(c, W, base, wall, roof, win):
    c.shape(rrect(10, 58, W - 10, base, 4), wall)
    windows(c, 14, 64, W - 14, 78, 6, 1, win)
    c.shape(rrect(W - 26, 26, W - 18, 58, 2), GREY)
    c.shape(rrect(W - 32, 18, W - 12, 28, 3), (150, 210, 240, 255))
    c.shape(poly([(12, 30), (56, 24), (62, 28), (56, 32)]), WHITE)  # a plane taking off
    c.shape(poly([(30, 27), (44, 12), (48, 12), (40, 28)]), WHITE)
    c.shape(poly([(12, 30), (14, 20), (18, 20), (20, 29)]), RED)


def icon_space_port(c, W, base, wall, roof, win):
    c.shape(rrect(12, 70, W - 12, base, 3), GREY)
    c.shape(rrect(38, 18, 58, 70, 8), WHITE)
    c.shape(poly([(38, 22), (W / 2, 2), (58, 22)]), RED)
    c.shape(poly([(38, 52), (28, 72), (38, 66)]), RED)
    c.shape(poly([(58, 52), (68, 72), (58, 66)]), RED)
    c.shape(ellipse(42, 30, 54, 42), (120, 200, 250, 255), outline=1, drop=0)
    c.flat(poly([(42, 72), (W / 2, 86), (54, 72)]), ORANGE)


FLOOR_ICONS = {
    1000: [icon_lemonade, icon_newsstand, icon_bakery, icon_coffee, icon_grocery, icon_pizzeria, icon_cinema, icon_hotel,
           icon_bank, icon_skyscraper],
    1001: [icon_fish_market, icon_boat_rental, icon_surf_shop, icon_seafood_grill, icon_harbour_crane, icon_ferry_dock,
           icon_lighthouse, icon_shipyard, icon_aquarium, icon_cruise_terminal],
    1002: [icon_ice_cream_van, icon_toy_shop, icon_arcade, icon_bowling, icon_mall, icon_stadium, icon_tv_studio,
           icon_theme_park, icon_airport, icon_space_port],
}


def draw_world(c, theme):
    """The picture of a city theme as the city generator builds it: 1 downtown, 2 harbour, 3 fun park."""
    W, H = c.w, c.h
    sky = [(120, 196, 250, 255), (255, 204, 150, 255), (206, 190, 255, 255)][theme - 1]
    c.shape(rrect(2, 2, W - 2, H - 4, 18), sky, outline=2, drop=2, rim=False, inner=False)
    clip = c.mask(rrect(2, 2, W - 2, H - 4, 18))
    art = Canvas(W, H)
    if theme == 1:      # downtown: glass towers over a busy road, a yellow taxi
        art.flat(ellipse(W * 0.74, 18, W * 0.74 + 36, 54), (255, 240, 140, 255))
        for x, h, col in ((6, 60, (143, 163, 184, 255)), (58, 118, (93, 169, 233, 255)), (100, 82, (242, 140, 56, 255)),
                          (146, 134, (61, 193, 181, 255)), (192, 96, (242, 193, 78, 255)), (236, 120, (140, 122, 230, 255))):
            art.shape(rrect(x, H - 52 - h, x + 40, H - 40, 3), col, outline=1, drop=0)
            windows(art, x + 5, H - 46 - h, x + 35, H - 48, 3, max(2, h // 18), (210, 240, 255, 255))
        art.shape(rrect(-4, H - 46, W + 4, H + 4, 2), (74, 79, 90, 255), outline=0, drop=0, rim=False, inner=False)
        art.flat(rrect(-4, H - 48, W + 4, H - 42, 2), (228, 231, 235, 255))
        for x in range(8, W, 44):
            art.flat(rrect(x, H - 24, x + 22, H - 20, 2), (247, 243, 232, 255))
        art.shape(rrect(180, H - 40, 228, H - 26, 5), (255, 201, 60, 255), outline=1, drop=0)
        art.shape(rrect(190, H - 48, 216, H - 38, 4), (255, 201, 60, 255), outline=1, drop=0)
        art.flat(ellipse(186, H - 30, 198, H - 18), (40, 40, 48, 255))
        art.flat(ellipse(210, H - 30, 222, H - 18), (40, 40, 48, 255))
    elif theme == 2:    # harbour: quay stone and sand, stacked containers, a crane, a boat on the water
        art.flat(ellipse(W * 0.7, 16, W * 0.7 + 40, 56), (255, 245, 190, 255))
        art.shape(rrect(-4, H - 70, W + 4, H + 4, 2), (61, 165, 217, 255), outline=0, drop=0, rim=False, inner=False)
        for y in (H - 56, H - 40):
            for x in range(10, W, 56):
                art.flat(rrect(x, y, x + 24, y + 3, 1), (160, 215, 240, 255))
        art.shape(rrect(-4, H - 98, 196, H - 66, 3), (217, 196, 142, 255), outline=1, drop=2, rim=False)
        art.flat(rrect(-4, H - 70, 196, H - 64, 1), (201, 206, 212, 255))
        cols = [(229, 57, 53, 255), (30, 136, 229, 255), (67, 160, 71, 255), (251, 140, 0, 255)]
        for i, (x, y) in enumerate(((20, H - 124), (62, H - 124), (104, H - 124), (41, H - 150), (83, H - 150))):
            art.shape(rrect(x, y, x + 40, y + 25, 2), cols[i % 4], outline=1, drop=0)
            for k in range(1, 5):
                art.flat(rrect(x + k * 8 - 1, y + 4, x + k * 8 + 1, y + 21, 0), shade(cols[i % 4], 0.8))
        art.shape(rrect(154, 44, 162, H - 96, 1), (255, 202, 40, 255), outline=1, drop=0)
        art.shape(rrect(112, 40, 214, 48, 1), (255, 202, 40, 255), outline=1, drop=0)
        art.flat(rrect(122, 48, 124, 78, 0), (69, 90, 100, 255))
        art.shape(rrect(114, 78, 132, 90, 2), (69, 90, 100, 255), outline=0, drop=0)
        art.shape(poly([(200, H - 52), (290, H - 52), (278, H - 32), (210, H - 32)]), WHITE, outline=1, drop=0)
        art.shape(rrect(226, H - 70, 262, H - 52, 2), (2, 119, 189, 255), outline=1, drop=0)
        for k in range(3):
            art.flat(rrect(172 + k * 9, H - 120, 176 + k * 9, H - 98, 0), (198, 40, 40, 255) if k % 2 == 0 else WHITE)
        art.shape(poly([(166, H - 120), (181, H - 132), (196, H - 120)]), (198, 40, 40, 255), outline=1, drop=0)
    else:               # fun park: a big wheel, striped tents and balloons over a violet promenade
        art.flat(ellipse(W * 0.1, 16, W * 0.1 + 36, 52), (255, 245, 190, 255))
        art.shape(rrect(-4, H - 58, W + 4, H + 4, 6), (186, 230, 160, 255), outline=0, drop=0, rim=False)
        art.shape(rrect(-4, H - 30, W + 4, H + 4, 2), (122, 92, 176, 255), outline=0, drop=0, rim=False, inner=False)
        for x in range(4, W, 24):
            art.flat(rrect(x, H - 33, x + 12, H - 29, 1), (255, 128, 171, 255))
            art.flat(rrect(x + 12, H - 33, x + 24, H - 29, 1), (255, 236, 128, 255))
        cx, cy, r = 84, H - 108, 56
        art.shape(poly([(cx - 30, H - 50), (cx, cy), (cx + 30, H - 50)]), (236, 239, 241, 255), outline=1, drop=0)
        ring = lambda d, k: d.ellipse(k.box(cx - r, cy - r, cx + r, cy + r), outline=255, width=k.sw(5))
        art.fill(art.mask(ring), (255, 87, 132, 255))
        for i in range(8):
            a = math.radians(i * 45)
            x, y = cx + r * math.cos(a), cy + r * math.sin(a)
            spoke = lambda d, k, x=x, y=y: d.line([k.s(cx), k.s(cy), k.s(x), k.s(y)], fill=255, width=k.sw(2))
            art.fill(art.mask(spoke), (255, 255, 255, 255))
            art.shape(rrect(x - 8, y - 6, x + 8, y + 8, 3), [(255, 202, 40, 255), (66, 165, 245, 255)][i % 2],
                      outline=1, drop=0)
        art.shape(ellipse(cx - 8, cy - 8, cx + 8, cy + 8), (255, 202, 40, 255), outline=1, drop=0)
        for x, col in ((164, (239, 83, 80, 255)), (226, (66, 165, 245, 255))):
            art.shape(rrect(x, H - 92, x + 52, H - 52, 2), WHITE, outline=1, drop=0)
            for k in range(0, 52, 13):
                art.flat(rrect(x + k, H - 92, x + k + 6, H - 52, 0), col)
            art.shape(poly([(x - 6, H - 90), (x + 26, H - 124), (x + 58, H - 90)]), col, outline=1, drop=0)
            art.flat(rrect(x + 20, H - 72, x + 32, H - 52, 3), (122, 92, 176, 255))
        for x, y, col in ((150, 40, (255, 87, 132, 255)), (186, 28, (255, 202, 40, 255)), (268, 44, (102, 187, 106, 255))):
            string = lambda d, k, x=x, y=y: d.line([k.s(x), k.s(y + 16), k.s(x + 4), k.s(y + 46)], fill=255, width=k.sw(1))
            art.fill(art.mask(string), (90, 90, 90, 255))
            art.shape(ellipse(x - 10, y - 12, x + 10, y + 16), col, outline=1, drop=0)
    layer = art.img
    alpha = ImageChops.multiply(layer.getchannel("A"), clip)
    layer.putalpha(alpha)
    c.img.alpha_composite(layer)
    frame = c.mask(lambda d, k: d.rounded_rectangle(k.box(2, 2, W - 2, H - 4), radius=k.s(18), outline=255,
                                                    width=k.sw(5)))
    c.fill(frame, WHITE)


def draw_ranking(c, n):
    W, H = c.w, c.h
    colors = [(205, 127, 50, 255), (190, 196, 210, 255), GOLD, (90, 210, 160, 255), CYAN,
              (120, 150, 255, 255), PURPLE, (255, 110, 170, 255), RED, (255, 160, 40, 255)]
    col = colors[n - 1]
    # ribbons
    c.shape(poly([(W * 0.3, H * 0.55), (W * 0.18, H - 4), (W * 0.32, H - 12), (W * 0.44, H - 4), (W * 0.48, H * 0.6)]), RED,
            outline=1, drop=0)
    c.shape(poly([(W * 0.7, H * 0.55), (W * 0.82, H - 4), (W * 0.68, H - 12), (W * 0.56, H - 4), (W * 0.52, H * 0.6)]), RED,
            outline=1, drop=0)
    c.shape(poly(star_points(W / 2, H * 0.42, W * 0.44, W * 0.36, n=10)), col)
    r = W * 0.27
    c.shape(ellipse(W / 2 - r, H * 0.42 - r, W / 2 + r, H * 0.42 + r), shade(col, 1.25), outline=1, drop=0)
    # A floor wearing badge n has been prestiged n times and stands in stage n + 1, the number the
    # prestige window names.
    stage = n + 1
    c.text(W / 2, H * 0.43, str(stage), 22 if stage < 10 else 18, WHITE, outline=2, outline_color=shade(col, 0.5))


def draw_card(c, color):
    c.shape(rrect(3, 3, c.w - 3, c.h - 6, 18), color, outline=2, drop=3)
    c.flat(rrect(10, 10, c.w - 10, c.h * 0.45, 12), (255, 255, 255, 50))


def draw_minigame(c, i):
    W, H = c.w, c.h
    bg = [(100, 200, 255, 255), (120, 220, 140, 255), (255, 190, 100, 255), (200, 150, 255, 255)][i - 1]
    c.shape(ellipse(6, 6, W - 6, H - 8), bg)
    if i == 1:      # tornado eats the city
        for x, h in ((22, 30), (62, 24)):
            c.shape(rrect(x, H - 20 - h, x + 16, H - 20, 2), (250, 200, 110, 255), outline=1, drop=1)
            windows(c, x + 2, H - 18 - h, x + 14, H - 24, 2, h // 8, (200, 240, 255, 255))
        draw_tornado(c, W / 2, 20, H - 20, W * 0.45)
    elif i == 2:    # race through a park
        for x in (22, 70):
            c.shape(ellipse(x - 12, H - 56, x + 12, H - 30), (70, 170, 80, 255), outline=1, drop=1)
        draw_tornado(c, W / 2, 24, H - 18, W * 0.4)
    elif i == 3:    # coin rush
        draw_tornado(c, W * 0.42, 22, H - 20, W * 0.38)
        draw_coin(c, W * 0.72, H * 0.62, 12)
        draw_coin(c, W * 0.66, H * 0.36, 9)
    else:           # battle
        draw_tornado(c, W * 0.34, 26, H - 22, W * 0.32)
        draw_tornado(c, W * 0.68, 26, H - 22, W * 0.32, color=(255, 150, 150, 255))


def draw_minigame_more(c, i):
    """Icons of the fifth and sixth mini-games: a harbour with a boat, and a storm over towers."""
    W, H = c.w, c.h
    bg = {5: (90, 210, 220, 255), 6: (255, 140, 140, 255)}[i]
    c.shape(ellipse(6, 6, W - 6, H - 8), bg)
    if i == 5:      # harbour: water, a boat, the tornado over the sea
        c.flat(rrect(12, H - 34, W - 12, H - 16, 8), (40, 120, 210, 255))
        c.shape(poly([(W * 0.56, H - 40), (W * 0.86, H - 40), (W * 0.78, H - 30), (W * 0.62, H - 30)]),
                (250, 250, 250, 255), outline=1, drop=1)
        draw_tornado(c, W * 0.36, 20, H - 26, W * 0.36)
    else:           # super storm: a big tornado between towers, a bolt
        for x, h in ((16, 40), (66, 34)):
            c.shape(rrect(x, H - 20 - h, x + 14, H - 20, 2), (150, 160, 190, 255), outline=1, drop=1)
        draw_tornado(c, W / 2, 16, H - 18, W * 0.5)
        draw_bolt(c, W * 0.74, H * 0.3, 12)


def draw_research(c, kind):
    W, H = c.w, c.h
    cx, cy = W / 2, H / 2
    if kind == "conveyor":
        c.shape(rrect(8, cy, W - 8, cy + 18, 9), GREY)
        for x in (17, cx, W - 17):
            c.flat(ellipse(x - 5, cy + 4, x + 5, cy + 14), shade(GREY, 0.6))
        c.shape(rrect(cx - 16, cy - 26, cx + 16, cy - 2, 4), (220, 160, 90, 255))
        c.flat(rrect(cx - 2, cy - 26, cx + 2, cy - 2, 0), (250, 220, 150, 255))
        draw_arrow_right(c, W - 18, cy - 22, 10, GREEN)
    elif kind == "price":
        draw_coin(c, cx - 6, cy + 6, 24)
        draw_arrow_up(c, W - 18, cy - 10, 14, GREEN)
    elif kind == "efficiency":
        draw_gear(c, cx, cy, 28, BLUE)
        draw_bolt(c, cx, cy, 14)
    elif kind == "revenue":
        for i in range(3):
            x = 14 + i * 22
            c.shape(rrect(x, H - 14 - (i + 1) * 16, x + 16, H - 12, 3), [ORANGE, YELLOW, GREEN][i])
        draw_arrow_up(c, W - 14, 22, 10, GREEN)
    elif kind == "autocollect":
        draw_magnet(c, cx, cy - 2, 26)
    elif kind == "boost":
        draw_rocket(c, cx, cy, 30)
    elif kind == "cost":
        c.shape(poly([(14, 24), (54, 24), (W - 12, cy + 4), (54, H - 14), (14, H - 14)]), ORANGE)
        c.flat(ellipse(20, cy - 8, 32, cy + 4), CREAM)
        c.text(48, cy + 5, "%", 22, WHITE, outline=2, outline_color=shade(ORANGE, 0.5))
    elif kind == "gold":
        for dx, dy in ((-14, 12), (14, 12), (0, -6)):
            c.shape(rrect(cx + dx - 16, cy + dy - 8, cx + dx + 16, cy + dy + 8, 3), GOLD)
    else:  # free cash
        draw_cash(c, 8, 16, W - 8, H - 12)


def draw_gear(c, cx, cy, r, color):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4))
        rr = r if (i % 4) in (0, 1) else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.shape(poly(pts), color)
    ri = r * 0.36
    c.flat(ellipse(cx - ri, cy - ri, cx + ri, cy + ri), shade(color, 0.6))


def draw_magnet(c, cx, cy, s):
    m = c.mask(lambda d, k: d.arc(k.box(cx - s, cy - s, cx + s, cy + s), 0, 180, fill=255, width=k.sw(s * 0.5)))
    legs = c.mask(union(rrect(cx - s, cy - s * 0.7, cx - s * 0.5, cy + 1, 0), rrect(cx + s * 0.5, cy - s * 0.7, cx + s, cy + 1, 0)))
    c.blob(ImageChops.lighter(m, legs), RED)
    c.shape(rrect(cx - s, cy - s * 0.95, cx - s * 0.5, cy - s * 0.6, 1), (235, 235, 240, 255), outline=1, drop=0)
    c.shape(rrect(cx + s * 0.5, cy - s * 0.95, cx + s, cy - s * 0.6, 1), (235, 235, 240, 255), outline=1, drop=0)


def draw_rocket(c, cx, cy, s):
    c.shape(poly([(cx - s * 0.35, cy + s * 0.5), (cx - s * 0.7, cy + s * 0.85), (cx - s * 0.3, cy + s * 0.1)]), RED)
    c.shape(poly([(cx + s * 0.35, cy + s * 0.5), (cx + s * 0.7, cy + s * 0.85), (cx + s * 0.3, cy + s * 0.1)]), RED)
    c.flat(poly([(cx - s * 0.2, cy + s * 0.6), (cx + s * 0.2, cy + s * 0.6), (cx, cy + s * 1.0)]), ORANGE)
    c.shape(ellipse(cx - s * 0.35, cy - s, cx + s * 0.35, cy + s * 0.7), (235, 240, 250, 255))
    c.shape(ellipse(cx - s * 0.16, cy - s * 0.45, cx + s * 0.16, cy - s * 0.13), CYAN, outline=1, drop=0)


def draw_arrow_right(c, cx, cy, s, color):
    pts = [(1, 0), (0.05, -0.85), (0.05, -0.38), (-0.9, -0.38), (-0.9, 0.38), (0.05, 0.38), (0.05, 0.85)]
    c.shape(poly([(cx + x * s, cy + y * s) for x, y in pts]), color, outline=2, drop=2)


def draw_gift(c, x0, y0, x1, y1, box=RED, ribbon=GOLD):
    w, h = x1 - x0, y1 - y0
    c.shape(ellipse(x0 + w * 0.2, y0, x0 + w * 0.5, y0 + h * 0.3), ribbon, outline=1, drop=0)
    c.shape(ellipse(x0 + w * 0.5, y0, x0 + w * 0.8, y0 + h * 0.3), ribbon, outline=1, drop=0)
    c.shape(rrect(x0 + w * 0.06, y0 + h * 0.42, x1 - w * 0.06, y1, w * 0.08), box)
    c.shape(rrect(x0, y0 + h * 0.24, x1, y0 + h * 0.46, w * 0.06), shade(box, 1.15))
    c.shape(rrect(x0 + w * 0.42, y0 + h * 0.24, x1 - w * 0.42, y1, 1), ribbon, outline=1, drop=0, inner=False)


def draw_video(c, cx, cy, s, color=(255, 90, 90, 255)):
    c.shape(rrect(cx - s, cy - s * 0.66, cx + s * 0.45, cy + s * 0.66, s * 0.2), color)
    c.shape(poly([(cx + s * 0.4, cy - s * 0.1), (cx + s, cy - s * 0.55), (cx + s, cy + s * 0.55), (cx + s * 0.4, cy + s * 0.1)]),
            color)
    c.flat(poly([(cx - s * 0.45, cy - s * 0.32), (cx - s * 0.45, cy + s * 0.32), (cx + s * 0.05, cy)]), WHITE)


def ui_sprites():
    out = []

    def add(name, w, h, fn, border=None):
        out.append((name, w, h, fn, border))

    for theme in (1000, 1001, 1002):
        for index in range(1, 11):
            add("%d_%d" % (theme, index), 96, 96, lambda c, t=theme, i=index: draw_floor_icon(c, t, i))
    for n in (1, 2, 3):
        add("World_%d" % n, 300, 180, lambda c, n=n: draw_world(c, n))
    for n in range(1, 11):
        add("ranking%d" % n, 64, 72, lambda c, n=n: draw_ranking(c, n))
    add("money5", 64, 64, lambda c: draw_coin(c, 32, 31, 27))
    add("coin_02", 64, 64, lambda c: draw_coin(c, 32, 31, 27, color=(250, 220, 90, 255)))

    def coin_pile(c):
        for x, y in ((30, 84), (56, 86), (82, 84), (43, 70), (69, 70), (56, 56)):
            draw_coin(c, x, y, 17)
        draw_coin(c, 88, 40, 14)
        draw_coin(c, 26, 46, 12)
    add("coin_35", 112, 112, coin_pile)
    add("diamond_11", 64, 64, lambda c: draw_diamond(c, 32, 30, 28))

    def diamond_pack(c, n):
        W, H = c.w, c.h
        if n >= 4:
            c.shape(rrect(10, H * 0.5, W - 10, H - 8, 12), [BLUE, PURPLE, ORANGE][n - 4])
            c.flat(rrect(16, H * 0.5 + 6, W - 16, H * 0.5 + 12, 3), (255, 255, 255, 70))
        spots = [(0.5, 0.55, 0.3), (0.32, 0.62, 0.24), (0.68, 0.62, 0.24), (0.5, 0.4, 0.22),
                 (0.22, 0.45, 0.18), (0.78, 0.45, 0.18), (0.38, 0.28, 0.16), (0.62, 0.28, 0.16)]
        count = [1, 3, 4, 5, 6, 8][n - 1]
        for fx, fy, fr in sorted(spots[:count], key=lambda p: p[1]):
            draw_diamond(c, W * fx, H * fy, W * fr)
    for i, n in enumerate(range(13, 19)):
        add("diamond_%d" % n, 112, 112, lambda c, k=i + 1: diamond_pack(c, k))

    def no_ads(c):
        draw_video(c, 48, 48, 30)
        ring = c.mask(lambda d, k: (d.ellipse(k.box(8, 8, 88, 88), outline=255, width=k.sw(8)),
                                    d.line([k.s(20), k.s(76), k.s(76), k.s(20)], fill=255, width=k.sw(8))))
        c.blob(ring, RED, outline=1, drop=1, rim=False)
    add("ads06", 96, 96, no_ads)
    add("chest_16", 128, 82, lambda c: draw_gift_chest(c, 14, 4, 114, 78))
    add("chest_20", 128, 112, lambda c: draw_chest(c, 10, 24, 118, 106, open_=True))
    add("Upgrade_Treasure", 96, 96, lambda c: draw_bank(c, 8, 8, 88, 88))
    add("energy", 80, 80, lambda c: draw_bolt(c, 40, 40, 34))

    def auto_collect(c):
        draw_magnet(c, 48, 56, 28)
        draw_coin(c, 48, 17, 12)
        draw_coin(c, 78, 26, 9)
        draw_coin(c, 18, 28, 8)
    add("Bonus_5B", 96, 96, auto_collect)

    def whirlwind_ad(c):
        c.shape(ellipse(6, 6, 90, 90), (120, 170, 255, 255))
        draw_tornado(c, 48, 18, 80, 58)
        draw_play_badge(c, 76, 76, 14)
    add("WhirlwindADIcon", 96, 96, whirlwind_ad)
    add("btn_icon_cyclone", 80, 80, lambda c: draw_tornado(c, 40, 8, 74, 66, color=WHITE))
    add("Icon_WhiteIcon_Arrow_Up", 72, 72, lambda c: draw_arrow_up(c, 36, 36, 30, WHITE, (120, 150, 190, 255)))
    add("card", 160, 200, lambda c: draw_card(c, (150, 120, 220, 255)), (32, 32, 32, 32))
    add("card3", 160, 200, lambda c: draw_card(c, (70, 160, 245, 255)), (32, 32, 32, 32))
    add("star", 64, 64, lambda c: c.shape(poly(star_points(32, 34, 29, 13)), GOLD, outline=2, drop=2))
    for kind in ("conveyor", "price", "efficiency", "revenue", "autocollect", "boost", "cost", "gold", "freecash"):
        add("research_" + kind, 80, 80, lambda c, k=kind: draw_research(c, k))
    for i, hours in enumerate((1, 4, 12)):
        def timewarp(c, i=i, hours=hours):
            draw_clock(c, 44, 46, 34, [BLUE, PURPLE, ORANGE][i], hours)
            for j in range(i + 1):
                draw_coin(c, 76 - j * 4, 78 - j * 10, 11)
        add("timewarp_%d" % (i + 1), 96, 96, timewarp)
    for i in range(1, 5):
        add("minigame_%d" % i, 96, 96, lambda c, i=i: draw_minigame(c, i))
    for i in (5, 6):
        add("minigame_%d" % i, 96, 96, lambda c, i=i: draw_minigame_more(c, i))

    def video_icon(c, i):
        draw_video(c, 44, 44, 32, [(255, 90, 90, 255), BLUE, GREEN][i - 1])
        if i == 2:
            draw_coin(c, 72, 70, 14)
        elif i == 3:
            draw_diamond(c, 72, 70, 14)
    for i in range(1, 4):
        add("video_%d" % i, 96, 96, lambda c, i=i: video_icon(c, i))

    def boost_speed(c):
        c.shape(ellipse(4, 4, 68, 68), ORANGE)
        draw_bolt(c, 36, 36, 22, YELLOW)

    def boost_income(c):
        c.shape(ellipse(4, 4, 68, 68), GREEN)
        draw_coin(c, 30, 32, 16)
        c.text(48, 50, "x2", 18, WHITE, outline=2, outline_color=shade(GREEN, 0.5))

    def boost_auto(c):
        c.shape(ellipse(4, 4, 68, 68), BLUE)
        draw_magnet(c, 36, 34, 18)

    def boost_tornado(c):
        c.shape(ellipse(4, 4, 68, 68), PURPLE)
        draw_tornado(c, 36, 14, 58, 40)
    add("boost_speed", 72, 72, boost_speed)
    add("boost_income_x2", 72, 72, boost_income)
    add("boost_auto_collect", 72, 72, boost_auto)
    add("boost_tornado", 72, 72, boost_tornado)
    add("gift_box", 80, 80, lambda c: draw_gift(c, 10, 8, 70, 72))
    return out


# ---------------------------------------------------------------- the Common atlas


def draw_panel(c, color, r, outline_color=None, drop=4):
    c.shape(rrect(3, 3, c.w - 3, c.h - 3 - drop, r), color, outline=2, drop=drop, outline_color=outline_color)


def draw_toggle(c, on):
    col = GREEN if on else GREY
    c.shape(rrect(3, 3, c.w - 3, c.h - 5, (c.h - 8) / 2), col, outline=2, drop=2)
    r = (c.h - 14) / 2
    cx = c.w - 7 - r if on else 7 + r
    c.shape(ellipse(cx - r, 7, cx + r, 7 + 2 * r), WHITE, outline=1, drop=1)


def draw_speaker(c, on):
    c.shape(poly([(14, 28), (26, 28), (40, 14), (40, 58), (26, 44), (14, 44)]), WHITE, outline_color=NAVY)
    if on:
        for r in (12, 22):
            arc = c.mask(lambda d, k, r=r: d.arc(k.box(40 - r, 36 - r, 40 + r, 36 + r), -50, 50, fill=255, width=k.sw(5)))
            c.blob(arc, WHITE, outline=1, drop=1, outline_color=NAVY)
    else:
        draw_cross(c, 54, 36, 9, RED)


def draw_note(c, on):
    m = c.mask(union(ellipse(12, 44, 30, 60), ellipse(38, 38, 56, 54), rrect(24, 14, 30, 52, 1), rrect(50, 8, 56, 46, 1),
                     poly([(24, 14), (56, 6), (56, 18), (24, 26)])))
    c.blob(m, WHITE, outline_color=NAVY)
    if not on:
        draw_slash(c)


def draw_phone(c, on):
    c.shape(rrect(22, 8, 50, 64, 6), WHITE, outline_color=NAVY)
    c.flat(rrect(26, 14, 46, 54, 2), (120, 190, 250, 255))
    if on:
        for x in (12, 60):
            wav = c.mask(lambda d, k, x=x: d.line([(k.s(x), k.s(20)), (k.s(x + 4), k.s(28)), (k.s(x - 4), k.s(36)),
                                                   (k.s(x + 4), k.s(44)), (k.s(x), k.s(52))], fill=255, width=k.sw(4)))
            c.blob(wav, WHITE, outline=1, drop=1, outline_color=NAVY)
    else:
        draw_slash(c)


def draw_slash(c):
    m = c.mask(lambda d, k: d.line([k.s(12), k.s(60), k.s(60), k.s(12)], fill=255, width=k.sw(7)))
    c.blob(m, RED, outline=1, drop=1, rim=False)


def draw_cross(c, cx, cy, s, color):
    m = c.mask(lambda d, k: (d.line([k.s(cx - s), k.s(cy - s), k.s(cx + s), k.s(cy + s)], fill=255, width=k.sw(s * 0.6)),
                             d.line([k.s(cx - s), k.s(cy + s), k.s(cx + s), k.s(cy - s)], fill=255, width=k.sw(s * 0.6))))
    c.blob(m, color, outline=1, drop=1, rim=False)


def draw_finger(c):
    W = c.w
    skin = (255, 214, 180, 255)
    m = c.mask(union(rrect(30, 6, 46, 56, 8), rrect(24, 40, 70, 86, 14), rrect(44, 32, 58, 60, 7), rrect(56, 38, 70, 62, 7),
                     rrect(14, 44, 30, 70, 8)))
    c.blob(m, skin, outline_color=(180, 110, 80, 255))
    c.shape(rrect(26, 80, 70, 94, 4), BLUE, outline=1, drop=1)
    del W


def draw_glow(c):
    W, H = c.w, c.h
    grad = Image.radial_gradient("L").resize(c.img.size)
    alpha = grad.point(lambda v: max(0, 255 - v * 2) if v < 128 else 0)
    layer = Image.new("RGBA", c.img.size, (255, 255, 255, 0))
    layer.putalpha(alpha)
    c.img.alpha_composite(layer)
    del W, H


def draw_rays(c):
    W, H = c.w, c.h
    cx, cy, r = W / 2, H / 2, W / 2
    fns = []
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        fns.append(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))]))
    m = c.mask(union(*fns))
    fade = Image.radial_gradient("L").resize(c.img.size).point(lambda v: max(0, 255 - v * 2) if v < 128 else 0)
    c.fill(ImageChops.multiply(m, fade), (255, 255, 255, 200))


def draw_shadow(c):
    m = c.mask(ellipse(4, 4, c.w - 4, c.h - 4)).filter(ImageFilter.GaussianBlur(c.s(3)))
    c.fill(m, (0, 0, 0, 110))


def draw_spin_wheel(c):
    """A wheel of fortune of eight segments, segment 0 centred at the top and the others
    clockwise, as the spin window lays its prizes out: warm colours for the gold segments (even),
    cool ones for the diamond segments (odd), gold dividers, and a red rim studded with bulbs."""
    W = c.w
    cx = cy = W / 2
    r = W / 2 - 4
    rim = 26
    face = r - rim
    c.shape(ellipse(cx - r, cy - r, cx + r, cy + r), (200, 40, 50, 255), outline=2, drop=3)
    ring = c.mask(lambda d, k: d.ellipse(k.box(cx - r + 5, cy - r + 5, cx + r - 5, cy + r - 5), outline=255,
                                         width=k.sw(4)))
    c.fill(ring, (255, 120, 110, 255))
    colors = [(255, 184, 40, 255), (70, 150, 240, 255), (250, 110, 60, 255), (150, 100, 230, 255),
              (255, 212, 70, 255), (40, 190, 220, 255), (240, 80, 120, 255), (110, 120, 235, 255)]
    for i in range(8):
        def seg(d, k, i=i):
            d.pieslice(k.box(cx - face, cy - face, cx + face, cy + face), -90 - 22.5 + i * 45, -90 + 22.5 + i * 45,
                       fill=255)
        c.fill(c.mask(seg), colors[i])
        # A lighter band toward the rim gives each segment a little depth.
        def band(d, k, i=i):
            d.pieslice(k.box(cx - face, cy - face, cx + face, cy + face), -90 - 22.5 + i * 45, -90 + 22.5 + i * 45,
                       fill=255)
            d.ellipse(k.box(cx - face + 22, cy - face + 22, cx + face - 22, cy + face - 22), fill=0)
        c.fill(c.mask(band), shade(colors[i], 1.25))
    for i in range(8):
        a = math.radians(-90 - 22.5 + i * 45)
        line = c.mask(lambda d, k, a=a: d.line([k.s(cx), k.s(cy), k.s(cx + math.cos(a) * face),
                                                k.s(cy + math.sin(a) * face)], fill=255, width=k.sw(5)))
        c.fill(line, (255, 226, 120, 255))
    edge = c.mask(lambda d, k: d.ellipse(k.box(cx - face - 2, cy - face - 2, cx + face + 2, cy + face + 2),
                                         outline=255, width=k.sw(5)))
    c.fill(edge, (255, 214, 90, 255))
    for i in range(16):
        a = math.radians(-90 + i * 22.5)
        x, y = cx + math.cos(a) * (r - rim / 2), cy + math.sin(a) * (r - rim / 2)
        lit = (255, 252, 220, 255) if i % 2 == 0 else (255, 220, 80, 255)
        c.flat(ellipse(x - 9, y - 9, x + 9, y + 9), (255, 240, 170, 90))
        c.shape(ellipse(x - 6, y - 6, x + 6, y + 6), lit, outline=1, drop=0, rim=False, inner=False,
                outline_color=(170, 30, 40, 255))


def draw_spin_needle(c):
    """The pointer over the wheel's top: a red drop with a gold rim and a jewel, tip down."""
    W, H = c.w, c.h
    cx = W / 2
    body = union(ellipse(cx - 26, 4, cx + 26, 56), poly([(cx - 22, 40), (cx + 22, 40), (cx, H - 4)]))
    c.shape(body, (255, 206, 60, 255), outline=2, drop=3, outline_color=(170, 100, 20, 255))
    inner = union(ellipse(cx - 18, 12, cx + 18, 48), poly([(cx - 15, 38), (cx + 15, 38), (cx, H - 16)]))
    c.shape(inner, (226, 50, 60, 255), outline=0, drop=0)
    c.shape(ellipse(cx - 8, 22, cx + 8, 38), (255, 250, 235, 255), outline=1, drop=0, rim=False,
            outline_color=(170, 100, 20, 255))


def draw_cloud(c):
    """Overlapping puffs on a flat base, white with a pale blue underside, so a tint still shows."""
    m = c.mask(union(ellipse(14, 52, 96, 120), ellipse(56, 16, 150, 110), ellipse(118, 32, 208, 116),
                     ellipse(170, 58, 244, 120), rrect(14, 80, 244, 122, 21)))
    c.fill(m, WHITE)
    c.fill(ImageChops.subtract(m, c.shifted(m, 0, -9)), (212, 230, 246, 255))


def draw_logo(c):
    """The game's title: bold lettering in front of a swirling funnel, with debris caught in the wind."""
    W, H = c.w, c.h
    navy = (23, 50, 96, 255)
    # The funnel's mouth reaches above its top line, so the top leaves room for it.
    draw_tornado(c, W / 2, 40, H - 12, W * 0.56, color=(196, 214, 236, 255))
    # Wind bands wrap the funnel's front, wider near its mouth.
    for t, half, ang in ((0.16, 0.36, (15, 165)), (0.5, 0.27, (25, 155)), (0.8, 0.17, (30, 150))):
        cy = 40 + (H - 52) * t

        def band(d, k, cy=cy, half=half, ang=ang):
            d.arc(k.box(W / 2 - W * half, cy - H * 0.07, W / 2 + W * half, cy + H * 0.07), ang[0], ang[1], fill=255, width=k.sw(8))
        m = c.mask(band)
        c.fill(c.grown(m, 2.5), navy)
        c.fill(m, WHITE)
    c.shape(rrect(W * 0.12, H * 0.18, W * 0.12 + 22, H * 0.18 + 22, 4), (217, 160, 102, 255), outline=2, drop=1)
    c.shape(ellipse(W * 0.86, H * 0.6, W * 0.86 + 20, H * 0.6 + 20), (255, 107, 107, 255), outline=2, drop=1)
    c.shape(rrect(W * 0.8, H * 0.16, W * 0.8 + 16, H * 0.16 + 26, 3), (77, 150, 255, 255), outline=2, drop=1)
    c.text(W / 2 + 4, H * 0.42 + 6, "TORNADO", 92, navy, outline=9, outline_color=navy)
    c.text(W / 2, H * 0.42, "TORNADO", 92, WHITE, outline=7, outline_color=navy)
    c.text(W / 2 + 4, H * 0.72 + 6, "CITY", 86, navy, outline=9, outline_color=navy)
    c.text(W / 2, H * 0.72, "CITY", 86, GOLD, outline=7, outline_color=navy)


def draw_loading_fill(c):
    """The filled part of the loading bar: a sunny capsule with a glossy top and soft stripes."""
    W, H = c.w, c.h
    m = c.mask(rrect(0, 0, W, H, H / 2))
    c.fill(m, (255, 196, 36, 255))
    stripes = c.mask(lambda d, k: [d.polygon([(k.s(x), 0), (k.s(x + 14), 0), (k.s(x + 14 - H), k.s(H)), (k.s(x - H), k.s(H))], fill=255)
                                   for x in range(0, W + H, 34)])
    c.fill(ImageChops.multiply(stripes, m), (255, 214, 80, 255))
    c.fill(ImageChops.multiply(c.mask(rrect(H * 0.35, 3, W - H * 0.35, H * 0.42, H * 0.2)), m), (255, 255, 255, 110))
    c.fill(ImageChops.subtract(m, c.shifted(m, 0, -4)), (222, 140, 18, 255))


def draw_loading_sheen(c):
    """A soft slanted band of light that sweeps over the loading bar's fill."""
    W, H = c.w, c.h
    band = c.mask(poly([(W * 0.45, 0), (W * 0.85, 0), (W * 0.55, H), (W * 0.15, H)]))
    c.fill(band.filter(ImageFilter.GaussianBlur(c.s(5))), (255, 255, 255, 200))


def draw_loading_skyline(c):
    """The loading screen's city: a pale far row and a near row of towers with lit windows."""
    W, H = c.w, c.h
    far = [(0, 150, 70), (60, 210, 64), (118, 120, 80), (190, 250, 58), (244, 170, 84), (320, 230, 66), (380, 140, 90),
           (462, 260, 60), (516, 180, 78), (586, 220, 70), (650, 150, 100)]
    for x, h, w in far:
        c.flat(rrect(x, H - h, x + w, H + 4, 6), (150, 204, 238, 255))
    near = [(-10, 120, 96, (62, 140, 196, 255)), (78, 200, 84, (52, 127, 182, 255)), (156, 96, 110, (72, 150, 204, 255)),
            (262, 230, 92, (47, 120, 174, 255)), (350, 150, 104, (66, 144, 200, 255)), (450, 190, 88, (55, 132, 188, 255)),
            (534, 110, 100, (72, 150, 204, 255)), (628, 170, 92, (52, 127, 182, 255)), (712, 120, 60, (62, 140, 196, 255))]
    for x, h, w, col in near:
        c.shape(rrect(x, H - 26 - h, x + w, H, 6), col, outline=0, drop=0, rim=True, inner=False)
        windows(c, x + 10, H - 16 - h, x + w - 10, H - 34, max(2, w // 26), max(2, h // 30), (196, 232, 255, 255))
    c.shape(rrect(-6, H - 30, W + 6, H + 6, 4), (42, 106, 156, 255), outline=0, drop=0, rim=False, inner=False)


def common_sprites():
    out = []

    def add(name, w, h, fn, border=None):
        out.append((name, w, h, fn, border))

    add("common_tip_bg", 96, 96, lambda c: c.flat(rrect(2, 2, 94, 94, 24), WHITE), (30, 30, 30, 30))
    add("white", 8, 8, lambda c: c.flat(rrect(0, 0, 8, 8, 0), WHITE), (2, 2, 2, 2))
    add("round_white", 64, 64, lambda c: c.flat(rrect(1, 1, 63, 63, 16), WHITE), (20, 20, 20, 20))
    add("panel_bg", 128, 128, lambda c: draw_panel(c, CREAM, 28, (190, 150, 100, 255), 6), (40, 44, 40, 40))
    add("panel_inner", 96, 96, lambda c: c.shape(rrect(3, 5, 93, 93, 18), (240, 226, 200, 255), outline=1, drop=0, rim=False,
                                                   inner=False, outline_color=(210, 185, 150, 255)), (28, 28, 28, 28))
    add("panel_header", 128, 80, lambda c: draw_panel(c, BLUE, 24, None, 5), (36, 30, 36, 30))
    add("panel_dark", 96, 96, lambda c: c.flat(rrect(2, 2, 94, 94, 22), (30, 40, 60, 220)), (28, 28, 28, 28))
    for name, col in (("green", GREEN), ("grey", GREY), ("blue", BLUE), ("orange", ORANGE), ("red", RED), ("yellow", YELLOW),
                      ("purple", PURPLE)):
        add("btn_" + name, 128, 96, lambda c, col=col: draw_button(c, col, 26), (40, 40, 40, 40))
    for name, col in (("green", GREEN), ("blue", BLUE), ("orange", ORANGE), ("grey", GREY)):
        add("btn_round_" + name, 96, 96, lambda c, col=col: c.shape(ellipse(4, 4, 92, 88), col, outline=2, drop=4))
    add("tab_on", 128, 80, lambda c: c.shape(rrect(3, 3, 125, 90, 22), CREAM, outline=2, drop=0, outline_color=(190, 150, 100, 255)),
        (32, 8, 32, 32))
    add("tab_off", 128, 80, lambda c: c.shape(rrect(3, 10, 125, 90, 22), (140, 170, 210, 255), outline=2, drop=0), (32, 8, 32, 32))
    add("progress_bg", 64, 32, lambda c: c.shape(rrect(2, 2, 62, 29, 13), (40, 60, 90, 255), outline=1, drop=1, rim=False),
        (15, 15, 15, 15))
    for name, col in (("green", GREEN), ("yellow", YELLOW), ("blue", CYAN), ("white", WHITE)):
        add("progress_fill_" + name, 56, 24,
            lambda c, col=col: c.shape(rrect(1, 1, 55, 22, 10), col, outline=0, drop=1, outline_color=shade(col, 0.75)),
            (11, 11, 11, 11))
    add("hp_bg", 48, 16, lambda c: c.flat(rrect(1, 1, 47, 15, 7), (30, 30, 40, 230)), (7, 7, 7, 7))
    add("hp_fill", 44, 12, lambda c: c.flat(rrect(0, 0, 44, 12, 5), (240, 70, 60, 255)), (5, 5, 5, 5))
    add("toggle_on", 112, 60, lambda c: draw_toggle(c, True))
    add("toggle_off", 112, 60, lambda c: draw_toggle(c, False))
    add("icon_close", 72, 72, lambda c: (c.shape(ellipse(4, 4, 68, 66), RED, outline=2, drop=3), draw_cross(c, 36, 34, 13, WHITE)))
    add("icon_back", 72, 72, lambda c: (c.shape(ellipse(4, 4, 68, 66), BLUE, outline=2, drop=3),
                                        draw_arrow_left(c, 36, 34, 20, WHITE)))
    add("arrow_left", 72, 96, lambda c: draw_chevron(c, False))
    add("arrow_right", 72, 96, lambda c: draw_chevron(c, True))
    add("arrow_up", 64, 64, lambda c: draw_arrow_up(c, 32, 32, 26, GREEN))
    add("icon_lock", 64, 72, lambda c: draw_lock(c, 32, 38, 34))
    add("icon_check", 64, 64, lambda c: draw_check(c))
    add("icon_plus", 56, 56, lambda c: (c.shape(ellipse(3, 3, 53, 51), GREEN, outline=2, drop=2),
                                        c.shape(union(rrect(24, 12, 32, 42, 3), rrect(13, 23, 43, 31, 3)), WHITE, outline=0, drop=0)))
    add("icon_info", 56, 56, lambda c: (c.shape(ellipse(3, 3, 53, 51), BLUE, outline=2, drop=2), c.text(28, 27, "i", 30, WHITE)))
    add("icon_clock", 64, 64, lambda c: draw_clock(c, 32, 32, 27))
    add("icon_settings", 72, 72, lambda c: draw_gear(c, 36, 36, 30, GREY))
    add("icon_shop", 80, 80, lambda c: draw_shop(c))
    add("icon_research", 80, 80, lambda c: draw_flask(c))
    add("icon_spin", 80, 80, lambda c: draw_mini_wheel(c))
    add("icon_ad", 72, 72, lambda c: draw_video(c, 36, 36, 28))
    add("icon_gift", 80, 80, lambda c: draw_gift(c, 10, 8, 70, 72))
    add("icon_sound_on", 72, 72, lambda c: draw_speaker(c, True))
    add("icon_sound_off", 72, 72, lambda c: draw_speaker(c, False))
    add("icon_music_on", 72, 72, lambda c: draw_note(c, True))
    add("icon_music_off", 72, 72, lambda c: draw_note(c, False))
    add("icon_vibrate_on", 72, 72, lambda c: draw_phone(c, True))
    add("icon_vibrate_off", 72, 72, lambda c: draw_phone(c, False))
    add("icon_fight", 80, 80, lambda c: draw_fight(c))
    add("icon_meteorite", 80, 80, lambda c: draw_meteorite(c))
    add("icon_coin", 48, 48, lambda c: draw_coin(c, 24, 23, 20))
    add("icon_diamond", 48, 48, lambda c: draw_diamond(c, 24, 22, 21))
    add("icon_tornado", 64, 64, lambda c: draw_tornado(c, 32, 6, 58, 52, color=(120, 170, 255, 255)))
    add("star_full", 56, 56, lambda c: c.shape(poly(star_points(28, 30, 25, 11)), GOLD, outline=2, drop=2))
    add("star_empty", 56, 56, lambda c: c.shape(poly(star_points(28, 30, 25, 11)), (120, 120, 140, 255), outline=2, drop=2, rim=False))
    add("finger", 84, 100, draw_finger)
    add("tap_ring", 96, 96, lambda c: c.fill(c.mask(lambda d, k: d.ellipse(k.box(6, 6, 90, 90), outline=255, width=k.sw(7))),
                                              (255, 255, 255, 230)))
    add("glow", 128, 128, draw_glow)
    add("rays", 256, 256, draw_rays)
    add("shadow", 64, 32, draw_shadow)
    add("badge_red", 32, 32, lambda c: c.shape(ellipse(3, 3, 29, 28), RED, outline=1, drop=1))
    add("spin_wheel", 400, 400, draw_spin_wheel)
    add("spin_needle", 70, 92, draw_spin_needle)
    add("spin_pointer", 56, 72, lambda c: c.shape(poly([(6, 8), (50, 8), (28, 68)]), RED, outline=2, drop=2))
    add("spin_center", 96, 96, lambda c: (c.shape(ellipse(6, 6, 90, 88), GOLD, outline=2, drop=3),
                                          c.text(48, 46, "SPIN", 18, WHITE, outline=2, outline_color=GOLD_DARK)))
    add("spin_frame", 440, 440, lambda c: c.fill(c.mask(lambda d, k: d.ellipse(k.box(6, 6, 434, 434), outline=255, width=k.sw(14))),
                                                  (255, 220, 90, 255)))
    add("mask_circle", 64, 64, lambda c: c.flat(ellipse(0, 0, 64, 64), WHITE))
    add("cloud", 256, 128, draw_cloud)
    add("logo_tornado", 640, 360, draw_logo)
    add("loading_fill", 520, 36, draw_loading_fill)
    add("loading_sheen", 64, 36, draw_loading_sheen)
    add("loading_skyline", 750, 320, draw_loading_skyline)
    return out


def draw_arrow_left(c, cx, cy, s, color):
    pts = [(-1, 0), (-0.05, -0.85), (-0.05, -0.38), (0.9, -0.38), (0.9, 0.38), (-0.05, 0.38), (-0.05, 0.85)]
    c.shape(poly([(cx + x * s, cy + y * s) for x, y in pts]), color, outline=1, drop=1, outline_color=NAVY)


def draw_chevron(c, right):
    pts = [(18, 10), (58, 48), (18, 86), (8, 72), (34, 48), (8, 24)]
    if not right:
        pts = [(c.w - x, y) for x, y in pts]
    c.shape(poly(pts), WHITE, outline=2, drop=3, outline_color=(80, 110, 160, 255))


def draw_check(c):
    m = c.mask(lambda d, k: d.line([(k.s(12), k.s(32)), (k.s(26), k.s(48)), (k.s(54), k.s(14))], fill=255, width=k.sw(11),
                                   joint="curve"))
    c.blob(m, GREEN)


def draw_shop(c):
    c.shape(rrect(12, 26, 68, 72, 8), ORANGE)
    handle = c.mask(lambda d, k: d.arc(k.box(26, 8, 54, 40), 180, 360, fill=255, width=k.sw(6)))
    c.blob(handle, shade(ORANGE, 0.7), outline=1, drop=0)
    draw_coin(c, 40, 50, 13)


def draw_flask(c):
    c.shape(rrect(32, 6, 48, 14, 2), GREY, outline=1, drop=0)
    c.shape(union(rrect(34, 10, 46, 36, 2), poly([(34, 32), (46, 32), (70, 70), (10, 70)])), (220, 240, 255, 255))
    c.flat(poly([(24, 50), (56, 50), (66, 66), (14, 66)]), (110, 220, 120, 255))
    c.flat(ellipse(30, 54, 36, 60), (255, 255, 255, 200))


def draw_mini_wheel(c):
    cx = cy = 40
    r = 32
    c.shape(ellipse(cx - r, cy - r, cx + r, cy + r), RED, outline=2, drop=3)
    colors = [YELLOW, BLUE, GREEN, ORANGE, PURPLE, CYAN]
    for i in range(6):
        def seg(d, k, i=i):
            d.pieslice(k.box(cx - r + 5, cy - r + 5, cx + r - 5, cy + r - 5), i * 60, (i + 1) * 60, fill=255)
        c.fill(c.mask(seg), colors[i])
    c.shape(ellipse(cx - 7, cy - 7, cx + 7, cy + 7), GOLD, outline=1, drop=0)


def draw_fight(c):
    draw_tornado(c, 40, 8, 72, 56, color=(255, 140, 120, 255))
    draw_bolt(c, 58, 30, 16)


def draw_meteorite(c):
    c.shape(poly([(70, 8), (40, 30), (56, 34), (30, 50), (50, 50), (26, 66)]), ORANGE, outline=1, drop=0, inner=False)
    c.shape(ellipse(10, 40, 46, 74), (150, 110, 90, 255))
    c.flat(ellipse(18, 50, 26, 58), (110, 80, 60, 255))
    c.flat(ellipse(30, 58, 38, 66), (110, 80, 60, 255))


# ---------------------------------------------------------------- packing and output


def shelves(sizes, order, width):
    """Rows of sprites, tallest first, in a texture `width` wide: ({index: (x, y_top)}, height used)."""
    places, x, y, shelf = {}, PADDING, PADDING, 0
    for i in order:
        w, h = sizes[i]
        if w + 2 * PADDING > width:
            return None, None
        if x + w + PADDING > width:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        places[i] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    return places, y + shelf + PADDING


def pack(sizes):
    """The smallest power-of-two texture the shelves fit in: (width, height, {index: (x, y_top)})."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    best = None
    width = 128
    while width <= MAX_SIZE:
        places, used = shelves(sizes, order, width)
        if places is not None:
            height = 1
            while height < used:
                height *= 2
            if height <= MAX_SIZE:
                key = (width * height, max(width, height))
                if best is None or key < best[0]:
                    best = (key, width, height, places)
        width *= 2
    if best is None:
        sys.exit("atlas does not fit in %d x %d" % (MAX_SIZE, MAX_SIZE))
    return best[1], best[2], best[3]


def build(name, sprites):
    names = [s[0] for s in sprites]
    if len(set(names)) != len(names):
        sys.exit("atlas %s lists a sprite twice" % name)
    images = []
    for sname, w, h, fn, border in sprites:
        c = Canvas(w, h)
        fn(c)
        images.append(c.result())
    width, height, places = pack([(s[1], s[2]) for s in sprites])
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = []
    for i, (sname, w, h, fn, border) in enumerate(sprites):
        x, y_top = places[i]
        sheet.paste(images[i], (x, y_top))
        entry = {"name": sname, "rect": [x, height - y_top - h, w, h], "pivot": [0.5, 0.5]}
        if border:
            entry["border"] = list(border)
        entries.append(entry)
    os.makedirs(OUT_DIR, exist_ok=True)
    sheet.save(os.path.join(OUT_DIR, name + ".png"), format="PNG", optimize=True)
    doc = {"texture": name + ".png", "size": [width, height], "sprites": entries}
    with open(os.path.join(OUT_DIR, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n")
        f.write('  "texture": %s,\n  "size": %s,\n  "sprites": [\n' % (json.dumps(doc["texture"]), json.dumps(doc["size"])))
        f.write(",\n".join("    " + json.dumps(e) for e in entries))
        f.write("\n  ]\n}\n")
    print("%s: %d sprites, %d x %d" % (name, len(entries), width, height))


def main():
    build("Common", common_sprites())
    build("UI", ui_sprites())


if __name__ == "__main__":
    main()
