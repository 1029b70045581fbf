#!/usr/bin/python3
"""The game in a real browser: Debian's chromium, headless, on the built page (build/web/site),
driven over the DevTools protocol the way a phone's player plays it.

It opens the page as a phone in portrait (390 x 844 CSS pixels, device pixel ratio 2, touch),
waits for the main screen, taps the first floor's unlock button with a touch event, checks that
the canvas shows a picture, that sound runs after the touch and that the gold grows, then reloads
the page and finds the floor still bought, read back from IndexedDB. It prints the time from
opening the page to the main screen and the frames per second there. The browser's own timing
decides when things happen, so every wait is a deadline on a condition, never a fixed sleep.

Usage: browser_test.py [SITE_DIR]   (exit 0 passed, 1 failed, 77 skipped: no chromium or page)
"""
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

SKIP = 77
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHROMIUM = "/usr/bin/chromium"
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
ROW = "Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1"
UNLOCK = ROW + "/btnUnlock"
# Deadlines for a slow machine; software GL draws every frame on the processor.
START_TIMEOUT = 30
MAIN_SCREEN_TIMEOUT = 180
ANSWER_TIMEOUT = 30
FPS_SECONDS = 3


class Failure(Exception):
    pass


def wait_for(what, timeout, probe, interval=0.1):
    """The first true answer of probe() within timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        answer = probe()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """One headless chromium with a fresh profile, and a DevTools connection to its page."""

    def __init__(self, profile):

        flags = [
            "--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--remote-debugging-port=0", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-default-apps",
            "--disable-extensions", "--autoplay-policy=user-gesture-required",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium refuses to run as root with its sandbox
        self.process = subprocess.Popen([CHROMIUM, *flags, "about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        port_file = os.path.join(profile, "DevToolsActivePort")
        port = wait_for("chromium's DevTools port", START_TIMEOUT,
                        lambda: os.path.exists(port_file) and open(port_file).read().split("\n")[0])
        self.port = port
        targets = wait_for("chromium's page", START_TIMEOUT, lambda: [
            t for t in json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
            if t.get("type") == "page"])
        self.page = Page(targets[0]["webSocketDebuggerUrl"])

    def new_tab(self, url):
        """A second tab of the same profile on url."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}", method="PUT")
        return Page(json.load(urllib.request.urlopen(request))["webSocketDebuggerUrl"])

    def __getattr__(self, name):
        return getattr(self.page, name)

    def close(self):
        try:
            self.page.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Page:
    """A DevTools connection to one tab."""

    def __init__(self, address):
        import websocket  # Debian's python3-websocket

        self.socket = websocket.create_connection(address, timeout=ANSWER_TIMEOUT, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message["result"]

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise Failure(f"the page threw on {expression!r}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def query(self, line):
        """The game's answer to a `state` / `where PATH` line, or None before the game runs."""
        text = self.evaluate(f"typeof Module !== 'undefined' && Module.tornadoAnswer !== undefined || "
                             f"(typeof Module !== 'undefined' && Module.calledRun) ? "
                             f"JSON.stringify(Module.tornadoQuery({json.dumps(line)})) : null")
        return json.loads(text) if text else None

    def close(self):
        self.socket.close()


def main_screen(browser):
    """The state once the main screen shows, or None."""
    state = browser.query("state")
    return state if state and state.get("state") == "Main" else None


def unlock_ready(browser):
    """The state and where the first floor's unlock button is, once a finger can reach it."""
    state = main_screen(browser)
    where = state and browser.query(f"where {UNLOCK}")
    return (state, where) if where and where.get("reachable") else None


def first_floor_level(state):
    floors = state.get("floors") or []
    first = floors[0] if floors else 0
    return first.get("level", 0) if isinstance(first, dict) else first


def tap(browser, where):
    """A finger down and up at the middle of the node `where` reports, in the page's CSS pixels."""
    rect = browser.evaluate("JSON.stringify(document.getElementById('canvas').getBoundingClientRect())")
    rect = json.loads(rect)
    screen_w, screen_h = where["screen"]
    x = rect["left"] + (where["x"] + where["width"] / 2) * rect["width"] / screen_w
    y = rect["top"] + (where["y"] + where["height"] / 2) * rect["height"] / screen_h
    point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    # A finger rests on the glass for a few frames; a down and up in one frame is not a tap.
    frames = browser.evaluate("new Promise(r => { let n = 0; const f = () => ++n < 6 ? "
                              "requestAnimationFrame(f) : r(n); requestAnimationFrame(f); })", await_promise=True)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    return frames


def canvas_looks_drawn(browser):
    """The page's picture holds a scene, not one flat colour: many colours, none covering it all."""
    from PIL import Image

    shot = browser.call("Page.captureScreenshot", format="png")["data"]
    image = Image.open(io.BytesIO(base64.b64decode(shot))).convert("RGB").resize((97, 211))
    colours = image.getcolors(97 * 211) or []
    biggest = max(count for count, _ in colours) if colours else 97 * 211
    return len(colours) >= 64 and biggest < 0.6 * 97 * 211, len(colours), shot


def frames_per_second(browser):
    return browser.evaluate(
        f"new Promise(r => {{ let n = 0; const t0 = performance.now(); const f = () => {{ n++; "
        f"if (performance.now() - t0 < {FPS_SECONDS * 1000}) requestAnimationFrame(f); "
        f"else r(n * 1000 / (performance.now() - t0)); }}; requestAnimationFrame(f); }})", await_promise=True)


def open_game(browser, url):
    """Seconds from opening the page to the main screen, and the main screen's state."""
    browser.call("Runtime.enable")
    browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    opened = time.monotonic()
    browser.call("Page.navigate", url=url)
    state = wait_for("the main screen", MAIN_SCREEN_TIMEOUT, lambda: main_screen(browser), interval=0.05)
    return time.monotonic() - opened, state


def second_tab(browser, url):
    """A second tab waits for the first to close rather than play the same save beside it."""
    tab = browser.new_tab(url)
    try:
        status = "document.getElementById('status') ? document.getElementById('status').textContent : ''"
        said = wait_for("the second tab to say the game is open in another tab", ANSWER_TIMEOUT,
                        lambda: (lambda text: text if "another tab" in text else None)(tab.evaluate(status) or ""))
        if tab.evaluate("typeof Module !== 'undefined' && !!Module.calledRun"):
            raise Failure("the second tab started the game beside the first")
        print(f"a second tab waits: \"{said}\"")
    finally:
        tab.close()


def run(site, out_dir):
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="tornado-chromium-")
    browser = Browser(profile)
    try:
        seconds, state = open_game(browser, url)
        print(f"main screen {seconds:.1f} s after opening the page; gold {state['gold']}")
        if first_floor_level(state) != 0:
            raise Failure(f"a fresh profile starts with the first floor bought: {state['floors']}")
        state, where = wait_for("the first floor's unlock button", ANSWER_TIMEOUT, lambda: unlock_ready(browser))
        # Portrait, the whole screen, drawn at the device's pixels.
        phone_pixels = [PHONE["width"] * PHONE["deviceScaleFactor"], PHONE["height"] * PHONE["deviceScaleFactor"]]
        if where["screen"] != phone_pixels:
            raise Failure(f"the game draws {where['screen']} pixels on a phone screen of {phone_pixels}")
        drawn, colours, shot = canvas_looks_drawn(browser)
        with open(os.path.join(out_dir, "main-screen.png"), "wb") as f:
            f.write(base64.b64decode(shot))
        if not drawn:
            raise Failure(f"the canvas looks blank ({colours} colours); see {out_dir}/main-screen.png")
        fps = frames_per_second(browser)
        print(f"{fps:.1f} frames per second on the main screen")
        sound_before = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")

        tap(browser, where)
        bought = wait_for("the first floor bought after the tap", ANSWER_TIMEOUT,
                          lambda: (lambda s: s if s and first_floor_level(s) >= 1 else None)(browser.query("state")))
        print(f"tapped {UNLOCK}: floors {bought['floors']}")
        sound_after = wait_for("sound to run after the touch", ANSWER_TIMEOUT, lambda: (lambda s: s if s in (
            "running", "none") else None)(browser.evaluate(
                "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")))
        print(f"sound: {sound_before} before the first touch, {sound_after} after it")
        if sound_after != "running":
            raise Failure("the page has no sound after the first touch")
        gold = bought["gold"]
        richer = wait_for("the gold to grow", ANSWER_TIMEOUT,
                          lambda: (lambda s: s if s and s["gold"] > gold else None)(browser.query("state")))
        print(f"gold grows: {gold} -> {richer['gold']}")

        written = browser.evaluate("Module.savesWritten || 0")
        wait_for("the save written to IndexedDB", ANSWER_TIMEOUT,
                 lambda: browser.evaluate("Module.savesWritten || 0") > written)
        browser.call("Page.reload")
        _, again = open_game(browser, url)
        if first_floor_level(again) < 1:
            raise Failure(f"after a reload the first floor is not bought: floors {again['floors']}")
        print(f"after a reload: floors {again['floors']}, gold {again['gold']}")
        second_tab(browser, url)
        errors = [line for line in browser.console if "does not compile" in line or "does not link" in line]
        if errors:
            raise Failure("shader errors in the console:\n" + "\n".join(errors))
        return 0
    except Failure:
        # What the page said is the first thing to read when it did not play.
        print("the page's console, last lines:\n  " + "\n  ".join(browser.console[-40:]))
        raise
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web", "site")
    if not os.access(CHROMIUM, os.X_OK):
        print(f"skipped: {CHROMIUM} is not installed")
        return SKIP
    if not os.path.exists(os.path.join(site, "tornado.wasm")):
        print(f"skipped: no built page in {site} (bash tools/web/build.sh)")
        return SKIP
    out_dir = os.environ.get("TORNADO_WEB_TEST_OUT", os.path.join(ROOT, "build", "web", "test"))
    os.makedirs(out_dir, exist_ok=True)
    try:
        return run(site, out_dir)
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
