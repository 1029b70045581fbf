#!/usr/bin/python3
"""A player's session in a real window, recorded with --record, replays headless to the same save.

The program runs in an X window on an Xvfb of its own with `--record`, and xdotool plays: it
unlocks and upgrades the first floor, drags across the city, moves the focus away from the
window and back, and lets the game play on before closing the window. The recording is then
replayed headless, with the command its first lines give, on a copy of the save folder as it
was before the session; the two saves must hold the same keys with the same kinds and values.

    record_replay_test.py TORNADO_BINARY [--keep DIR] [--upgrades N] [--second-floor] [--play-gold G]

For longer sessions by hand: --upgrades N upgrades the first floor N times (once unless given),
--second-floor then buys the second floor (whose boss comes to fight), and --play-gold G plays on
until the save's gold has grown by G after the last purchase; --keep DIR keeps the recording,
both saves and the comparison there.

Exits 0 when the replay matched, 1 when it did not, 77 (skipped) when Xvfb or xdotool is missing.
Every wait polls for a condition (the window, a line of the recording, a save value, the exit)
under a generous deadline, as tests/input/real_input_test.py does, whose helpers this uses.
"""

import argparse
import contextlib
import ctypes
import json
import os
import shlex
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no compiled copy of the helpers in the source tree
import real_input_test as real  # noqa: E402  (its helpers: the X server, xdotool, the save)

SKIP = real.SKIP
SEED = "7"
WIDTH, HEIGHT = real.WINDOW_WIDTH, real.WINDOW_HEIGHT
ROW = "Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_{}"
STARTING_GOLD = "100000"
# Gold the save must gain after the last purchase before the window closes: some hundreds of
# frames of the first floor's income.
PLAY_GOLD = 40
LINE_TIMEOUT = 30
PLAY_TIMEOUT = 120
REPLAY_TIMEOUT = 120
# Keys whose values come from the wall clock even in a recorded session; none so far: the clock
# is set at the start of the recording and moves with the frames, in the replay too.
WALL_CLOCK_KEYS = set()


class Failure(real.Failure):
    pass


def log(text):
    print(f"[record replay] {text}", flush=True)


def level_key(floor):
    return f"World_1000Floor_{floor}Level"


def stored_int(save, key):
    row = real.stored(save, key)
    return row[1] if row and row[0] == "int" else None


def stored_gold(save):
    row = real.stored(save, "Gold")
    try:
        return float(row[1]) if row else None
    except (TypeError, ValueError):
        return None


def session_plan(upgrades, second_floor):
    """The clicks of the session: (button, floor, the floor's level once it is answered)."""
    first = ROW.format(1)
    plan = [(f"{first}/btnUnlock", 1, 1)] + [(f"{first}/btnUpgrade", 1, 2 + i) for i in range(upgrades)]
    if second_floor:
        plan.append((f"{ROW.format(2)}/btnUnlock", 2, 1))
    return plan


def button_places(binary, scratch, env, plan):
    """Where each button of the plan is drawn, from a headless `where` run on a save like the
    player's that clicks them in turn."""
    save = os.path.join(scratch, "query-save")
    real.craft_save(save)
    give_gold(save)
    lines = ["wait 1.5"]
    for button, _, _ in plan:
        # A bought floor's row changes over its next frames.
        lines += [f"where {button}", f"tap {button}", "wait 1"]
    script = os.path.join(scratch, "where.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + ["quit"]) + "\n")
    command = [binary, "--headless", "--script", script, "--save", save, "--seed", SEED,
               "--window", f"{WIDTH}x{HEIGHT}"]
    run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=real.QUERY_TIMEOUT)
    if run.returncode != 0:
        raise Failure(f"the headless run that finds the buttons exited {run.returncode}:\n{run.stdout}{run.stderr}")
    places = {}
    for line in run.stdout.splitlines():
        answer = json.loads(line) if line.startswith("{") else {}
        if "x" in answer:
            if not answer["reachable"]:
                raise Failure(f"a pointer at the middle of {answer['path']} would press {answer['hit']}")
            places[answer["path"]] = answer
    return places


def give_gold(save):
    with contextlib.closing(sqlite3.connect(os.path.join(save, "save.db"))) as db:
        db.execute("UPDATE kv SET value = ? WHERE key = 'Gold'", (STARTING_GOLD,))
        db.commit()


def set_focus(display, window):
    """Gives the X input focus to the window, or to none (0): what a window manager does when the
    player clicks another application."""
    x11 = real.xlib()
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise Failure(f"cannot open the display {display} to move the focus")
    try:
        x11.XSetInputFocus(connection, int(window), 2, 0)  # RevertToParent, CurrentTime
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


def drag(display, window, start, end, steps=6):
    """Presses, moves in steps and releases: each step is its own X event, as a hand's would be."""
    real.xdotool(display, "mousemove", "--window", window, str(start[0]), str(start[1]), "mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        real.xdotool(display, "mousemove", "--window", window, str(x), str(y))
    real.xdotool(display, "mouseup", "1")


def start_game(binary, save, record, display, env, scratch):
    output = os.path.join(scratch, "game-output.txt")
    game_env = {**env, "DISPLAY": display, "SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy",
                "ASAN_OPTIONS": (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")}
    with open(output, "w") as out:
        process = subprocess.Popen(
            [binary, "--window", f"{WIDTH}x{HEIGHT}", "--save", save, "--seed", SEED, "--record", record],
            env=game_env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=real.die_with_parent)

    class Game:
        pass

    game = Game()
    game.process = process
    game.output = output
    game.log_file = os.path.join(save, "tornado.log")

    def check():
        code = process.poll()
        if code is not None:
            raise Failure(f"the game exited early with status {code}:\n{real.tail(output)}")

    game.check = check
    game.logged = lambda text: real.Game.logged(game, text)
    return game


def play_session(binary, scratch, env, places, plan, play_gold):
    """The recorded session; the save folder it leaves and the recording."""
    save = os.path.join(scratch, "save")
    record = os.path.join(scratch, "session.txt")
    real.craft_save(save)
    give_gold(save)
    shutil.copytree(save, os.path.join(scratch, "start-save"))
    server, display = real.start_server(scratch)
    game = None
    try:
        game = start_game(binary, save, record, display, env, scratch)
        window = real.find_window(display, game)
        real.wait_for("the main screen", lambda: game.logged(real.MAIN_SCREEN_LINE), real.MAIN_SCREEN_TIMEOUT,
                      game.check)
        width, height = real.window_size(display, window)
        set_focus(display, window)
        for button, floor, level in plan:
            press_until(display, window, real.window_point(places[button], width, height), save, floor, level, game)
        log(f"{len(plan)} purchases made")
        # Across the sky above the city: the camera turns, no button is pressed.
        releases = count_lines(record, "release ")
        drag(display, window, (width // 4, height // 6), (3 * width // 4, height // 5))
        real.wait_for("the drag's release in the recording",
                      lambda: count_lines(record, "release ") > releases, LINE_TIMEOUT, game.check)
        for focus, line in ((0, "focus lost"), (window, "focus gained")):
            seen = count_lines(record, line)
            set_focus(display, focus)
            real.wait_for(f"'{line}' in the recording", lambda: count_lines(record, line) > seen, LINE_TIMEOUT,
                          game.check)
        gold = stored_gold(save)
        real.wait_for(f"{play_gold} more gold of income", lambda: (stored_gold(save) or 0) >= gold + play_gold,
                      PLAY_TIMEOUT, game.check)
        real.close_window(display, window)
        try:
            code = game.process.wait(timeout=real.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not exit within {real.EXIT_TIMEOUT} s of closing its window")
        if code != 0:
            raise Failure(f"the game exited with status {code}:\n{real.tail(game.output)}")
    finally:
        if game:
            real.stop(game.process, "the game")
        real.stop(server, "Xvfb")
    return save, record


def count_lines(record, start):
    """The recording's lines that start so; it is flushed at every input."""
    try:
        with open(record, encoding="utf-8") as f:
            return sum(1 for line in f if line.startswith(start))
    except OSError:
        return 0


def press_until(display, window, point, save, floor, level, game):
    """Clicks until the floor is at the level, as real_input_test.py does (a click in the loading
    screen's fade-out goes to the fade)."""
    deadline = time.monotonic() + real.SAVE_TIMEOUT
    while time.monotonic() < deadline:
        real.click(display, window, point)
        answer_by = min(deadline, time.monotonic() + real.ANSWER_TIME)
        while time.monotonic() < answer_by:
            now = stored_int(save, level_key(floor))
            if now == level:
                return
            if now is not None and now != level - 1:
                raise Failure(f"{level_key(floor)} went to {now}; expected {level}")
            game.check()
            time.sleep(real.POLL)
    raise Failure(f"clicks at {point} did not take {level_key(floor)} to {level}")


def replay(binary, scratch, env, record):
    """Runs the replay command the recording's first lines give, on a copy of the save the game
    kept beside the recording as the session started; that copy must hold what the save folder
    held before the session."""
    with open(record, encoding="utf-8") as f:
        head = [line for line in f.read().splitlines()[:5] if line.startswith("#   tornado ")]
    if not head:
        raise Failure(f"the recording does not say how to replay it:\n{real.tail(record, 5)}")
    kept = record + ".save"
    before, differences = compare(os.path.join(scratch, "start-save"), kept)
    if differences or not before:
        raise Failure(f"the save kept in {kept} is not the save as it was before the session:\n" +
                      "\n".join(differences))
    save = os.path.join(scratch, "replay-save")
    shutil.copytree(kept, save)
    words = shlex.split(head[0][len("#   "):])
    command = [binary] + [record if w == "FILE" else save if w == "COPY_OF_THE_SAVE_FOLDER" else w for w in words[1:]]
    run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=REPLAY_TIMEOUT)
    if run.returncode != 0 or '"error"' in run.stdout:
        raise Failure(f"the replay {command} exited {run.returncode}:\n{run.stdout}{run.stderr}")
    return save


def kv_rows(save):
    with contextlib.closing(sqlite3.connect("file:" + os.path.join(save, "save.db") + "?mode=ro", uri=True)) as db:
        return {key: (kind, value) for key, kind, value in db.execute("SELECT key, kind, value FROM kv")}


def compare(recorded_save, replayed_save):
    """(keys compared, differences as text lines)."""
    mine, theirs = kv_rows(recorded_save), kv_rows(replayed_save)
    differences = []
    for key in sorted(set(mine) | set(theirs)):
        if key in WALL_CLOCK_KEYS:
            continue
        if mine.get(key) != theirs.get(key):
            differences.append(f"{key}: recorded {mine.get(key)}, replayed {theirs.get(key)}")
    return len(set(mine) | set(theirs)) - len(WALL_CLOCK_KEYS & (set(mine) | set(theirs))), differences


def run(binary, scratch, plan, play_gold):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    started = time.monotonic()
    places = button_places(binary, scratch, env, plan)
    save, record = play_session(binary, scratch, env, places, plan, play_gold)
    with open(record, encoding="utf-8") as f:
        lines = f.read().splitlines()
    frames = sum(int(line.split()[1]) for line in lines if line.startswith("frames "))
    log(f"recorded {len(lines)} lines, {frames} frames ({frames / 60:.1f} s of play) "
        f"in {time.monotonic() - started:.1f} s")
    for needed in ("press ", "move ", "release ", "focus lost", "focus gained", "clock =", "quit"):
        if not any(line.startswith(needed) for line in lines):
            raise Failure(f"the recording has no '{needed.strip()}' line:\n" + "\n".join(lines[:40]))
    replayed = replay(binary, scratch, env, record)
    compared, differences = compare(save, replayed)
    report = [f"{compared} keys compared, {len(differences)} differ"] + differences
    with open(os.path.join(scratch, "comparison.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(report) + "\n")
    if differences:
        raise Failure("the replay's save differs from the recorded session's:\n" + "\n".join(differences))
    _, floor, level = plan[-1]
    if stored_int(save, level_key(floor)) != level:
        raise Failure(f"the session did not leave floor {floor} at level {level}")
    log(f"passed: {report[0]}, in {time.monotonic() - started:.1f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--keep", help="keep the run's files in this folder")
    parser.add_argument("--upgrades", type=int, default=1)
    parser.add_argument("--second-floor", action="store_true")
    parser.add_argument("--play-gold", type=float, default=PLAY_GOLD)
    args = parser.parse_args()
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {' and '.join(missing)} not installed (Debian packages xvfb, xdotool; "
              f"tools/setup-debian.sh installs them)")
        return SKIP
    binary = os.path.abspath(args.binary)
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(f"stopped by signal {signum}"))
    if args.keep:
        shutil.rmtree(args.keep, ignore_errors=True)
        os.makedirs(args.keep)
    scratch = args.keep or tempfile.mkdtemp(prefix="tornado-record-replay-")
    try:
        run(binary, scratch, session_plan(args.upgrades, args.second_floor), args.play_gold)
    except real.Failure as failure:
        print(f"FAILED: {failure}\n(the run's files are kept in {scratch})", file=sys.stderr)
        return 1
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
