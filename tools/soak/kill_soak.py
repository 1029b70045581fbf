"""Kill soak: plays scripted sessions of the real game on save folders that carry over from one
session to the next, kills each session with SIGKILL at a random moment, and checks the save.

    /usr/bin/python3 tools/soak/kill_soak.py --bin build/soak/src/app/tornado 500 [-j 3] [--seed S]

Every session is first played to its end on a copy of the folder (a dry run): taps that cannot
run are dropped from its script, and the run's length gives the range the kill moment is drawn
from. Then the same script plays on the folder itself and dies at that moment. After each kill:

1. the file passes `PRAGMA integrity_check` and the store moved nothing aside;
2. nothing stored went backwards: levels, bought floors, unlocked worlds, the current world, the
   purchase ledger; and the file holds at least what the last `state` line printed before the
   kill described (a `state` line is printed between frames, after the commit of the frame
   before, so its values were on disk), gold and diamonds included unless a tap after that line
   could spend them and a level shows what they bought;
3. the game starts again on the folder, exits 0, shows in its `state` what the file held, grants
   the orders the killed run paid for but did not grant, and leaves a file that agrees.

Exit status 1 on any violation; the evidence of each (the folder before the session, the folder
as the kill left it, the script, the output) is kept under the work folder.
"""

import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import save_checks  # noqa: E402
from save_checks import Verdict  # noqa: E402
from session_script import session_script  # noqa: E402

PHASES = ("start-up", "play", "quit", "exited")
MAX_REPAIRS = 12
# Balances worth a few next-world prices: every few sessions the lane's gold is raised to this,
# so that the sessions keep reaching new worlds instead of waiting for income.
TOP_UP_EVERY = 15
RESTART_SCRIPT = "wait 2\nstate\nquit\n"


def next_world_price(world):
    """The unlock price of the world after `world`: its first floor's, as WorldInfo prices it."""
    first_floor = save_checks.FLOORS_PER_WORLD * (world + 1 - save_checks.FIRST_WORLD) + 1
    grind_of_tenth_floor = 9
    return 2.0 * 10.0 ** (first_floor + 1) * (grind_of_tenth_floor * 3 + 1)


class Run:
    """One run of the game: its output lines with the moment each arrived."""

    def __init__(self, binary, script_file, save_dir, seed, stderr_file):
        self.lines = []
        self.started = time.monotonic()
        with open(stderr_file, "wb") as err:
            self.proc = subprocess.Popen(
                [binary, "--headless", "--script", script_file, "--save", save_dir, "--seed", str(seed)],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=err)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.append((time.monotonic() - self.started, raw.decode("utf-8", "replace")))

    def kill_at(self, seconds):
        """SIGKILL at `seconds` after the start unless the run ended first; True if it died so."""
        delay = self.started + seconds - time.monotonic()
        if delay > 0:
            try:
                self.proc.wait(timeout=delay)
            except subprocess.TimeoutExpired:
                pass
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
        self.finish()
        return self.proc.returncode == -signal.SIGKILL

    def kill_after_states(self, count, delay, limit):
        """SIGKILL `delay` seconds after the `count`-th state line arrived (within `limit`
        seconds of the start); True if it died so."""
        while self.proc.poll() is None and time.monotonic() - self.started < limit:
            if self.state_lines() >= count:
                return self.kill_at(time.monotonic() - self.started + delay)
            time.sleep(0.0005)
        return self.kill_at(0)

    def finish(self, timeout=120):
        self.proc.wait(timeout=timeout)
        self.reader.join()
        self.ended = time.monotonic() - self.started

    def state_lines(self):
        """How many complete state lines arrived, without parsing them."""
        return sum(1 for _, text in list(self.lines) if text.endswith("\n") and '"frame":' in text)

    def records(self):
        """Complete JSON lines: a line cut by the kill has no newline and is left out."""
        out = []
        for at, text in self.lines:
            if not text.endswith("\n"):
                continue
            try:
                out.append((at, json.loads(text)))
            except ValueError:
                pass
        return out


def states(records):
    return [(at, r) for at, r in records if "frame" in r and "state" in r]


class Lane:
    """One save folder and the sessions played on it, one after another."""

    def __init__(self, number, options, work):
        self.number = number
        self.options = options
        self.folder = os.path.join(work, "lane%d" % number, "save")
        self.scratch = os.path.join(work, "lane%d" % number, "scratch")
        self.evidence = os.path.join(work, "evidence")
        self.rng = random.Random("%d-lane-%d" % (options.seed, number))
        self.results = []

    # ---- the starting save ----

    def craft(self):
        """A fresh save from the game itself, then gold and three bought floors in the first world."""
        shutil.rmtree(os.path.dirname(self.folder), ignore_errors=True)
        os.makedirs(self.scratch)
        script = os.path.join(self.scratch, "first.txt")
        with open(script, "w") as out:
            out.write("wait 1.6\nquit\n")
        run = Run(self.options.bin, script, self.folder, 1, os.path.join(self.scratch, "first.err"))
        run.finish()
        if run.proc.returncode != 0:
            raise SystemExit("kill_soak: the game could not make a first save (exit %d)" % run.proc.returncode)
        rows = [("Gold", "string", "1e14"), ("World_1000_HasBoss", "int", 0)]
        for position in (1, 2, 3):
            rows.append((save_checks.floor_position_key(1000, position), "int", 3))
            rows.append(("World_1000Floor_%dLiftBan" % position, "int", 1))
        self.edit(rows)

    def edit(self, rows):
        db = sqlite3.connect(os.path.join(self.folder, "save.db"))
        with db:
            db.executemany("INSERT INTO kv(key, kind, value) VALUES(?, ?, ?) ON CONFLICT(key) DO UPDATE "
                           "SET kind = excluded.kind, value = excluded.value", rows)
        db.close()

    def top_up(self, save, session):
        if session % TOP_UP_EVERY != 0:
            return save
        wanted = 3 * next_world_price(save.world)
        if save.gold >= wanted:
            return save
        self.edit([("Gold", "string", repr(wanted))])
        return save_checks.read_snapshot(self.folder)

    # ---- one session ----

    def play(self, sessions):
        self.craft()
        previous = save_checks.read_snapshot(self.folder)
        for session in range(1, sessions + 1):
            previous = self.top_up(previous, session)
            result, previous = self.session(session, previous)
            self.results.append(result)
            if self.options.verbose or result["failures"]:
                report_session(result)
            elif session % 50 == 0:
                print("lane %d: %d sessions, world %d" % (self.number, session, result["world"]), flush=True)

    def session(self, session, previous):
        seed = self.rng.randrange(1 << 31)
        rng = random.Random(seed)
        script = session_script(rng, previous, rng.uniform(*self.options.game_seconds), time.time())
        pre = os.path.join(self.scratch, "pre")
        shutil.rmtree(pre, ignore_errors=True)
        save_checks.copy_save(self.folder, pre)
        dry, repairs = self.dry_run(script, pre, seed)
        result = {"lane": self.number, "session": session, "seed": seed, "repairs": repairs,
                  "dry_seconds": dry.ended, "failures": [], "passed": 0}
        run, killed = self.play_and_kill(rng, script, seed, dry, result)
        verdict = Verdict()
        killed_save = self.check_kill(verdict, run, script, previous, self.copy_killed(result), killed)
        result["open_orders"] = sum(1 for _, state in killed_save.ledger.values() if state != "granted")
        restarted = self.check_restart(verdict, killed_save, session)
        result.update(failures=verdict.failures, passed=verdict.passed, world=restarted.world,
                      orders=len(restarted.ledger))
        if verdict.failures:
            result["evidence"] = self.keep_evidence(session, run, result)
        return result, restarted

    def play_and_kill(self, rng, script, seed, dry, result):
        """The session on the lane's own folder, killed at a moment drawn from the dry run."""
        kill_at, aimed = self.kill_moment(rng, dry)
        result.update(kill_at=kill_at, aimed=aimed)
        script_file = os.path.join(self.scratch, "script.txt")
        run = Run(self.options.bin, script_file, self.folder, seed, os.path.join(self.scratch, "run.err"))
        if aimed == "quit":
            planned = sum(1 for line, _, _ in script.lines if line == "state")
            killed = run.kill_after_states(planned, kill_at, 4 * dry.ended + 5)
        else:
            killed = run.kill_at(kill_at)
        result.update(phase=phase_of(run, killed, script), exit=run.proc.returncode)
        return run, killed

    def copy_killed(self, result):
        """The folder as the kill left it, copied so that the game's next start recovers it."""
        target = os.path.join(self.scratch, "killed")
        shutil.rmtree(target, ignore_errors=True)
        save_checks.copy_save(self.folder, target)
        # Looked at before the checks read the copy: reading it recovers and removes the log.
        log = os.path.join(target, "save.db-wal")
        result["hot_log"] = os.path.exists(log) and os.path.getsize(log) > 0
        return target

    def dry_run(self, script, pre, seed):
        """Plays the script to its end on a copy; drops each line that stops it, up to a limit."""
        repairs = 0
        while True:
            copy = os.path.join(self.scratch, "dry")
            shutil.rmtree(copy, ignore_errors=True)
            save_checks.copy_save(pre, copy)
            script_file = os.path.join(self.scratch, "script.txt")
            with open(script_file, "w") as out:
                out.write(script.text())
            run = Run(self.options.bin, script_file, copy, seed, os.path.join(self.scratch, "dry.err"))
            run.finish()
            errors = [r for _, r in run.records() if r.get("fatal")]
            if not errors or repairs >= MAX_REPAIRS:
                return run, repairs
            line = int(errors[0].get("line", 0))
            if not 1 <= line <= len(script.lines):
                return run, repairs
            if self.options.verbose:
                print("  lane %d dropped: %s (%s)" % (self.number, script.lines[line - 1][0], errors[0].get("error")))
            script.drop_action_of(line - 1, "no node" in errors[0].get("error", ""))
            repairs += 1

    def kill_moment(self, rng, dry):
        """Uniform over the dry run's length, with a share aimed at the start-up and at the quit."""
        marks = states(dry.records())
        main = next((at for at, r in marks if r.get("state") != "Loading"), dry.ended)
        last = marks[-1][0] if marks else dry.ended
        draw = rng.random()
        if draw < 0.1:
            return rng.uniform(0, main), "start-up"
        if draw < 0.2:
            # Measured from the last state line of the run itself: the quit path is a few
            # milliseconds, too short to hit through the run's length.
            return rng.uniform(0, (dry.ended - last) * 0.9), "quit"
        return rng.uniform(0, dry.ended), "uniform"

    # ---- the checks ----

    def check_kill(self, verdict, run, script, previous, folder, killed):
        save = save_checks.read_snapshot(folder)
        save_checks.check_file_health(verdict, save, self.folder, "after the kill")
        save_checks.check_kept_progress(verdict, previous, save, "after the kill")
        printed = states(run.records())
        if printed:
            spends = spends_after(script, len(printed))
            save_checks.check_against_last_state(verdict, printed[-1][1], previous, save, spends)
        if not killed:
            fatal = [r for _, r in run.records() if r.get("fatal")]
            verdict.check(run.proc.returncode == 0 or fatal,
                          "the run ended by itself with exit %s and no script error" % run.proc.returncode)
        return save

    def check_restart(self, verdict, killed_save, session):
        script_file = os.path.join(self.scratch, "restart.txt")
        with open(script_file, "w") as out:
            out.write(RESTART_SCRIPT)
        run = Run(self.options.bin, script_file, self.folder, session, os.path.join(self.scratch, "restart.err"))
        run.finish()
        verdict.check(run.proc.returncode == 0, "the restart exited %s" % run.proc.returncode)
        after = save_checks.read_snapshot(self.folder)
        save_checks.check_file_health(verdict, after, self.folder, "after the restart")
        printed = states(run.records())
        if verdict.check(bool(printed), "the restart printed no state"):
            save_checks.check_restart(verdict, killed_save, printed[-1][1], after)
        save_checks.check_kept_progress(verdict, killed_save, after, "after the restart")
        return after

    def keep_evidence(self, session, run, result):
        target = os.path.join(self.evidence, "lane%d-session%d" % (self.number, session))
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        for name in ("pre", "killed"):
            shutil.copytree(os.path.join(self.scratch, name), os.path.join(target, name))
        for name in ("script.txt", "run.err", "restart.err"):
            shutil.copy2(os.path.join(self.scratch, name), target)
        with open(os.path.join(target, "run.out"), "w") as out:
            out.writelines("%.4f %s" % (at, text if text.endswith("\n") else text + "\n") for at, text in run.lines)
        with open(os.path.join(target, "repro.txt"), "w") as out:
            out.write("# The session again: a copy of pre/ as the save, killed about %.3f s after %s.\n"
                      "cp -r %s /tmp/repro-save\n%s --headless --script %s --save /tmp/repro-save --seed %d\n"
                      "# Violations:\n%s" %
                      (result["kill_at"], "its last state line" if result["aimed"] == "quit" else "the start",
                       os.path.join(target, "pre"), self.options.bin, os.path.join(target, "script.txt"),
                       result["seed"], "".join("#   %s\n" % f for f in result["failures"])))
        return target


def spends_after(script, printed_states):
    """The balances that taps after the `printed_states`-th state line could spend."""
    seen = 0
    spends = set()
    for line, tag, _ in script.lines:
        if seen >= printed_states and tag:
            spends.add(tag)
        if line == "state":
            seen += 1
    return spends


def phase_of(run, killed, script):
    if not killed:
        return "exited"
    printed = states(run.records())
    if not any(r.get("state") != "Loading" for _, r in printed):
        return "start-up"
    planned = sum(1 for line, _, _ in script.lines if line == "state")
    return "quit" if len(printed) >= planned else "play"


def report_session(result):
    text = "lane %(lane)d session %(session)d seed %(seed)d: %(phase)s kill at %(kill_at).3f s (%(aimed)s), " \
           "%(passed)d checks passed" % result
    if result["failures"]:
        text += ", %d VIOLATIONS (evidence in %s)" % (len(result["failures"]), result.get("evidence"))
        for failure in result["failures"]:
            text += "\n    " + failure
    print(text, flush=True)


def summarise(lanes, options, wall):
    results = [r for lane in lanes for r in lane.results]
    killed = [r for r in results if r["phase"] != "exited"]
    print()
    print("kill soak, seed %d, %d lanes: %d sessions, %d killed by SIGKILL, %d ended before their kill moment" %
          (options.seed, len(lanes), len(results), len(killed), len(results) - len(killed)))
    print("kill moments: " + ", ".join("%s %d" % (p, sum(1 for r in results if r["phase"] == p)) for p in PHASES))
    aimed = {}
    for r in results:
        aimed[r["aimed"]] = aimed.get(r["aimed"], 0) + 1
    print("drawn: " + ", ".join("%s %d" % kv for kv in sorted(aimed.items())))
    if results:
        lengths = sorted(r["dry_seconds"] for r in results)
        print("session length (dry run): min %.2f s, median %.2f s, max %.2f s; script lines dropped by the dry run: %d" %
              (lengths[0], lengths[len(lengths) // 2], lengths[-1], sum(r["repairs"] for r in results)))
    for lane in lanes:
        if lane.results:
            last = lane.results[-1]
            print("lane %d: reached world %d, %d orders in the ledger" % (lane.number, last["world"], last["orders"]))
    print("kills that left a write-ahead log for the next start to recover: %d; that left a paid order "
          "ungranted for the next start to grant: %d" %
          (sum(1 for r in killed if r["hot_log"]), sum(1 for r in killed if r["open_orders"])))
    violations = [r for r in results if r["failures"]]
    print("checks passed: %d; violations: %d" % (sum(r["passed"] for r in results),
                                                  sum(len(r["failures"]) for r in results)))
    for r in violations:
        print("  VIOLATION seed %d lane %d session %d (session seed %d, kill at %.3f s): %s; evidence %s" %
              (options.seed, r["lane"], r["session"], r["seed"], r["kill_at"], "; ".join(r["failures"]),
               r.get("evidence")))
    print("wall time: %.1f s" % wall)
    return 1 if violations else 0


def parse_args(argv):
    parser = argparse.ArgumentParser(description="Kills scripted sessions of the game and checks the save.")
    parser.add_argument("sessions", type=int, help="how many sessions to play and kill")
    parser.add_argument("--bin", required=True, help="the tornado program")
    parser.add_argument("-j", "--jobs", type=int, default=3, help="save folders played side by side")
    parser.add_argument("--seed", type=int, default=None, help="the soak's seed (printed; random if absent)")
    parser.add_argument("--work", default=None, help="folder for the saves and the evidence")
    parser.add_argument("--game-seconds", type=float, nargs=2, default=(20.0, 300.0), metavar=("MIN", "MAX"),
                        help="game time of a session's script")
    parser.add_argument("-v", "--verbose", action="store_true", help="a line per session")
    options = parser.parse_args(argv)
    if options.seed is None:
        options.seed = random.SystemRandom().randrange(1 << 31)
    options.bin = os.path.abspath(options.bin)
    if options.work is None:
        options.work = os.path.join("/tmp", "kill_soak-%d" % options.seed)
    return options


def main(argv):
    options = parse_args(argv)
    print("kill soak: seed %d, %d sessions, %d lanes, work folder %s" %
          (options.seed, options.sessions, options.jobs, options.work), flush=True)
    os.makedirs(options.work, exist_ok=True)
    jobs = max(1, min(options.jobs, options.sessions))
    lanes = [Lane(n, options, options.work) for n in range(jobs)]
    shares = [options.sessions // jobs + (1 if n < options.sessions % jobs else 0) for n in range(jobs)]
    started = time.monotonic()
    threads = [threading.Thread(target=lane.play, args=(share,)) for lane, share in zip(lanes, shares)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return summarise(lanes, options, time.monotonic() - started)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
