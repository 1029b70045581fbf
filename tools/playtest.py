#!/usr/bin/env python3
"""A playtest bot: plays the real game headless, as an attentive player would, and measures its pace.

    python3 tools/playtest.py [--binary PATH] [--until-world W] [--until-floors N] [--ads ready|none]
                              [--seed S] [--save DIR] [--assets DIR] [--max-minutes M]
                              [--json FILE] [--verbose]

It starts the game with `--headless --script -` on a fresh save folder and talks to it one line at a
time: it reads `state` (gold, the floor rows with their prices and tap paths, the fight, the next
world, the buttons on screen) and answers with a tap, a drag or a wait. Everything it does is a tap
on a button the player sees; it never touches the save.

The player buys the floor row that pays back soonest among those it can afford (a new floor as
soon as it can), a gold research level when one costs no more than that floor level (in the
research window, scrolled to its row), and the next world once that is the cheapest thing it can
pay for. It fights each boss on the strengthen panel (a fight level whenever one is affordable,
the video offers when videos are ready), takes gifts and treasures, plays the mini-game when its
button is lit, and with videos also takes fly rewards, spins the wheel (its ten daily turns spread
over the session) and prestiges a floor at level 25. With `--ads none` no video is ever ready, so
what needs one is left alone. It plays one unbroken session, so the offline reward never comes up.

Game time comes from the frames the game ran (60 a second), never from the wall clock. The bot
waits in steps of at most a few seconds, so it notices a gift or a fly reward as a player would.

At the end it prints the pacing table: game minutes at each floor bought, each boss beaten and each
world entered, the longest wait between two actions, and the share of gold from each source.
Exit status: 0 when the goal was reached, 1 when it gave up (time limit or the game ended), 2 on
bad arguments.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

FPS = 60
MAIN = "Win_MainWindow/Root/"
STRENGTHEN_SWITCH = MAIN + "UpgradePanel/Btn_TornadoUpgrade/Btn_tornadoButton/outline/BG"
FIGHT_GOLD = MAIN + "Strengthen/BG/Target/btnUpgrade"
FIGHT_VIDEO = MAIN + "Strengthen/BG/Target/btnAD"
METEORITE_VIDEO = MAIN + "Strengthen/BG/Target (1)/btnAD"
AD_TORNADO = MAIN + "UpgradePanel/Btn_ADTornado/Btn_tornadoButton/outline/BG"
GIFT = MAIN + "LeftPanel/Tip/*/BtnInformation"
FLY_REWARD = MAIN + "FlyReward/Button"
SPIN = MAIN + "RightPanel/btnSpin"
MINI_GAME = MAIN + "UpgradePanel/Btn_tornadoGame/Btn_tornadoButton/outline/BG"
NEXT_WORLD = MAIN + "btnRight"
RESEARCH = MAIN + "RightPanel/Btn_experiment"
# Scrolls the floor list by a few rows, in the 750 x 1334 units drags take (origin bottom-left).
SCROLL_UP = "drag 375 150 375 500 0.5"
SCROLL_DOWN = "drag 375 500 375 150 0.5"
RESEARCH_SCROLL_UP = "drag 375 300 375 700 0.5"
RESEARCH_SCROLL_DOWN = "drag 375 700 375 300 0.5"
# The stick's eight ways, in reference units from where the finger lands.
STEER = [(150, 0), (106, 106), (0, 150), (-106, 106), (-150, 0), (-106, -106), (0, -150), (106, -106)]
SOURCES = ("floors", "obstacles", "gifts", "fly rewards", "spins", "offline", "mini-game", "boss rewards")


class GameError(Exception):
    pass


class Game:
    """The game behind its interactive script channel: one line out, one JSON answer back."""

    def __init__(self, binary, save_dir, seed, ads, log, assets=None):
        command = [binary, "--headless", "--script", "-", "--save", save_dir, "--seed", str(seed), "--ads", ads]
        if assets:
            command += ["--assets", assets]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
                                        text=True, bufsize=1)
        self.frame = 0

    def send(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError as error:
            raise GameError("the game stopped reading (exit status %s)" % self.process.poll()) from error
        answer = self.process.stdout.readline()
        if not answer:
            raise GameError("the game ended without answering '%s' (exit status %s)" % (line, self.process.wait()))
        reply = json.loads(answer)
        if "frame" in reply:
            self.frame = reply["frame"]
        return reply

    def state(self):
        return self.send("state")

    def wait(self, seconds):
        return self.send("wait %.3f" % max(0.0, seconds))

    def tap(self, path):
        """True when the tap went in; False when the game refused it (gone, covered or disabled)."""
        return "error" not in self.send("tap " + path)

    def close(self):
        try:
            self.send("quit")
        except GameError:
            pass
        self.process.stdin.close()
        self.process.wait(timeout=60)


def buttons(state):
    return [b["path"] for b in state.get("buttons", [])]


def shown(state, path):
    """Whether a button matching the path (with `*` for one name) is on screen."""
    parts = path.split("/")
    for candidate in buttons(state):
        names = candidate.split("/")
        if len(names) == len(parts) and all(p in ("*", n) for p, n in zip(parts, names)):
            return True
    return False


def window_buttons(state, window):
    prefix = "Win_" + window + "/"
    return [b for b in state.get("buttons", []) if b["path"].startswith(prefix)]


class Player:
    def __init__(self, game, args):
        self.game = game
        self.args = args
        self.videos = args.ads == "ready"
        self.log = []  # (minutes, event)
        self.gold_by_source = {source: 0.0 for source in SOURCES}
        self.floor_minutes = {}  # (world, position) -> minutes
        self.boss_minutes = {}   # (world, boss index) -> minutes
        self.world_minutes = {1000: 0.0}
        self.last_action = 0
        self.longest_wait = (0, 0)  # frames, frame it ended at
        self.longest_wait_by_world = {}
        self.counts = {}
        self.rest_until = {}  # what -> frame before which the player leaves it alone
        self.last_window = None
        self.in_mini_game = False
        self.steer = 0
        self.window_turns = 0
        self.last_gold = 0.0
        self.last_paid = 0.0
        self.state = game.state()
        self.account(self.state, "obstacles", 0.0)

    # --- bookkeeping ---

    def minutes(self):
        return self.game.frame / FPS / 60.0

    def note(self, event):
        self.log.append((self.minutes(), event))
        if self.args.verbose:
            print("%7.2f  %s" % (self.minutes(), event), file=sys.stderr)

    def account(self, state, source, spent):
        """Splits the gold change since the last look into floor income and the source at hand."""
        paid = state["income"]["paid"]
        gained = state["gold"] - self.last_gold + spent - (paid - self.last_paid)
        self.gold_by_source["floors"] += paid - self.last_paid
        # A purchase's own look leaves the rest out: the price it was read at may be a frame old.
        if source and abs(gained) > 1e-6 * max(1.0, state["gold"]):
            self.gold_by_source[source] += gained
        self.last_gold, self.last_paid = state["gold"], paid

    def look(self, source="obstacles", spent=0.0):
        before = self.state
        self.state = self.game.state()
        self.account(self.state, source, spent)
        self.watch_bosses(before, self.state)
        return self.state

    def acted(self, what):
        waited = self.game.frame - self.last_action
        world = self.state["world"]
        if waited > self.longest_wait_by_world.get(world, (0, 0))[0]:
            self.longest_wait_by_world[world] = (waited, self.game.frame, what)
        if waited > self.longest_wait[0]:
            self.longest_wait = (waited, self.game.frame)
        self.last_action = self.game.frame
        self.counts[what] = self.counts.get(what, 0) + 1

    def tap(self, path, what, source="obstacles", spent=0.0, settle=2):
        if not self.game.tap(path):
            self.look(source)
            return False
        if settle:
            self.game.send("frames %d" % settle)
        self.acted(what)
        self.look(source, spent)
        return True

    def wait(self, seconds, source="obstacles"):
        self.game.wait(seconds)
        return self.look(source)

    # --- the play ---

    def run(self):
        limit = self.args.max_minutes * 60 * FPS
        while True:
            state = self.state
            if state["world"] >= self.args.until_world:
                self.world_minutes.setdefault(state["world"], self.minutes())
                return True
            if self.args.until_floors and self.floors_bought() >= self.args.until_floors:
                return True
            if self.game.frame > limit:
                self.note("gave up after %d minutes" % self.args.max_minutes)
                return False
            if not self.step(state):
                self.wait(self.pause(state))

    def floors_bought(self):
        return sum(1 for key in self.floor_minutes)

    def step(self, state):
        """One move; False when there is nothing to do now."""
        if state["state"] not in ("Main", "TornadoGame"):
            return self.idle(0.5, "mini-game" if self.in_mini_game else "obstacles")
        windows = [w for w in state["windows"] if w not in ("TopDataWindow", "MainWindow")]
        if windows:
            return self.answer_window(windows[-1], state)
        if state["state"] == "TornadoGame":
            return self.idle(0.5, "mini-game")
        self.in_mini_game = False
        if state["fight"] and state["fight"]["ongoing"]:
            return self.fight(state)
        return (self.take_rewards(state) or self.buy(state) or self.play_mini_game(state))

    def pause(self, state):
        """Seconds to the next thing worth looking at: the next affordable purchase, at most 5 s."""
        if state["fight"] and state["fight"]["ongoing"]:
            return 1.0
        rate = state["income"]["perSecond"] or 0.0
        prices = [row["price"] for row in state["rows"] if row["action"] in ("unlock", "upgrade")]
        cheapest = min(prices) if prices else None
        if cheapest is None or rate <= 0:
            return 5.0
        return min(5.0, max(0.5, (cheapest - state["gold"]) / rate))

    # --- windows that open over the city ---

    def answer_window(self, window, state):
        # A window that stays open through several answers (a daily limit, a tip over it): leave.
        self.window_turns = self.window_turns + 1 if window == self.last_window else 0
        self.last_window = window
        if self.window_turns > 6:
            self.rest_until[window] = self.game.frame + 10 * 60 * FPS
            self.window_turns = 0
            for path in [b["path"] for b in window_buttons(state, window)]:
                if path.endswith(("/btnClose", "/btnClose (1)", "/btnBack", "/btnNo")):
                    return self.tap(path, "close")
            return self.idle(1.0)
        offered = window_buttons(state, window)
        paths = [b["path"] for b in offered]

        def first(*names):
            for name in names:
                for path in paths:
                    if path.endswith("/" + name):
                        return path
            return None

        if window == "GameOverWindow":
            path = first("UIBtnBase")
            return self.tap(path, "boss reward", "boss rewards") if path else self.idle(0.5)
        if window == "GoldItemWindow":
            path = first("btnOK")
            return self.tap(path, "treasure", "gifts") if path else self.idle(0.5, "gifts")
        if window == "TipGiftWindow":
            path = first("btnOK")
            return self.tap(path, "gift", "gifts") if path else self.idle(0.5, "gifts")
        if window == "FlyRewardWindow":
            path = first("btnCollect", "btnBoost", "btnAutoCollect") if self.videos else None
            if path:
                return self.tap(path, "fly reward", "fly rewards")
            return self.tap(first("btnClose"), "close", "fly rewards") if first("btnClose") else self.idle(0.5)
        if window == "SpinWindow":
            return self.spin(first)
        if window == "OfflineWindow":
            path = (first("btnDouble", "btnAD") if self.videos else None) or first("btnGet", "btnCollect", "btnClose")
            return self.tap(path, "offline", "offline") if path else self.idle(0.5, "offline")
        if window == "NewSceneWindow":
            path = first("btnUnlock")
            price = self.state["nextWorld"]["price"] if self.state["nextWorld"] else 0.0
            if path and self.state["nextWorld"] and self.state["nextWorld"]["affordable"]:
                world = self.state["world"]
                if self.tap(path, "world", None, spent=price):
                    self.note("bought world %d" % (world + 1))
                    return True
            return self.tap(first("btnBack", "btnClose"), "close") if first("btnBack", "btnClose") else self.idle(0.5)
        if window == "ResetFloorWindow":
            path = first("btnReset") if self.videos else None
            if path and self.tap(path, "prestige"):
                self.note("prestige")
                return True
            return self.tap(first("btnClose"), "close") if first("btnClose") else self.idle(0.5)
        if window == "UpgradeWindow":
            return self.research(first)
        if window in ("TornadoGameWindow", "TornadoWindow", "OverWindow"):
            self.window_turns = 0  # the game itself keeps its window open a minute
            return self.mini_game_window(window, first)
        # Anything else (a tip, the rating prompt, an offer): the way out a player would take.
        path = first("btnNo", "btnClose", "btnOK", "btnOk", "btnBack", "btnHire")
        if path:
            if self.args.verbose:
                self.note("closing %s by %s" % (window, path))
            return self.tap(path, "close")
        return self.idle(0.5)

    def idle(self, seconds, source="obstacles"):
        self.wait(seconds, source)
        return True

    def spin(self, first):
        path = first("btnHire")
        if path and self.videos and self.rested("spin turn") and not self.spins_left_today_zero():
            if self.tap(path, "spin", "spins"):
                self.wait(3.2, "spins")
                # Ten turns a day, each paid in seconds of income: spread over the session, they
                # pay more later.
                self.rest_until["spin turn"] = self.game.frame + 6 * 60 * FPS
                return True
        self.rest_until["spin"] = self.game.frame + 6 * 60 * FPS
        close = first("btnClose")
        return self.tap(close, "close", "spins") if close else self.idle(0.5, "spins")

    def spins_left_today_zero(self):
        # The wheel says "N/10": the videos left today.
        answer = self.game.send("text Win_SpinWindow/Root/BG/txtRewardCount")
        text = answer.get("text", "")
        return "0/" in text and not any(ch.isdigit() and ch != "0" for ch in text.split("/")[0])

    # --- rewards on the main screen ---

    def take_rewards(self, state):
        if shown(state, GIFT) and self.tap(GIFT, "open gift", "gifts"):
            self.wait(2.2, "gifts")
            return True
        if self.videos and shown(state, FLY_REWARD) and self.rested("FlyRewardWindow") and self.tap(FLY_REWARD, "open fly reward", "fly rewards"):
            self.wait(0.5, "fly rewards")
            return True
        if self.videos and shown(state, SPIN) and self.rested("spin"):
            if self.tap(SPIN, "open spin", "spins"):
                self.wait(0.5, "spins")
                return True
        return False

    def rested(self, what):
        return self.game.frame >= self.rest_until.get(what, 0)

    # --- floors and worlds ---

    def buy(self, state):
        rows = state["rows"]
        for row in rows:
            if row["action"] == "prestige" and self.videos:
                return self.open_row(row, "open prestige")
        unlocks = [row for row in rows if row["action"] == "unlock" and row["affordable"]]
        if unlocks:
            row = unlocks[0]
            if self.open_row(row, "floor", spent=row["price"]):
                self.floor_minutes[(state["world"], row["position"])] = self.minutes()
                self.note("bought floor %d of world %d" % (row["position"], state["world"]))
                return True
            return False
        upgrades = [row for row in rows if row["action"] == "upgrade" and row["affordable"]]
        world = state["nextWorld"]
        if world and world["offered"] and not world["unlocked"] and world["affordable"]:
            if not upgrades or min(row["price"] for row in upgrades) >= world["price"]:
                return self.tap(NEXT_WORLD, "open world")
        if world and world["unlocked"] and state["world"] < self.args.until_world:
            self.world_minutes.setdefault(world["world"], self.minutes())
            return self.tap(NEXT_WORLD, "next world")
        research = self.affordable_research(state)
        if research and (not upgrades or research["price"] <= max(upgrades, key=self.value)["price"]):
            if self.rested("UpgradeWindow") and self.tap(RESEARCH, "open research"):
                self.wait(0.6)
                return True
        if not upgrades:
            return False
        best = max(upgrades, key=self.value)
        return self.open_row(best, "upgrade", spent=best["price"])

    @staticmethod
    def affordable_research(state):
        rows = [row for row in state.get("research", []) if row["affordable"]]
        return min(rows, key=lambda row: row["price"]) if rows else None

    def research_level(self, row):
        return next((r["level"] for r in self.state["research"] if r["index"] == row["index"]), 0)

    def research(self, first):
        """In the research window: the cheapest affordable row, scrolled to; then out."""
        row = self.affordable_research(self.state)
        upgrades = [r["price"] for r in self.state["rows"] if r["action"] in ("unlock", "upgrade") and r["affordable"]]
        if row and upgrades and row["price"] > max(upgrades):
            row = None  # the floors come first
        for turn in range(6):
            if not row:
                break
            tap = row["tap"]
            if tap and tap["reachable"] and tap["enabled"]:
                # A row below the list's visible part still answers the ray, not the tap: the
                # level says whether the tap bought it.
                if self.tap(tap["path"], "research", None, spent=row["price"]):
                    if self.research_level(row) > row["level"]:
                        self.note("research %s to level %d" % (row["name"], row["level"] + 1))
                        return True
            self.game.send(RESEARCH_SCROLL_UP if turn < 3 else RESEARCH_SCROLL_DOWN)
            self.game.send("wait 0.3")
            self.look()
            row = next((r for r in self.state["research"] if r["index"] == row["index"]), None)
        close = first("btnClose (1)", "btnClose", "btnBack")
        if row:
            self.rest_until["UpgradeWindow"] = self.game.frame + 20 * FPS
        return self.tap(close, "close") if close else self.idle(0.5)

    @staticmethod
    def value(row):
        # Income per second a level adds (7 a level on 7L + 3), per gold it costs.
        level = row["level"]
        return row["incomePerSecond"] * 7.0 / (7.0 * level + 3.0) / max(row["price"], 1e-9)

    def open_row(self, row, what, spent=0.0):
        """Taps the row's button, scrolling the list until it can be reached."""
        for _ in range(8):
            tap = row["tap"]
            if tap and tap["reachable"] and tap["enabled"]:
                return self.tap(tap["path"], what, None if spent else "obstacles", spent=spent)
            visible = [r["position"] for r in self.state["rows"] if r["tap"] and r["tap"]["reachable"]]
            below = not visible or row["position"] > max(visible)
            self.game.send(SCROLL_UP if below else SCROLL_DOWN)
            self.game.send("frames 30")
            self.look()
            row = next(r for r in self.state["rows"] if r["position"] == row["position"])
        self.note("cannot reach the button of floor %d" % row["position"])
        return False

    # --- bosses ---

    def fight(self, state):
        fight = state["fight"]
        if not shown(state, FIGHT_GOLD) and not shown(state, FIGHT_VIDEO):
            if shown(state, STRENGTHEN_SWITCH):
                return self.tap(STRENGTHEN_SWITCH, "strengthen panel")
            return False
        if self.videos and shown(state, AD_TORNADO):
            if self.tap(AD_TORNADO, "open ad tornado"):
                return True
        if fight.get("canUpgrade") and shown(state, FIGHT_GOLD):
            return self.tap(FIGHT_GOLD, "fight level", None, spent=fight["price"])
        if self.videos and fight.get("videoLevels", 0) > 0 and shown(state, FIGHT_VIDEO):
            return self.tap(FIGHT_VIDEO, "fight video")
        if self.videos and shown(state, METEORITE_VIDEO):
            return self.tap(METEORITE_VIDEO, "meteorite video")
        return False

    # --- the mini-game ---

    def play_mini_game(self, state):
        if not shown(state, MINI_GAME):
            return False
        return self.tap(MINI_GAME, "open mini-game", "mini-game", settle=30)

    def mini_game_window(self, window, first):
        if window == "TornadoGameWindow":
            path = first("btnSelect")
            if path and self.tap(path, "mini-game", "mini-game"):
                self.in_mini_game = True
                self.note("mini-game")
                return True
            close = first("btnClose", "btnBack")
            return self.tap(close, "close", "mini-game") if close else self.idle(0.5, "mini-game")
        if window == "TornadoWindow":
            # Sweeps the arena: the stick held three seconds a way, the way turning by 135
            # degrees each time, so the tornado crosses the arena instead of circling one spot.
            self.steer = (self.steer + 3) % 8
            dx, dy = STEER[self.steer]
            self.game.send("drag 375 500 %d %d 3" % (375 + dx, 500 + dy))
            self.acted("steer")
            self.look("mini-game")
            return True
        path = (first("btnADGet") if self.videos else None) or first("btnGet (1)", "btnGet")
        if path and self.tap(path, "mini-game reward", "mini-game"):
            self.wait(1.5, "mini-game")  # the city comes back a second after collecting
            return True
        return self.idle(0.5, "mini-game")

    # --- the report ---

    def table(self):
        out = []
        out.append("playtest: --ads %s, seed %d, %.1f game minutes" % (self.args.ads, self.args.seed, self.minutes()))
        worlds = sorted(set(w for w, _ in self.floor_minutes) | set(self.world_minutes))
        out.append("world | entered | minutes at which floors 1-10 were bought (game minutes since start)     | bosses beaten at")
        for world in worlds:
            cells = []
            for position in range(1, 11):
                minute = self.floor_minutes.get((world, position))
                cells.append("    - " if minute is None else " %5.1f" % minute)
            bosses = " ".join("%.1f" % m for (w, _), m in sorted(self.boss_minutes.items()) if w == world)
            entered = self.world_minutes.get(world)
            out.append("%5d | %7s |%s | %s" % (world, "-" if entered is None else "%.1f" % entered, "".join(cells),
                                                bosses or "-"))
        for world in worlds:
            if world + 1 in self.world_minutes and world in self.world_minutes:
                out.append("world %d took %.1f game minutes" % (world, self.world_minutes[world + 1] -
                                                                 self.world_minutes[world]))
        for world, (frames, at, what) in sorted(self.longest_wait_by_world.items()):
            out.append("longest wait between two actions in world %d: %.1f s (ended by: %s at minute %.1f)" %
                       (world, frames / FPS, what, at / FPS / 60))
        total = sum(max(0.0, v) for v in self.gold_by_source.values()) or 1.0
        out.append("gold by source: " + ", ".join("%s %.1f %%" % (source, 100 * max(0.0, self.gold_by_source[source]) / total)
                                                for source in SOURCES))
        out.append("actions: " + ", ".join("%s %d" % (k, v) for k, v in sorted(self.counts.items())))
        return "\n".join(out)

    def watch_bosses(self, before, after):
        """A boss is beaten when the fight that was on in a world is over in the same world."""
        was = before["fight"] and before["fight"]["ongoing"]
        now = after["fight"] and after["fight"]["ongoing"]
        if was and not now and before["world"] == after["world"]:
            index = before["boss"]["index"] if before.get("boss") else len(self.boss_minutes) + 2
            self.boss_minutes[(before["world"], index)] = self.minutes()
            self.note("beat boss %d of world %d" % (index, before["world"]))


def parse(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_binary = os.path.join(here, "..", "build", "release", "src", "app", "tornado")
    parser = argparse.ArgumentParser(description="Plays the real game headless and prints its pacing.")
    parser.add_argument("--binary", default=default_binary, help="the game program (default: build/release)")
    parser.add_argument("--until-world", type=int, default=1001, help="stop when this world is reached")
    parser.add_argument("--until-floors", type=int, default=0, help="stop after this many floors bought")
    parser.add_argument("--ads", choices=("ready", "none"), default="none", help="whether videos are ready")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--save", help="save folder (default: a fresh temporary one)")
    parser.add_argument("--assets", help="the game's content folder, to try changed tables")
    parser.add_argument("--max-minutes", type=float, default=600, help="give up after this much game time")
    parser.add_argument("--json", help="also write the figures as JSON to this file")
    parser.add_argument("--verbose", action="store_true", help="log every event to standard error")
    return parser.parse_args(argv)


def main(argv):
    args = parse(argv)
    if not os.access(args.binary, os.X_OK):
        print("playtest: no program at %s (--binary PATH)" % args.binary, file=sys.stderr)
        return 2
    save = args.save or tempfile.mkdtemp(prefix="tornado-playtest-")
    if args.save and os.path.exists(os.path.join(save, "save.db")):
        print("playtest: %s already holds a save; the bot starts from a fresh one" % save, file=sys.stderr)
        return 2
    os.makedirs(save, exist_ok=True)
    with open(os.path.join(save, "playtest-stderr.txt"), "w") as log:
        game = Game(args.binary, save, args.seed, args.ads, log, args.assets)
        player = Player(game, args)
        try:
            reached = player.run()
        except GameError as error:
            print("playtest: %s" % error, file=sys.stderr)
            reached = False
        finally:
            game.close()
    print(player.table())
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"minutes": player.minutes(), "floors": {"%d/%d" % k: v for k, v in player.floor_minutes.items()},
                       "worlds": player.world_minutes, "gold": player.gold_by_source,
                       "longestWaitSeconds": player.longest_wait[0] / FPS, "reached": reached}, out, indent=1)
    if not args.save:
        shutil.rmtree(save, ignore_errors=True)
    return 0 if reached else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
