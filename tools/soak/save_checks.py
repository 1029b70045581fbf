"""Reading a save folder and judging it against what the game last said it had committed.

A snapshot is taken from a copy of the folder, so the game's own start-up is the first to
recover a write-ahead log left by a killed run.
"""

import glob
import os
import re
import shutil
import sqlite3

FIRST_WORLD = 1000
FLOORS_PER_WORLD = 10
# Diamonds each pack of the desktop catalogue grants (src/monetisation/IAPManager.cpp).
DIAMOND_PACKS = {
    "tornadoiap1": 200, "tornadoiap2": 550, "tornadoiap3": 1150,
    "tornadoiap4": 2400, "tornadoiap5": 6000, "tornadoiap6": 13000,
}
SAVE_FILES = ("save.db", "save.db-wal", "save.db-shm")

FLOOR_KEY = re.compile(r"^World_(\d+)Floor_(\d+)Level$")
UNLOCK_KEY = re.compile(r"^World_(\d+)_IsUnlock$")
# Keys that only ever grow while no prestige or whole-game reset runs: floor levels, research
# levels and the fight tornado's levels.
LEVEL_KEY = re.compile(r"^(World_\d+Floor_\d+Level|\d+_UpgradeLv|.*TORNADO_(FIGHT|ROTATO)_LEVEL.*)$")
# A float compare with room for the text round trip of a double.
RELATIVE_SLACK = 1e-12


def copy_save(folder, target):
    """Copies the save's files as they are on disk (the database and its log)."""
    os.makedirs(target, exist_ok=True)
    for name in SAVE_FILES:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            shutil.copy2(path, os.path.join(target, name))


def corrupt_files(folder):
    return sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "save.db.corrupt-*")))


def floor_position_key(world, position):
    return "World_%dFloor_%dLevel" % (world, FLOORS_PER_WORLD * (world - FIRST_WORLD) + position)


class Snapshot:
    """What one save file holds, read once."""

    def __init__(self, integrity, kv, ledger):
        self.integrity = integrity
        self.kv = kv
        self.ledger = ledger

    def number(self, key, default=0.0):
        value = self.kv.get(key)
        if value is None:
            return default
        try:
            return float(value)
        except (TypeError, ValueError):
            return default

    def int_value(self, key, default=0):
        value = self.kv.get(key)
        return value if isinstance(value, int) else default

    @property
    def gold(self):
        return self.number("Gold")

    @property
    def diamonds(self):
        return self.number("Diamond")

    @property
    def world(self):
        return self.int_value("CurrentWorldID", FIRST_WORLD)

    def floors(self, world):
        return [self.int_value(floor_position_key(world, p)) for p in range(1, FLOORS_PER_WORLD + 1)]

    def levels(self):
        return {k: v for k, v in self.kv.items() if LEVEL_KEY.match(k) and isinstance(v, int)}

    def unlocked_worlds(self):
        return {int(m.group(1)) for k, v in self.kv.items() if (m := UNLOCK_KEY.match(k)) and v == 1}

    def has_boss(self, world):
        return self.int_value("World_%d_HasBoss" % world) == 1

    def open_diamonds(self):
        """Diamonds of orders paid for but not yet granted: the next start grants them."""
        return sum(DIAMOND_PACKS.get(p, 0) for p, s in self.ledger.values() if s in ("paid", "pending"))


def read_snapshot(folder):
    """Reads save.db in `folder`; the folder should be a copy when the game may run on it."""
    path = os.path.join(folder, "save.db")
    if not os.path.exists(path):
        return Snapshot("missing", {}, {})
    db = sqlite3.connect(path)
    try:
        integrity = "; ".join(r[0] for r in db.execute("PRAGMA integrity_check"))
        kv = {}
        for key, kind, value in db.execute("SELECT key, kind, value FROM kv"):
            kv[key] = value
        ledger = {}
        tables = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        if "purchases" in tables:
            for order, product, state in db.execute("SELECT order_id, product_id, state FROM purchases"):
                ledger[order] = (product, state)
        return Snapshot(integrity, kv, ledger)
    except sqlite3.DatabaseError as error:
        return Snapshot("unreadable: %s" % error, {}, {})
    finally:
        db.close()


def below(value, floor_value):
    return value < floor_value - abs(floor_value) * RELATIVE_SLACK


class Verdict:
    """Counts checks; keeps the text of each one that failed."""

    def __init__(self):
        self.passed = 0
        self.failures = []

    def check(self, ok, text):
        if ok:
            self.passed += 1
        else:
            self.failures.append(text)
        return ok


def check_file_health(verdict, snapshot, folder, when):
    verdict.check(snapshot.integrity == "ok", "%s: integrity_check says %r" % (when, snapshot.integrity))
    corrupt = corrupt_files(folder)
    verdict.check(not corrupt, "%s: the store moved the save aside: %s" % (when, ", ".join(corrupt)))


def check_kept_progress(verdict, before, after, when):
    """Nothing the older snapshot had may be missing or lower in the newer one."""
    now = after.levels()
    fallen = ["%s %d -> %s" % (k, v, now.get(k)) for k, v in sorted(before.levels().items()) if now.get(k, -1) < v]
    verdict.check(not fallen, "%s: levels went down: %s" % (when, ", ".join(fallen)))
    lost = before.unlocked_worlds() - after.unlocked_worlds()
    verdict.check(not lost, "%s: worlds no longer unlocked: %s" % (when, sorted(lost)))
    verdict.check(after.world >= before.world, "%s: current world went from %d to %d" % (when, before.world, after.world))
    gone = [o for o in sorted(before.ledger) if o not in after.ledger]
    verdict.check(not gone, "%s: orders left the ledger: %s" % (when, gone))
    reopened = [o for o, (_, s) in sorted(before.ledger.items())
                if s == "granted" and o in after.ledger and after.ledger[o][1] != "granted"]
    verdict.check(not reopened, "%s: granted orders no longer granted: %s" % (when, reopened))


def rose_since(before, after):
    """Whether anything bought with a balance shows in `after` compared with `before`."""
    old = before.levels()
    grew = any(level > old.get(key, 0) for key, level in after.levels().items())
    return grew or after.world > before.world or bool(after.unlocked_worlds() - before.unlocked_worlds())


def check_against_last_state(verdict, state, previous, killed, spends):
    """The killed file holds at least what the last printed `state` line described.

    `state` is printed between frames, after the previous frame's commit, so its values were on
    disk when it was written; `spends` names the balances that taps after it could spend.
    """
    world = state.get("world", FIRST_WORLD)
    verdict.check(killed.world >= world, "file world %d is older than the last state's %d" % (killed.world, world))
    stored = killed.floors(world)
    older = ["%d: file %d, state %d" % (p, stored[p - 1], level)
             for p, level in enumerate(state.get("floors") or [], start=1) if stored[p - 1] < level]
    verdict.check(not older, "floors of world %d older than the last state: %s" % (world, "; ".join(older)))
    floors_rose = any(s > l for s, l in zip(stored, state.get("floors") or []))
    bought = floors_rose or killed.world > world or rose_since(previous, killed)
    gold = float(state.get("gold", 0.0))
    if below(killed.gold, gold):
        verdict.check("gold" in spends and bought,
                      "gold fell from %r (last state) to %r with %s" %
                      (gold, killed.gold, "nothing bought after it" if "gold" not in spends else "no level risen"))
    else:
        verdict.passed += 1
    diamonds = float(state.get("diamonds", 0.0))
    if below(killed.diamonds, diamonds):
        paid_back = killed.gold > gold or rose_since(previous, killed)
        verdict.check("diamonds" in spends and paid_back,
                      "diamonds fell from %r (last state) to %r without a purchase that explains it" %
                      (diamonds, killed.diamonds))
    else:
        verdict.passed += 1


def check_restart(verdict, killed, state, after):
    """The next start shows what the killed file held, and finishes the orders it left open."""
    world = killed.world
    verdict.check(state.get("world") == world, "restart shows world %s, file %d" % (state.get("world"), world))
    verdict.check(state.get("floors") == killed.floors(world),
                  "restart shows floors %s, file %s" % (state.get("floors"), killed.floors(world)))
    owed = killed.diamonds + killed.open_diamonds()
    verdict.check(float(state.get("diamonds", -1)) >= owed,
                  "restart shows %r diamonds, file %r plus %r of open orders" %
                  (state.get("diamonds"), killed.diamonds, killed.open_diamonds()))
    verdict.check(not below(float(state.get("gold", -1)), killed.gold),
                  "restart shows %r gold, file %r" % (state.get("gold"), killed.gold))
    verdict.check(after.floors(world) == state.get("floors") and after.world == state.get("world"),
                  "after the restart the file has world %d floors %s, the restart showed %s %s" %
                  (after.world, after.floors(world), state.get("world"), state.get("floors")))
    verdict.check(after.diamonds == float(state.get("diamonds", -1)),
                  "after the restart the file has %r diamonds, the restart showed %r" %
                  (after.diamonds, state.get("diamonds")))
    open_orders = sorted(o for o, (_, s) in after.ledger.items() if s != "granted")
    verdict.check(not open_orders, "orders still open after a restart: %s" % open_orders)
