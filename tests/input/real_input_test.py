#!/usr/bin/python3
"""A player's first minute with real input: the game in an X window, clicked with the mouse.

The program runs as a player starts it (no script) in a window on an X server of its own (Xvfb),
and xdotool moves the pointer and presses the button, so the clicks travel the whole way: X
events, SDL, the engine's input, the user interface's hit test, the floor's rules and the save.
The player unlocks the first floor, upgrades it once and closes the window; the save must then
hold the floor bought at level 2.

Where the buttons are drawn comes from the game itself: a headless scripted run of the same
save, seed and screen size asks `where` for each button (the layout is the same in a window of
that size), and says whether a pointer at its middle reaches it.

    real_input_test.py TORNADO_BINARY

Exits 0 when the run passed, 1 when it failed, 77 (skipped) when Xvfb or xdotool is missing.
Every wait polls for a condition (the window, a log line, a save value, the exit) under a
generous deadline, so a slow build (the sanitizers) passes as well as a fast one.
"""

import contextlib
import ctypes
import ctypes.util
import json
import os
import select
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
WINDOW_WIDTH, WINDOW_HEIGHT = 450, 800
SEED = "1"
ROW = "Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1"
UNLOCK = ROW + "/btnUnlock"
UPGRADE = ROW + "/btnUpgrade"
LEVEL_KEY = "World_1000Floor_1Level"
# The first floor is free; its first upgrade costs 120. A player who has saved up some gold, so the
# upgrade needs no minute of waiting for income.
STARTING_GOLD = "1000"
WINDOW_TITLE = "^Tornado City$"
MAIN_SCREEN_LINE = "GameState Loading -> Main"

# Deadlines, far above what a sanitizer build needs on a busy machine; together (with the clean-up)
# under the six minutes CTest allows the test.
SERVER_TIMEOUT = 20
QUERY_TIMEOUT = 60
WINDOW_TIMEOUT = 30
MAIN_SCREEN_TIMEOUT = 60
SAVE_TIMEOUT = 40
EXIT_TIMEOUT = 30
# How long a click may take to show in the save before it counts as not seen: many frames even in
# a sanitizer build on a busy machine.
ANSWER_TIME = 5
GLANCE = 1
POLL = 0.05
PR_SET_PDEATHSIG = 1


class Failure(Exception):
    pass


def log(text):
    print(f"[real input] {text}", flush=True)


def wait_for(what, condition, timeout, still_running=None):
    """Polls condition() until it gives a true value, which it returns; fails after timeout seconds
    or as soon as still_running() says the process it waits on is gone."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if still_running:
            still_running()
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(POLL)


def tail(path, lines=40):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError as e:
        return f"({path}: {e})\n"


# --- the save ----------------------------------------------------------------------------------

def craft_save(folder):
    """A save with only a gold balance: everything else starts as on a fresh install."""
    os.makedirs(folder)
    with contextlib.closing(sqlite3.connect(os.path.join(folder, "save.db"))) as db:
        db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                   "CHECK (kind IN ('int','float','string')), value)")
        db.execute("INSERT INTO kv(key, kind, value) VALUES('Gold', 'string', ?)", (STARTING_GOLD,))
        db.commit()


def stored(folder, key):
    """(kind, value) of the key in the save, None while it is absent or the file is busy. Read-only
    and brief: the game keeps writing it (WAL), and a reader never holds it up."""
    uri = "file:" + os.path.join(folder, "save.db") + "?mode=ro"
    try:
        with contextlib.closing(sqlite3.connect(uri, uri=True, timeout=1)) as db:
            row = db.execute("SELECT kind, value FROM kv WHERE key = ?", (key,)).fetchone()
    except sqlite3.Error:
        return None
    return tuple(row) if row else None


def stored_level(folder):
    row = stored(folder, LEVEL_KEY)
    return row[1] if row and row[0] == "int" else None


# --- where the buttons are ---------------------------------------------------------------------

def button_places(binary, scratch, env):
    """Asks a headless scripted run where the unlock button is drawn, and the upgrade button that
    takes its place once the floor is bought."""
    save = os.path.join(scratch, "query-save")
    craft_save(save)
    script = os.path.join(scratch, "where.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"wait 1.5\nwhere {UNLOCK}\ntap {UNLOCK}\nframes 3\nwhere {UPGRADE}\nquit\n")
    command = [binary, "--headless", "--script", script, "--save", save, "--seed", SEED]
    try:
        run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=QUERY_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"the headless run that finds the buttons took over {QUERY_TIMEOUT} s")
    if run.returncode != 0:
        raise Failure(f"the headless run that finds the buttons exited {run.returncode}:\n{run.stdout}{run.stderr}")
    places = {}
    for line in run.stdout.splitlines():
        if line.startswith("{"):
            answer = json.loads(line)
            if "path" in answer and "x" in answer:
                places[answer["path"]] = answer
    for path in (UNLOCK, UPGRADE):
        place = places.get(path)
        if not place:
            raise Failure(f"the headless run did not say where {path} is:\n{run.stdout}")
        if not place["reachable"]:
            raise Failure(f"a pointer at the middle of {path} would press {place['hit']}, not the button")
    return places[UNLOCK], places[UPGRADE]


def window_point(place, width, height):
    """The middle of a drawn rect, in the window's pixels (origin top-left), scaled from the screen
    size the headless run had to the window's."""
    screen_w, screen_h = place["screen"]
    x = (place["x"] + place["width"] / 2) * width / screen_w
    y = (place["y"] + place["height"] / 2) * height / screen_h
    return round(x), round(y)


# --- X -----------------------------------------------------------------------------------------

def die_with_parent():
    """Run in a child before it starts: the kernel ends it when this script dies, even by SIGKILL
    (a CTest timeout), so no server or game outlives the test in a session of its own."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def start_server(scratch):
    """Xvfb on the first free display (it writes the number it took to a pipe), so runs side by
    side never share one."""
    read_end, write_end = os.pipe()
    errors = open(os.path.join(scratch, "xvfb.log"), "w")
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WINDOW_WIDTH + 150}x{WINDOW_HEIGHT + 100}x24",
         "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=errors, start_new_session=True,
        preexec_fn=die_with_parent)
    os.close(write_end)
    errors.close()
    number = b""
    deadline = time.monotonic() + SERVER_TIMEOUT
    try:
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure(f"Xvfb named no display within {SERVER_TIMEOUT} s:\n{tail(errors.name)}")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure(f"Xvfb exited before naming a display:\n{tail(errors.name)}")
            number += chunk
    except BaseException:
        stop(server, "Xvfb")
        raise
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def xdotool(display, *args):
    try:
        run = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, capture_output=True,
                             text=True, timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure(f"xdotool {' '.join(args)} did not answer within 30 s")
    return run.returncode, run.stdout


def find_window(display, game):
    def search():
        code, out = xdotool(display, "search", "--onlyvisible", "--name", WINDOW_TITLE)
        return out.split()[0] if code == 0 and out.split() else None
    return wait_for("the game's window", search, WINDOW_TIMEOUT, game.check)


def window_size(display, window):
    code, out = xdotool(display, "getwindowgeometry", "--shell", window)
    if code != 0:
        raise Failure(f"xdotool cannot read the window's geometry: {out}")
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["WIDTH"]), int(values["HEIGHT"])


def click(display, window, point):
    code, out = xdotool(display, "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")
    if code != 0:
        raise Failure(f"xdotool could not click at {point}: {out}")


def press_until_level(display, window, point, save, level, game):
    """Clicks at the point until the save holds the floor at `level`; the number of clicks.

    The loading screen fades out over the city for a moment after the main screen starts, and a
    click in that moment goes to it, not to the button beneath: a player clicks again. A click is
    repeated only after the save has shown for ANSWER_TIME seconds that the last one changed
    nothing (a click is answered and stored within the frame that reads it), and a level beyond
    the one asked for fails the run."""
    deadline = time.monotonic() + SAVE_TIMEOUT
    clicks = 0
    while time.monotonic() < deadline:
        click(display, window, point)
        clicks += 1
        answer_by = min(deadline, time.monotonic() + ANSWER_TIME)
        while time.monotonic() < answer_by:
            now = stored_level(save)
            if now == level:
                return clicks
            if now is not None and now != level - 1:
                raise Failure(f"{LEVEL_KEY} went to {now} after {clicks} clicks at {point}; expected {level}")
            game.check()
            time.sleep(POLL)
    raise Failure(f"{clicks} clicks at {point} over {SAVE_TIMEOUT} s did not take {LEVEL_KEY} to {level}; "
                  f"it is {stored(save, LEVEL_KEY)}")


# Xlib's own answer to a protocol error is to end the process; this one only remembers it.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
x_errors = []
_keep_x_error_handler = X_ERROR_HANDLER(lambda display, event: x_errors.append(1) or 0)


def xlib():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSetErrorHandler(_keep_x_error_handler)
    return x11


def save_window_picture(display, window, path):
    """The window's pixels as a PNG, to show what the player saw when a run fails."""
    x11 = xlib()

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    width, height = window_size(display, window)
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        return False
    try:
        image = x11.XGetImage(connection, int(window), 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image or image.contents.bits_per_pixel != 32:
            return False
        stride = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, stride * height)
    finally:
        x11.XCloseDisplay(connection)
    rows = b"".join(b"\0" + bytes(v for i in range(width) for v in (row[4 * i + 2], row[4 * i + 1], row[4 * i]))
                    for row in (data[y * stride:(y + 1) * stride] for y in range(height)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    return True


def close_window(display, window):
    """What a window manager sends when the player presses the window's close button."""
    x11 = xlib()
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class XClientMessageEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise Failure(f"cannot open the display {display} to close the window")
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event)):
            raise Failure("the close request could not be sent to the window")
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


# --- processes ---------------------------------------------------------------------------------

def stop(process, name):
    """Ends the process and everything it started (its own process group), politely first."""
    if process is None or process.poll() is not None:
        return
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        try:
            process.wait(timeout=grace)
            return
        except subprocess.TimeoutExpired:
            continue
    log(f"{name} (pid {process.pid}) did not end")


class Game:
    def __init__(self, binary, save, display, env, scratch):
        self.log_file = os.path.join(save, "tornado.log")
        self.output = os.path.join(scratch, "game-output.txt")
        # The system's libraries under SDL (D-Bus, the GL driver) keep a few allocations to the end
        # of the process; ours are checked by every headless run.
        asan = env.get("ASAN_OPTIONS", "")
        game_env = {**env, "DISPLAY": display, "SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy",
                    "ASAN_OPTIONS": (asan + ":" if asan else "") + "detect_leaks=0"}
        with open(self.output, "w") as out:
            self.process = subprocess.Popen(
                [binary, "--window", f"{WINDOW_WIDTH}x{WINDOW_HEIGHT}", "--save", save, "--seed", SEED],
                env=game_env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True,
                preexec_fn=die_with_parent)

    def check(self):
        code = self.process.poll()
        if code is not None:
            raise Failure(f"the game exited early with status {code}")

    def logged(self, text):
        try:
            with open(self.log_file, encoding="utf-8", errors="replace") as f:
                return text in f.read()
        except OSError:
            return False


# --- the run -----------------------------------------------------------------------------------

def play(binary, scratch):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    started = time.monotonic()
    unlock, upgrade = button_places(binary, scratch, env)
    log(f"buttons found by a headless run in {time.monotonic() - started:.1f} s")

    server, display = start_server(scratch)
    game = None
    try:
        log(f"Xvfb on {display}")
        save = os.path.join(scratch, "save")
        craft_save(save)
        game = Game(binary, save, display, env, scratch)
        window = None
        try:
            window = find_window(display, game)
            wait_for("the main screen", lambda: game.logged(MAIN_SCREEN_LINE), MAIN_SCREEN_TIMEOUT, game.check)
            log(f"main screen up after {time.monotonic() - started:.1f} s")
            width, height = window_size(display, window)
            if stored_level(save) != 0:
                raise Failure(f"{LEVEL_KEY} should be 0 on a fresh start, the save has {stored(save, LEVEL_KEY)}")

            # A player's glance at the new screen: it also lets the loading screen's fade end, so the
            # first click is seldom lost (the save, not this pause, shows whether it landed).
            time.sleep(GLANCE)
            clicks = press_until_level(display, window, window_point(unlock, width, height), save, 1, game)
            log(f"floor 1 bought ({clicks} click{'s' if clicks > 1 else ''} on Unlock)")
            clicks = press_until_level(display, window, window_point(upgrade, width, height), save, 2, game)
            log(f"floor 1 upgraded ({clicks} click{'s' if clicks > 1 else ''} on Upgrade)")

            close_window(display, window)
            try:
                code = game.process.wait(timeout=EXIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure(f"the game did not exit within {EXIT_TIMEOUT} s of closing its window")
            if code != 0:
                raise Failure(f"the game exited with status {code} after its window was closed")
        except Failure as failure:
            picture = os.path.join(scratch, "window.png")
            seen = ""
            try:
                if window and game.process.poll() is None and save_window_picture(display, window, picture):
                    seen = f"--- the window as it looked: {picture}\n"
            except Exception as e:  # the picture only helps; the failure above is what counts
                seen = f"--- no picture of the window: {e}\n"
            raise Failure(f"{failure}\n--- {game.log_file} (end) ---\n{tail(game.log_file)}"
                          f"--- the game's output (end) ---\n{tail(game.output)}{seen}") from None
    finally:
        if game:
            stop(game.process, "the game")
        stop(server, "Xvfb")

    # The save as the closed game left it.
    level = stored(save, LEVEL_KEY)
    if level != ("int", 2):
        raise Failure(f"after the game closed, {LEVEL_KEY} is {level}, not ('int', 2)")
    log(f"passed in {time.monotonic() - started:.1f} s: {LEVEL_KEY} = 2")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[0] + "\nusage: real_input_test.py TORNADO_BINARY", file=sys.stderr)
        return 2
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {' and '.join(missing)} not installed (Debian packages xvfb, xdotool; "
              f"tools/setup-debian.sh installs them)")
        return SKIP
    binary = os.path.abspath(sys.argv[1])
    if not os.access(binary, os.X_OK):
        print(f"FAILED: {binary} is not a program", file=sys.stderr)
        return 1
    # A polite stop (CTest, Ctrl-C) still runs the clean-up below.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(f"stopped by signal {signum}"))
    scratch = tempfile.mkdtemp(prefix="tornado-real-input-")
    try:
        play(binary, scratch)
    except Failure as failure:
        print(f"FAILED: {failure}\n(the run's files are kept in {scratch})", file=sys.stderr)
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
