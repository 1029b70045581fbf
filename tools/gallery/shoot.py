#!/usr/bin/env python3
"""Plays the gallery's shot files in a real window (offscreen) and writes their pictures.

A shot file is a play script with a few lines for this tool, all starting with "#!" so that the
game reads them as comments:

    #! kv KEY KIND VALUE     a row of the crafted save (KIND int, float or string)
    #! sql STATEMENT         any other SQL run on the crafted save after the rows
    #! args OPTIONS          extra options for the run (--ads overlay, --store sheet, --seed 4)
    #! section TITLE         the heading in the index above this file's pictures
    #! caption TEXT          the index line of the next screenshot
    #! want NAME ...         the next screenshot needs these windows open, !NAME one closed,
                             state=NAME the game in that state

Before every screenshot the tool asks for the state and checks it against the shot's wants, so
a picture of the wrong screen fails the run instead of landing in the gallery; so does a tap on
a button that something else covers, which a player could not make.
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import sqlite3
import subprocess
import sys
from pathlib import Path

KV_SCHEMA = ("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
             "CHECK (kind IN ('int','float','string')), value)")
RUN_TIMEOUT_S = 900


class ShotError(Exception):
    pass


class Shot:
    """One shot file, read into its save rows, options, script lines and pictures."""

    def __init__(self, path: Path):
        self.path = path
        self.rows = []      # (key, kind, value)
        self.sql = []
        self.args = []
        self.script = []    # lines for the game, screenshot lines keep their file name
        self.pictures = []  # (file name, caption, wants)
        self.section = ""
        self._read()

    def _read(self):
        caption, wants = "", []
        for number, raw in enumerate(self.path.read_text().splitlines(), 1):
            line = raw.strip()
            where = f"{self.path.name}:{number}"
            if line.startswith("#!"):
                verb, _, rest = line[2:].strip().partition(" ")
                rest = rest.strip()
                if verb == "kv":
                    parts = rest.split(None, 2)
                    if len(parts) != 3 or parts[1] not in ("int", "float", "string"):
                        raise ShotError(f"{where}: kv needs KEY int|float|string VALUE")
                    self.rows.append(tuple(parts))
                elif verb == "sql":
                    self.sql.append(rest)
                elif verb == "args":
                    self.args += shlex.split(rest)
                elif verb == "section":
                    self.section = rest
                elif verb == "caption":
                    caption = rest
                elif verb == "want":
                    wants = rest.split()
                else:
                    raise ShotError(f"{where}: unknown line #! {verb}")
                continue
            if line.startswith("screenshot "):
                name = line.split(None, 1)[1].strip()
                if "/" in name or not name.endswith(".png"):
                    raise ShotError(f"{where}: a screenshot is a plain NAME.png")
                if not caption:
                    raise ShotError(f"{where}: {name} has no #! caption")
                self.pictures.append((name, caption, wants))
                self.script.append("state")
                caption, wants = "", []
            self.script.append(raw)
        if not self.pictures:
            raise ShotError(f"{self.path.name}: takes no screenshot")


def craft_save(shot: Shot, save: Path):
    save.mkdir(parents=True)
    if not shot.rows and not shot.sql:
        return
    db = sqlite3.connect(save / "save.db")
    try:
        db.execute(KV_SCHEMA)
        for key, kind, value in shot.rows:
            stored = int(value) if kind == "int" else float(value) if kind == "float" else value
            db.execute("INSERT OR REPLACE INTO kv(key, kind, value) VALUES (?, ?, ?)", (key, kind, stored))
        for statement in shot.sql:
            db.executescript(statement)
        db.commit()
    finally:
        db.close()


def check_state(state: dict, wants, picture: str):
    windows = state.get("windows", [])
    for want in wants:
        if want.startswith("state="):
            if state.get("state") != want[len("state="):]:
                raise ShotError(f"{picture}: game state is {state.get('state')}, not {want[6:]}")
        elif want.startswith("!"):
            if want[1:] in windows:
                raise ShotError(f"{picture}: {want[1:]} is open ({windows})")
        elif want not in windows:
            raise ShotError(f"{picture}: {want} is not open ({windows})")


def optimise(png: Path):
    try:
        from PIL import Image
    except ImportError:
        return
    with Image.open(png) as image:
        image.load()
        image.save(png, optimize=True)


def play(shot: Shot, program: str, out: Path, work: Path, size: str) -> list:
    folder = work / shot.path.stem
    save = folder / "save"
    craft_save(shot, save)
    script = folder / "play.txt"
    lines = []
    for line in shot.script:
        stripped = line.strip()
        if stripped.startswith("screenshot "):
            lines.append("screenshot " + str(out / stripped.split(None, 1)[1].strip()))
        else:
            lines.append(line)
    script.write_text("\n".join(lines) + "\n")
    for name, _, _ in shot.pictures:
        (out / name).unlink(missing_ok=True)
    options = ["--window", size, "--script", str(script), "--save", str(save), "--seed", "1"]
    if "--seed" in shot.args:
        options = options[:-2]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    try:
        run = subprocess.run([program, *options, *shot.args], env=env, capture_output=True, text=True,
                             timeout=RUN_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        raise ShotError(f"{shot.path.name}: did not finish in {RUN_TIMEOUT_S} s")
    (folder / "stdout.txt").write_text(run.stdout)
    (folder / "stderr.txt").write_text(run.stderr)
    if run.returncode != 0:
        tail = (run.stdout + run.stderr).strip().splitlines()[-3:]
        raise ShotError(f"{shot.path.name}: exit status {run.returncode}: " + " | ".join(tail))
    for text in run.stdout.splitlines():
        try:
            answer = json.loads(text)
        except json.JSONDecodeError:
            continue
        if "error" in answer:
            raise ShotError(f"{shot.path.name}: {answer['error']}")
    # A tap a player could not make (the button covered or off the screen) means the picture
    # may not show what a player would see.
    blocked = [text for text in run.stderr.splitlines() if text.startswith("WARNING script line")]
    if blocked:
        raise ShotError(f"{shot.path.name}: " + " | ".join(blocked))
    picture_states = pair_states(run.stdout, len(shot.pictures), shot.path.name)
    for (name, _caption, wants), state in zip(shot.pictures, picture_states):
        check_state(state, wants, name)
        png = out / name
        if not png.is_file() or png.read_bytes()[:8] != b"\x89PNG\r\n\x1a\n":
            raise ShotError(f"{name}: no picture written")
        optimise(png)
    return [(name, caption) for name, caption, _ in shot.pictures]


def pair_states(stdout: str, count: int, where: str) -> list:
    """The state answered just before each screenshot answer."""
    found, last = [], None
    for text in stdout.splitlines():
        try:
            answer = json.loads(text)
        except json.JSONDecodeError:
            continue
        if "screenshot" in answer:
            found.append(last or {})
        elif "windows" in answer:
            last = answer
    if len(found) != count:
        raise ShotError(f"{where}: {len(found)} screenshots answered, {count} asked for")
    return found


def write_index(out: Path, entries):
    lines = ["# Gallery", "",
             "Every screen of the game, taken from the real program in a 450 × 800 window by",
             "`tools/gallery.sh` (the scripts and crafted saves are in `tools/gallery/`).", ""]
    section = None
    for heading, name, caption in entries:
        if heading != section:
            if section is not None:
                lines.append("")
            lines += [f"## {heading}", ""]
            section = heading
        lines.append(f"- [{name}]({name}): {caption}")
    lines.append("")
    (out / "README.md").write_text("\n".join(lines))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--size", default="450x800")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("shots", nargs="+", type=Path)
    options = parser.parse_args()
    options.out.mkdir(parents=True, exist_ok=True)

    try:
        shots = [Shot(path) for path in sorted(options.shots)]
    except ShotError as error:
        print(f"gallery: {error}", file=sys.stderr)
        return 1
    names = [name for shot in shots for name, _, _ in shot.pictures]
    doubled = {name for name in names if names.count(name) > 1}
    if doubled:
        print(f"gallery: pictures named twice: {', '.join(sorted(doubled))}", file=sys.stderr)
        return 1

    results, failures = {}, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        running = {pool.submit(play, shot, options.program, options.out, options.work, options.size): shot
                   for shot in shots}
        for done in concurrent.futures.as_completed(running):
            shot = running[done]
            try:
                results[shot.path] = done.result()
                print(f"gallery: {shot.path.name}: {', '.join(n for n, _ in results[shot.path])}")
            except ShotError as error:
                failures.append(str(error))
                print(f"gallery: FAILED {error} (see {options.work / shot.path.stem})", file=sys.stderr)
    if failures:
        return 1
    write_index(options.out, [(shot.section or "Screens", name, caption)
                              for shot in shots for name, caption in results[shot.path]])
    total = sum((options.out / name).stat().st_size for name in names)
    print(f"gallery: {len(names)} pictures, {total / 1e6:.1f} MB, in {options.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
