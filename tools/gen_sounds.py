#!/usr/bin/env python3
"""Writes the game's synthesised sounds and music loop into assets/Sound/.

16-bit mono WAV at 22050 Hz (the wind loop at 44100 Hz), standard library only. The noise comes from a seeded generator, so
running the script again writes the same bytes.

    python3 tools/gen_sounds.py            # writes into assets/Sound/, then checks them
    python3 tools/gen_sounds.py --out DIR  # somewhere else
    python3 tools/gen_sounds.py --check    # only checks the files already there

Every run prints each clip's length, peak, RMS, loudest 50 ms, first and last sample and loop
seam, and fails (exit code 1) when a clip clips, a one-shot starts or ends on a step, a loop
jumps at its seam, or the income tick is louder than the clicks.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
SEED = 20261223
TWO_PI = 2.0 * math.pi


def seconds(count):
    return int(round(count * RATE))


def note(name):
    """Frequency of a note such as "C4" or "F#3" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12.0)


def envelope(t, length, attack, release):
    """Linear attack, flat hold, linear release to exactly zero at `length`."""
    if t < 0.0 or t >= length:
        return 0.0
    level = 1.0
    if attack > 0.0 and t < attack:
        level = t / attack
    if release > 0.0 and t > length - release:
        level = min(level, (length - t) / release)
    return level


def add_tone(buf, start, length, freq, amp, partials, decay=0.0, attack=0.004, release=0.02,
             glide=0.0, wrap=False):
    """Adds a tone made of (harmonic, weight) partials. `decay` is an exponential rate per second;
    `glide` bends the pitch by that many octaves over the tone. With `wrap`, samples past the end
    of the buffer continue from its start, which makes a loop seamless."""
    first = seconds(start)
    count = seconds(length)
    size = len(buf)
    phase = 0.0
    for i in range(count):
        index = first + i
        if index >= size:
            if not wrap:
                break
            index %= size
        t = i / RATE
        level = envelope(t, length, attack, release) * math.exp(-decay * t)
        if level == 0.0:
            phase += TWO_PI * freq / RATE
            continue
        value = 0.0
        for harmonic, weight in partials:
            value += weight * math.sin(harmonic * phase)
        buf[index] += amp * level * value
        current = freq * 2.0 ** (glide * t / length) if glide else freq
        phase += TWO_PI * current / RATE


def normalise(buf, peak):
    top = max(abs(v) for v in buf)
    if top == 0.0:
        return buf
    return [v * peak / top for v in buf]


def write_wave(path, buf, rate=RATE):
    frames = bytearray()
    for v in buf:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


BELL = [(1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05)]
BRIGHT = [(1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12)]
SOFT = [(1, 1.0), (3, 0.11), (5, 0.04)]
BASS = [(1, 1.0), (2, 0.3), (3, 0.08)]
PURE = [(1, 1.0)]


def upgrade_chime(rng):
    """A quick rising arpeggio that rings out on the top note."""
    buf = [0.0] * seconds(0.75)
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        ring = 0.55 if i == 3 else 0.3
        add_tone(buf, i * 0.06, ring, note(name), 1.0, BELL, decay=7.0 if i < 3 else 5.0, release=0.08)
    return normalise(buf, 0.7)


def ui_click(rng, pitch, body, noise):
    """A short tick: a quickly dying tone with a brief burst of noise on its front edge."""
    buf = [0.0] * seconds(body * 6)
    add_tone(buf, 0.0, body * 6, pitch, 1.0, [(1, 1.0), (2.7, 0.25)], decay=1.0 / body,
             attack=0.0008, release=body, glide=-0.3)
    burst = seconds(0.004)
    ramp = 12  # half a millisecond in: crisp, but not a step from silence
    for i in range(burst):
        buf[i] += noise * rng.uniform(-1.0, 1.0) * (1.0 - i / burst) * min(1.0, i / ramp)
    return normalise(buf, 0.6)


def explosion(rng):
    """Noise through a low-pass filter that closes as the blast fades, over a falling thump."""
    length = 1.8
    buf = [0.0] * seconds(length)
    smooth = 0.0
    smoother = 0.0
    for i in range(len(buf)):
        t = i / RATE
        cutoff = 150.0 + 2600.0 * math.exp(-t * 4.0)
        a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
        smooth += a * (rng.uniform(-1.0, 1.0) - smooth)
        smoother += a * (smooth - smoother)
        level = envelope(t, length, 0.006, 0.3) * math.exp(-t * 2.6)
        buf[i] = 1.6 * smoother * level
    add_tone(buf, 0.0, 0.9, 62.0, 0.9, [(1, 1.0), (2, 0.25)], decay=4.0, attack=0.004, release=0.2,
             glide=-0.8)
    return normalise(buf, 0.8)


def reward_jingle(rng):
    """Four bright notes up to a major chord that rings."""
    buf = [0.0] * seconds(1.1)
    for i, name in enumerate(["G5", "C6", "E6"]):
        add_tone(buf, i * 0.08, 0.2, note(name), 0.8, BRIGHT, decay=6.0, release=0.05)
    for name in ["C6", "E6", "G6"]:
        add_tone(buf, 0.24, 0.85, note(name), 0.6, BRIGHT, decay=3.5, release=0.25)
    add_tone(buf, 0.24, 0.85, note("C7"), 0.25, PURE, decay=5.0, release=0.25)
    return normalise(buf, 0.7)


class BandPass:
    """A state-variable filter whose centre can move from sample to sample."""

    def __init__(self, q):
        self.damping = 1.0 / q
        self.low = 0.0
        self.band = 0.0

    def step(self, x, centre, rate):
        f = 2.0 * math.sin(math.pi * min(centre, rate / 6.0) / rate)
        high = x - self.low - self.damping * self.band
        self.band += f * high
        self.low += f * self.band
        return self.band


def one_pole(buf, cutoff, rate=RATE, wrap=False):
    """A gentle one-pole low-pass. With `wrap` the filter first runs over the whole loop once, so
    its state at the first sample is what the last sample left: the filtered loop stays seamless."""
    a = 1.0 - math.exp(-TWO_PI * cutoff / rate)
    y = 0.0
    if wrap:
        for v in buf:
            y += a * (v - y)
    out = []
    for v in buf:
        y += a * (v - y)
        out.append(y)
    return out


def noise_grain(buf, rng, start, length, amp, centre, q=2.0, rate=RATE):
    """A short burst of band-passed noise with a sharp front and a falling back: one bit of debris."""
    first = int(round(start * rate))
    count = int(round(length * rate))
    band = BandPass(q)
    for i in range(count):
        index = first + i
        if index >= len(buf):
            break
        t = i / count
        level = (1.0 - t) ** 2 * min(1.0, i / 12.0)
        buf[index] += amp * level * band.step(rng.uniform(-1.0, 1.0), centre, rate)


def fade_out(buf, seconds_long, rate=RATE):
    """Brings the last `seconds_long` down to exactly zero, so no clip ends on a step."""
    count = min(len(buf), int(round(seconds_long * rate)))
    for k in range(count):
        buf[len(buf) - count + k] *= 1.0 - (k + 1) / count
    return buf


# A round, flute-like voice for the tune and a warm brass for the boss's horn.
FLUTE = [(1, 1.0), (2, 0.18), (3, 0.05)]
BRASS = [(1, 1.0), (2, 0.7), (3, 0.5), (4, 0.32), (5, 0.2), (6, 0.12), (7, 0.07)]

# The tune: 16 bars at 120 beats a minute (32 s). Each bar is a chord (pad, bass, arpeggio) and
# a line of the melody as (beat, beats long, note). Bars 1-8 state the theme, 9-16 answer it and
# end on G, which leads back into the first bar's C.
CHORDS = {
    "C": (["C4", "E4", "G4"], ["C2", "C3", "G2", "C3"], ["C5", "E5", "G5", "E5"]),
    "G": (["B3", "D4", "G4"], ["G2", "G3", "D3", "G3"], ["B4", "D5", "G5", "D5"]),
    "Am": (["C4", "E4", "A4"], ["A2", "A3", "E3", "A3"], ["C5", "E5", "A5", "E5"]),
    "F": (["C4", "F4", "A4"], ["F2", "F3", "C3", "F3"], ["A4", "C5", "F5", "C5"]),
    "Em": (["B3", "E4", "G4"], ["E2", "E3", "B2", "E3"], ["B4", "E5", "G5", "E5"]),
}
TUNE = [
    ("C", [(0, 1, "E5"), (1, 1, "G5"), (2, 1.5, "C6"), (3.5, 0.5, "B5")]),
    ("G", [(0, 2, "D6"), (2, 1, "B5"), (3, 1, "G5")]),
    ("Am", [(0, 1, "C6"), (1, 1, "A5"), (2, 1, "E5"), (3, 1, "A5")]),
    ("F", [(0, 3, "F5")]),
    ("C", [(0, 0.5, "E5"), (0.5, 0.5, "G5"), (1, 1, "C6"), (2, 1, "G5"), (3, 1, "E5")]),
    ("G", [(0, 1, "D5"), (1, 1, "G5"), (2, 1, "B5"), (3, 1, "D6")]),
    ("F", [(0, 1, "C6"), (1, 1, "A5"), (2, 1, "F5"), (3, 1, "A5")]),
    ("C", [(0, 3, "G5")]),
    ("F", [(0, 1, "A5"), (1, 1, "C6"), (2, 1, "A5"), (3, 1, "F5")]),
    ("G", [(0, 1, "B5"), (1, 1, "D6"), (2, 1, "B5"), (3, 1, "G5")]),
    ("Em", [(0, 1, "G5"), (1, 1, "B5"), (2, 2, "E5")]),
    ("Am", [(0, 1, "C6"), (1, 1, "B5"), (2, 2, "A5")]),
    ("F", [(0, 1, "F5"), (1, 1, "A5"), (2, 1, "C6"), (3, 1, "A5")]),
    ("G", [(0, 1, "G5"), (1, 1, "B5"), (2, 1, "D6"), (3, 1, "B5")]),
    ("C", [(0, 2, "C6"), (2, 1, "G5"), (3, 1, "E5")]),
    ("G", [(0, 1, "D5"), (1, 1, "G5"), (2, 2, "B5")]),
]


def music_loop(rng):
    """32 seconds at 120 beats a minute: a soft pad, a walking bass, a plucked arpeggio, a flute
    melody and a light shaker on the off-beats, all rounded by a low-pass. Tails that run past the
    end wrap to the start and the filter runs around the loop, so the loop has no seam."""
    beat = 0.5
    bar = 4 * beat
    buf = [0.0] * seconds(len(TUNE) * bar)
    for index, (chord, melody) in enumerate(TUNE):
        pad, bass, arpeggio = CHORDS[chord]
        start = index * bar
        for name in pad:
            add_tone(buf, start, bar + 0.3, note(name), 0.12, SOFT, attack=0.15, release=0.5, wrap=True)
        for step, name in enumerate(bass):
            add_tone(buf, start + step * beat, beat * 0.95, note(name), 0.36, BASS, decay=3.5,
                     attack=0.008, release=0.1, wrap=True)
        for step in range(8):
            amp = 0.09 if step % 2 == 0 else 0.06
            add_tone(buf, start + step * beat / 2, 0.35, note(arpeggio[step % 4]), amp, BELL, decay=10.0,
                     attack=0.004, release=0.1, wrap=True)
        for at, length, name in melody:
            add_tone(buf, start + at * beat, length * beat + 0.15, note(name), 0.2, FLUTE, decay=1.2,
                     attack=0.02, release=0.14, wrap=True)
        for step in range(4):
            noise_grain(buf, rng, start + step * beat + beat / 2, 0.05, 0.05, 6500.0, q=1.2)
    return normalise(one_pole(buf, 4200.0, wrap=True), 0.45)


def boss_coming(rng):
    """A warning: a timpani roll that swells for a second into one big hit, under a low horn
    (a fifth, A2 and E3) that swells in and fades with the hit."""
    length = 1.5
    buf = [0.0] * seconds(length)
    hit = 1.15
    t = 0.0
    while t < hit - 0.02:
        level = 0.15 + 0.85 * (t / hit) ** 1.6
        add_tone(buf, t, 0.25, 72.0 * rng.uniform(0.98, 1.02), 0.35 * level, [(1, 1.0), (1.5, 0.3), (2, 0.15)],
                 decay=14.0, attack=0.002, release=0.05)
        noise_grain(buf, rng, t, 0.03, 0.25 * level, 300.0, q=1.0)
        t += 0.055
    add_tone(buf, hit, length - hit, 64.0, 1.0, [(1, 1.0), (1.5, 0.35), (2, 0.2)], decay=6.0, attack=0.002,
             release=0.12, glide=-0.15)
    noise_grain(buf, rng, hit, 0.12, 0.6, 220.0, q=0.8)
    for freq in (110.0, 164.81):
        add_tone(buf, 0.1, hit + 0.25, freq, 0.22, BRASS, attack=0.55, release=0.3)
    buf = one_pole(buf, 2600.0)
    return normalise(fade_out(buf, 0.05), 0.8)


def boss_death(rng):
    """A heavy burst and crumble: noise whose low-pass closes as it fades, a falling thump, and
    debris that rattles down, thinning out."""
    length = 1.2
    buf = [0.0] * seconds(length)
    smooth = 0.0
    smoother = 0.0
    for i in range(len(buf)):
        t = i / RATE
        cutoff = 180.0 + 3800.0 * math.exp(-t * 6.0)
        a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
        smooth += a * (rng.uniform(-1.0, 1.0) - smooth)
        smoother += a * (smooth - smoother)
        buf[i] = 1.5 * smoother * envelope(t, length, 0.004, 0.25) * math.exp(-t * 3.2)
    add_tone(buf, 0.0, 0.8, 58.0, 0.9, [(1, 1.0), (2, 0.3)], decay=4.5, attack=0.003, release=0.2, glide=-1.0)
    for _ in range(46):
        at = 0.04 + 1.0 * rng.random() ** 1.8
        noise_grain(buf, rng, at, rng.uniform(0.01, 0.035), 0.5 * (1.0 - at / length), rng.uniform(600.0, 2600.0))
    return normalise(fade_out(buf, 0.05), 0.8)


def obstacle_break(rng):
    """A crack, a short knock of the body giving way, and a handful of debris."""
    length = 0.6
    buf = [0.0] * seconds(length)
    noise_grain(buf, rng, 0.0, 0.02, 1.0, 3200.0, q=0.9)
    noise_grain(buf, rng, 0.006, 0.04, 0.6, 1500.0, q=1.4)
    add_tone(buf, 0.0, 0.25, 170.0, 0.6, [(1, 1.0), (2.3, 0.4)], decay=22.0, attack=0.001, release=0.05,
             glide=-0.4)
    for _ in range(14):
        at = 0.05 + 0.45 * rng.random() ** 1.5
        noise_grain(buf, rng, at, rng.uniform(0.008, 0.025), 0.35 * (1.0 - at / length), rng.uniform(900.0, 3000.0))
    return normalise(fade_out(buf, 0.04), 0.7)


def income_tick(rng):
    """A soft coin tick heard every couple of seconds: two short, pure, quickly dying pings a
    fourth apart, kept below the clicks so it never tires."""
    buf = [0.0] * seconds(0.2)
    add_tone(buf, 0.0, 0.14, note("B5"), 1.0, [(1, 1.0), (2, 0.06)], decay=32.0, attack=0.003, release=0.04)
    add_tone(buf, 0.045, 0.15, note("E6"), 0.8, [(1, 1.0), (2, 0.05)], decay=30.0, attack=0.003, release=0.05)
    return normalise(buf, 0.2)


# The wind loops sample for sample on the mixer's own channel; written at the output rate, so no
# conversion touches (and dulls) the samples at the seam.
WIND_RATE = 44100


def wind_loop(rng):
    """The tornado's wind, four seconds that loop without a seam: noise through a low roar and a
    band that sweeps like gusts, with a faint whistle on top, softened. Every sweep and swell turns
    a whole number of times per loop; the last quarter second fades into the noise that led up to
    the first sample (equal power: the two noises are unrelated), so the end runs on into the
    start. Quiet on purpose: it sounds under everything for as long as the city plays."""
    rate = WIND_RATE
    count = 4 * rate
    fade = rate // 4
    warm = rate // 2  # the filters settle before anything is kept
    roar, gust, whistle = BandPass(0.7), BandPass(1.6), BandPass(14.0)
    soften = 1.0 - math.exp(-TWO_PI * 1400.0 / rate)  # a one-pole low-pass takes the hiss off
    soft = 0.0
    raw = []
    for i in range(warm + count + fade):
        phase = TWO_PI * ((i - warm - fade) % count) / count  # the loop's own clock
        x = rng.uniform(-1.0, 1.0)
        low = roar.step(x, 140.0 + 40.0 * math.sin(phase + 0.7), rate)
        body = gust.step(x, 520.0 + 240.0 * math.sin(phase) + 110.0 * math.sin(3 * phase + 1.1), rate)
        high = whistle.step(x, 980.0 + 180.0 * math.sin(2 * phase + 2.0), rate)
        swell = 0.68 + 0.22 * math.sin(phase + 0.4) + 0.1 * math.sin(3 * phase + 2.3)
        soft += soften * (1.3 * low + 0.9 * body + 0.05 * high - soft)
        raw.append(swell * soft)
    raw = raw[warm:]  # raw[j] is the sample at loop time j - fade
    buf = raw[fade:]
    for k in range(fade):
        a = (k + 0.5) / fade * math.pi / 2
        buf[count - fade + k] = buf[count - fade + k] * math.cos(a) + raw[k] * math.sin(a)
    return normalise(buf, 0.4)


SOUNDS = {
    "UP": upgrade_chime,
    "Click": lambda rng: ui_click(rng, 1900.0, 0.005, 0.35),
    "click": lambda rng: ui_click(rng, 1150.0, 0.007, 0.2),
    "explosion_nuke_1": explosion,
    "Positive": reward_jingle,
    "bgm": music_loop,
    "Wind": wind_loop,
    "BossComing": boss_coming,
    "BossDeath": boss_death,
    "ObstacleBreak": obstacle_break,
    "Income": income_tick,
}
RATES = {"Wind": WIND_RATE}
# Played over and over: the last sample must run on into the first.
LOOPS = {"bgm", "Wind"}
# Heard every pay, so never louder than the taps.
QUIET_BESIDE = {"Income": ("Click", "click")}


def read_wave(path):
    with wave.open(path, "rb") as source:
        count = source.getnframes()
        raw = source.readframes(count)
        rate = source.getframerate()
    return rate, struct.unpack("<%dh" % count, raw)


def levels(path):
    """What the checks read of a written file, in full-scale units (1.0 is the largest sample)."""
    rate, samples = read_wave(path)
    scale = 32768.0
    steps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
    window = max(1, int(0.05 * rate))
    squares = [s * s for s in samples]
    running = sum(squares[:window])
    loudest = running
    for i in range(window, len(samples)):
        running += squares[i] - squares[i - window]
        loudest = max(loudest, running)
    return {
        "seconds": len(samples) / rate,
        "peak": max(abs(s) for s in samples) / scale,
        "rms": math.sqrt(sum(squares) / len(samples)) / scale,
        "loudest": math.sqrt(loudest / min(window, len(samples))) / scale,  # the loudest 50 ms
        "clipped": sum(1 for s in samples if abs(s) >= 32767),
        "first": samples[0] / scale,
        "last": samples[-1] / scale,
        "seam": abs(samples[0] - samples[-1]) / scale,
        "mean_step": sum(steps) / len(steps) / scale,
        "largest_step": max(steps) / scale,
    }


def decibels(value):
    return 20 * math.log10(value) if value > 0 else float("-inf")


def report(name, level):
    print("%-17s %6.3f s  peak %5.3f (%6.1f dBFS)  rms %6.1f dBFS  loudest 50 ms %6.1f dBFS  clipped %d"
          "  first %+.4f  last %+.4f  seam %.4f  mean step %.4f"
          % (name, level["seconds"], level["peak"], decibels(level["peak"]), decibels(level["rms"]),
             decibels(level["loudest"]), level["clipped"], level["first"], level["last"], level["seam"],
             level["mean_step"]))


def faults(name, level, everything):
    """The rules every clip keeps; a list of what is wrong."""
    found = []
    if level["clipped"] or level["peak"] > 0.9:
        found.append("peaks at %.3f (clipped %d)" % (level["peak"], level["clipped"]))
    if name in LOOPS:
        # A jump at the seam no larger than an ordinary step between neighbouring samples.
        if level["seam"] > 3.0 * level["mean_step"]:
            found.append("clicks at the loop seam (%.4f against a mean step of %.4f)" % (level["seam"], level["mean_step"]))
    elif max(abs(level["first"]), abs(level["last"])) > 0.01:
        found.append("starts or ends on a step (%.4f, %.4f)" % (level["first"], level["last"]))
    for other in QUIET_BESIDE.get(name, ()):
        if level["loudest"] > everything[other]["loudest"] or level["peak"] > everything[other]["peak"]:
            found.append("is louder than %s" % other)
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Sound"))
    parser.add_argument("--check", action="store_true", help="only check the files already written")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    everything = {}
    for name, make in SOUNDS.items():
        path = os.path.join(args.out, name + ".wav")
        if not args.check:
            # Each sound has its own generator so changing one leaves the others' bytes alone.
            rng = random.Random("%d-%s" % (SEED, name))
            write_wave(path, make(rng), RATES.get(name, RATE))
        everything[name] = levels(path)
        report(name, everything[name])
    problems = ["%s %s" % (name, fault) for name in SOUNDS for fault in faults(name, everything[name], everything)]
    for problem in problems:
        print("FAULT: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    raise SystemExit(main())
