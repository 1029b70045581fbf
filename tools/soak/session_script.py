"""Random play scripts for one session of the game, drawn from a seeded generator.

A script plays through the real user interface: floor purchases and upgrades, the shop (diamond
packs, ad removal, time warps), research, the boss fight, the next world, camera drags, focus
changes and clock moves. It begins with a `state` on the first frame and ends with a `state`
and `quit`, so a run's output tells how far it got.

Each line is a (text, tag, part) triple; the tag says which balance a tap may spend ("gold",
"diamonds") so that the checks know what may legitimately fall after a given `state`; the part
(action, optional step) lets a step that cannot run be dropped alone, or else its whole action.
"""

import math
import os

FLOOR_ROW = "Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_%d/%s"
FIGHT_BUTTON = "Win_MainWindow/Root/UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG"
FIGHT_UPGRADE = "Win_MainWindow/Root/Strengthen/BG/Target/btnUpgrade"
SHOP = "Win_ShopWindow/Root/Scroll/groups/"
RESEARCH_ROW = "Win_UpgradeWindow/Root/BG/%s/panel/upgrades/Content/upgrade_%d/BG/Btns/btnUpgrade"
MAX_FLOOR_LEVEL = 25
# The whole-game reset starts beyond the last world; the soak stays clear of it, since it is the
# one rule besides prestige that lowers levels.
LAST_WORLD_TO_BUY = 1020
VISIBLE_ROWS = 3
FLOORS_PER_THEME = 10


class Script:
    def __init__(self, save):
        self.lines = []
        self.action = 0
        self.sub = 0
        # What the script may still spend, by the game's own prices: a tap the balance cannot
        # pay is a button that does not take taps, which would end the script.
        self.budget = save.gold
        self.diamonds = save.diamonds
        self.world_changed = False
        # The bottom panel shows the floor list, or the strengthen panel while the world has a
        # boss; None once the game may have switched it on its own (a boss came or fell).
        self.floors_shown = not save.has_boss(save.world)

    def begin_action(self):
        self.action += 1
        self.sub = 0

    def optional(self):
        """The lines from here to the next optional() or action may be dropped on their own."""
        self.sub += 1

    def add(self, text, tag=None):
        self.lines.append((text, tag, (self.action, self.sub)))

    def drop_action_of(self, index, window_missing):
        """Drops what line `index` (0-based) belongs to: its optional part, or its whole action
        when the window it taps in is not there (missing, or this is the action's first tap in
        it, so the tap that should have opened it did not); a framing line goes alone."""
        action, sub = self.lines[index][2]
        window = window_of(self.lines[index][0])
        earlier = [line for line, _, part in self.lines[:index] if part[0] == action]
        if window and window != "Win_MainWindow" and not any(window_of(line) == window for line in earlier):
            window_missing = True
        if action == 0:
            del self.lines[index]
        elif sub and not window_missing:
            self.lines = [line for line in self.lines if line[2] != (action, sub)]
        else:
            self.lines = [line for line in self.lines if line[2][0] != action]

    def afford(self, cost):
        if cost > self.budget:
            return False
        self.budget -= cost
        return True

    def wait(self, seconds):
        self.add("wait %.2f" % seconds)

    def frames(self, count):
        self.add("frames %d" % count)

    def tap(self, path, tag=None, settle=2):
        self.add("tap " + path, tag)
        if settle:
            self.frames(settle)

    def state(self):
        self.add("state")

    def text(self):
        return "".join(line + "\n" for line, _, _ in self.lines)


def window_of(line):
    words = line.split(" ", 1)
    return words[1].split("/", 1)[0] if words[0] == "tap" and len(words) > 1 else None


def load_grind_rates():
    """FloorID -> GrindRate of the floor table's rows (three themes of ten floors)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "refdata", "floor.txt")
    rates = {}
    with open(path) as table:
        for line in table.read().splitlines()[2:]:
            cells = line.split("\t")
            if len(cells) >= 3 and cells[0].isdigit():
                rates[int(cells[0])] = int(cells[2])
    return rates


def load_research():
    """Rows of the research table: (Index, WorldID, UpgradeType, BaseCost, Max, GrindRate)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "refdata", "upgrade.txt")
    rows = []
    with open(path) as table:
        for line in table.read().splitlines()[2:]:
            cells = line.split("\t")
            if len(cells) >= 11 and cells[0].isdigit():
                rows.append((int(cells[0]), int(cells[1]), cells[2], float(cells[6]), int(cells[9]), float(cells[10])))
    return sorted(rows)


GRIND = load_grind_rates()
RESEARCH = load_research()
THEMES = 3


def row_id(world, position):
    return FLOORS_PER_THEME * ((world - 1000) % THEMES) + position


def global_floor(world, position):
    return FLOORS_PER_THEME * (world - 1000) + position


def unlock_cost(world, position):
    """FloorInfo::GetUnlockCost, with a margin for the float steps of the game's own sum."""
    if world == 1000 and position == 1:
        return 0.0
    previous = row_id(world, position) - 1 if position > 1 else FLOORS_PER_THEME
    grind = GRIND.get(previous, 10) * 3 + 1
    return 1.01 * 10.0 ** (global_floor(world, position) + 1) * 2 * grind


def upgrade_cost(world, position, level):
    """FloorInfo::GetUpgradeCost without prestige (the soak never prestiges)."""
    return 1.01 * 10.0 ** global_floor(world, position) * 4 * GRIND.get(row_id(world, position), 10) * 3 * level


def research_rows(save, tab):
    """The research window's rows of a tab, in order: every world's rows, then this world's."""
    return [row for row in RESEARCH if row[2] == tab and row[1] in (0, save.world)]


def research_cost(save, row, level):
    """UpgradeInfo::GetCost without the research discount, so never below the game's price."""
    index, world, kind, base, most, grind = row
    if kind == "Epic":
        return base + grind * level
    exponent = 2.0 * grind * (level + 1) * 0.43
    whole = math.floor(exponent)
    return 1.01 * 10.0 ** ((save.world - 1000) * 10) * base * 10.0 ** whole * (1 + exponent - whole)


def upgradable(save):
    """Positions of the current world's bought floors that take upgrades (no boss blocks them)."""
    world = save.world
    out = []
    for position, level in enumerate(save.floors(world), start=1):
        lift = save.int_value("World_%dFloor_%dLiftBan" % (world, global_floor(world, position)), 1)
        if 0 < level < MAX_FLOOR_LEVEL and lift == 1:
            out.append(position)
    return out


def first_unbought(save):
    for position, level in enumerate(save.floors(save.world), start=1):
        if level == 0:
            return position
    return None


def scroll_rows(script, rng, down):
    y1, y2 = (150, 500) if down else (500, 150)
    script.add("drag %d %d %d %d %.2f" % (rng.randint(300, 450), y1, rng.randint(300, 450), y2, rng.uniform(0.2, 0.6)))
    script.frames(30)


def show_panel(script, floors):
    """Brings up the floor list (or the strengthen panel); False when the panel is unknown."""
    if script.floors_shown is None:
        return False
    if script.floors_shown != floors:
        script.tap(FIGHT_BUTTON)
        script.floors_shown = floors
    return True


def act_upgrade(script, rng, save):
    rows = upgradable(save)
    if script.world_changed or not rows or not show_panel(script, True):
        return act_wait(script, rng, save)
    far = [p for p in rows if p > VISIBLE_ROWS]
    near = [p for p in rows if p <= VISIBLE_ROWS]
    if far and (not near or rng.random() < 0.4):
        scroll_rows(script, rng, True)
        rows = far
    else:
        rows = near
    levels = save.floors(save.world)
    for _ in range(rng.randint(1, 6)):
        position = rng.choice(rows)
        if levels[position - 1] >= MAX_FLOOR_LEVEL or not script.afford(upgrade_cost(save.world, position, levels[position - 1])):
            continue
        levels[position - 1] += 1
        script.optional()
        script.tap(FLOOR_ROW % (position, "btnUpgrade"), "gold", settle=rng.choice((1, 2, 3)))


def act_unlock(script, rng, save):
    position = first_unbought(save)
    if script.world_changed or position is None or script.floors_shown is None:
        return act_wait(script, rng, save)
    if not script.afford(unlock_cost(save.world, position)):
        return act_wait(script, rng, save)
    show_panel(script, True)
    if position > VISIBLE_ROWS:
        scroll_rows(script, rng, True)
    script.tap(FLOOR_ROW % (position, "btnUnlock"), "gold")
    if position > 1:
        # A second floor brings a boss, and with it the strengthen panel's guide.
        script.floors_shown = None
    script.wait(rng.uniform(0.2, 3.0))


def spend_unknown(script):
    """A purchase whose price the soak does not model: later floor taps assume it took much."""
    script.budget *= 0.3


def act_fight(script, rng, save):
    if script.world_changed or not show_panel(script, False):
        return act_wait(script, rng, save)
    for _ in range(rng.randint(1, 5)):
        script.optional()
        script.tap(FIGHT_UPGRADE, "gold")
        spend_unknown(script)
    script.sub = 0
    script.wait(rng.uniform(5, 40))
    # The boss may fall in the wait, which brings the floor list back.
    script.floors_shown = None
    script.begin_action()
    script.tap("Win_GameOverWindow/Root/UIBtnBase")
    script.frames(30)


def owns(save, product):
    return any(p == product and state == "granted" for p, state in save.ledger.values())


def shop_choices(save, now):
    """The shop's purchases that have a button for this save."""
    choices = [("IAP/**/btnBuy", None, 10)]
    if not owns(save, "tornadonoadsplus"):
        if save.number("Remove_AD_Time") < now:
            choices.append(("NoAds/plane/noads/BG/btnBuy", None, 3))
        choices.append(("NoAds/plane/noadsplus/BG/btnBuy", None, 0.4))
    if save.diamonds >= 60:
        choices.append(("TimeWarp/**/btnBuy", "diamonds", 4))
    return choices


def act_shop(script, rng, save):
    choices = shop_choices(save, script.now)
    total = sum(weight for _, _, weight in choices)
    point = rng.uniform(0, total)
    for button, tag, weight in choices:
        point -= weight
        if point <= 0:
            break
    script.tap("Win_MainWindow/Root/LeftPanel/BtnShop", settle=0)
    script.wait(1.0)
    script.optional()
    script.tap(SHOP + button, tag, settle=3)
    if tag is None:
        script.tap("Win_IAPWaitWindow/**/btnClose")
    script.sub = 0
    if rng.random() < 0.4:
        script.state()
    script.wait(0.5)
    script.tap("Win_ShopWindow/Root/btnClose", settle=0)
    script.wait(0.5)


def act_research(script, rng, save):
    tab = "Epic" if rng.random() < 0.25 else "Common"
    rows = research_rows(save, tab)
    levels = {row[0]: save.int_value("%d_UpgradeLv" % row[0]) for row in rows}
    wanted = []
    for _ in range(rng.randint(1, 4)):
        place = rng.randint(1, len(rows))
        row = rows[place - 1]
        if levels[row[0]] >= row[4]:
            continue
        cost = research_cost(save, row, levels[row[0]])
        if tab == "Epic":
            if cost > script.diamonds:
                continue
            script.diamonds -= cost
        elif not script.afford(cost):
            continue
        levels[row[0]] += 1
        wanted.append(place)
    if not wanted:
        return act_wait(script, rng, save)
    script.tap("Win_MainWindow/Root/RightPanel/Btn_experiment", settle=0)
    script.wait(0.5)
    if tab == "Epic":
        script.tap("Win_UpgradeWindow/Root/BG/btnEpic", settle=0)
        script.wait(0.3)
    scrolled = False
    for place in sorted(wanted):
        if place > 4 and not scrolled:
            script.add("drag 375 300 375 700 %.2f" % rng.uniform(0.3, 0.6))
            script.wait(0.2)
            scrolled = True
        script.optional()
        script.tap(RESEARCH_ROW % (tab, place), "diamonds" if tab == "Epic" else "gold")
    script.sub = 0
    script.tap("Win_UpgradeWindow/Root/BG/btnClose (1)", settle=0)
    script.wait(0.5)


def act_next_world(script, rng, save):
    if script.world_changed:
        return act_wait(script, rng, save)
    script.world_changed = True
    script.tap("Win_MainWindow/Root/btnRight", settle=0)
    script.wait(0.5)
    if save.world + 1 in save.unlocked_worlds():
        # Bought before: the button moves there at once.
        script.wait(rng.uniform(0.3, 3.0))
        return
    if rng.random() < 0.15 or not script.afford(unlock_cost(save.world + 1, 1)):
        script.tap("Win_NewSceneWindow/Root/Bg/btnBack", settle=0)
        script.wait(0.5)
        return
    script.tap("Win_NewSceneWindow/Root/Bg/btnUnlock", "gold", settle=0)
    script.wait(rng.uniform(0.3, 3.0))


def act_city_drag(script, rng, save):
    x1, x2 = rng.randint(50, 700), rng.randint(50, 700)
    y1, y2 = rng.randint(650, 1250), rng.randint(650, 1250)
    script.add("drag %d %d %d %d %.2f" % (x1, y1, x2, y2, rng.uniform(0.05, 1.5)))


def act_away(script, rng, save):
    script.add("focus lost")
    if rng.random() < 0.7:
        script.add("clock +%d" % rng.choice((5, 60, 299, 301, 600, 3600, 86400)))
    script.frames(rng.randint(0, 5))
    script.add("focus gained")
    script.wait(0.5)
    if rng.random() < 0.6:
        # An action of its own: the offer needs income and a long enough absence.
        script.begin_action()
        script.tap("Win_OfflineWindow/Root/BG/btnClose")


def act_fly_reward(script, rng, save):
    script.tap("Win_MainWindow/Root/FlyReward/Button", settle=0)
    script.wait(0.5)
    script.optional()
    script.tap("Win_FlyRewardWindow/Root/BG/" + rng.choice(("btnCollect", "btnBoost", "btnClose")))
    script.wait(0.5)


def act_wait(script, rng, save):
    if rng.random() < 0.3:
        script.frames(rng.randint(1, 20))
    else:
        script.wait(rng.uniform(0.2, 12.0))


def choose_actions(save):
    """Weights of the actions that make sense for the save as the session starts."""
    world = save.world
    unlocked = sum(1 for level in save.floors(world) if level > 0)
    boss = save.has_boss(world)
    actions = [(act_upgrade, 6), (act_wait, 5), (act_city_drag, 2), (act_away, 1.5),
               (act_shop, 2), (act_research, 2), (act_fly_reward, 0.2)]
    if not boss and first_unbought(save) is not None:
        actions.append((act_unlock, 3))
    if boss:
        actions.append((act_fight, 3))
    if unlocked >= 3 and world < LAST_WORLD_TO_BUY:
        actions.append((act_next_world, 2.5))
    return actions


def pick(rng, weighted):
    total = sum(weight for _, weight in weighted)
    point = rng.uniform(0, total)
    for action, weight in weighted:
        point -= weight
        if point <= 0:
            return action
    return weighted[-1][0]


def session_script(rng, save, target_seconds, now):
    """A script of about `target_seconds` of game time for the save `save` (a Snapshot);
    `now` is the wall clock in Unix seconds, which the game's clock starts from."""
    script = Script(save)
    script.now = now
    script.frames(1)
    script.state()
    # The loading screen takes a second and a half; sometimes the script starts playing early.
    script.wait(rng.choice((1.6, 1.7, 2.0, 3.0)))
    script.state()
    weighted = choose_actions(save)
    while planned_seconds(script) < target_seconds:
        script.begin_action()
        pick(rng, weighted)(script, rng, save)
        if rng.random() < 0.5:
            script.state()
    script.action = script.sub = 0
    script.state()
    script.add("quit")
    return script


def planned_seconds(script):
    total = 0.0
    for line, _, _ in script.lines:
        words = line.split()
        if words[0] == "wait":
            total += float(words[1])
        elif words[0] == "frames":
            total += int(words[1]) / 60.0
        elif words[0] == "tap":
            total += 2 / 60.0
        elif words[0] == "drag":
            total += float(words[5]) + 2 / 60.0
    return total
