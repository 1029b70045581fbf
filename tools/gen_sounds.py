#!/usr/bin/env python3
"""Writes the game's synthesised sounds and music loop into assets/Sound/.

16-bit mono WAV at 22050 Hz, standard library only. The noise comes from a seeded generator, so
running the script again writes the same bytes.

    python3 tools/gen_sounds.py            # writes into assets/Sound/
    python3 tools/gen_sounds.py --out DIR  # somewhere else
    python3 tools/gen_sounds.py --check    # also prints length, peak and loop seam of each file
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
    for i in range(burst):
        buf[i] += noise * rng.uniform(-1.0, 1.0) * (1.0 - i / burst)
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


def music_loop(rng):
    """Eight seconds at 120 beats a minute: C, G, Am, F, a pad, a walking bass and a plucked
    arpeggio. Tails that run past the end wrap to the start, so the loop has no seam."""
    beat = 0.5
    bar = 4 * beat
    buf = [0.0] * seconds(4 * bar)
    chords = [
        (["C4", "E4", "G4"], ["C2", "C3", "G2", "C3"], ["C5", "E5", "G5", "E5"]),
        (["B3", "D4", "G4"], ["G2", "G3", "D3", "G3"], ["B4", "D5", "G5", "D5"]),
        (["C4", "E4", "A4"], ["A2", "A3", "E3", "A3"], ["C5", "E5", "A5", "E5"]),
        (["C4", "F4", "A4"], ["F2", "F3", "C3", "F3"], ["A4", "C5", "F5", "C5"]),
    ]
    for index, (pad, bass, arpeggio) in enumerate(chords):
        start = index * bar
        for name in pad:
            add_tone(buf, start, bar + 0.25, note(name), 0.16, SOFT, attack=0.12, release=0.45, wrap=True)
        for step, name in enumerate(bass):
            add_tone(buf, start + step * beat, beat * 0.95, note(name), 0.5, BASS, decay=3.0,
                     attack=0.006, release=0.08, wrap=True)
        for step in range(8):
            name = arpeggio[step % 4]
            amp = 0.2 if step % 2 == 0 else 0.14
            add_tone(buf, start + step * beat / 2, 0.4, note(name), amp, BELL, decay=9.0,
                     attack=0.003, release=0.1, wrap=True)
    return normalise(buf, 0.35)


# Wind has nothing above a few kilohertz worth keeping: half the rate halves the file.
WIND_RATE = RATE // 2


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


def tornado_wind(rng):
    """The tornado's wind, four seconds that loop without a seam: noise through a low roar and a
    band that sweeps like gusts, with a faint whistle on top, softened. Every sweep and swell turns a whole
    number of times per loop; the last quarter second fades into the noise that led up to the
    first sample (equal power: the two noises are unrelated), so the end runs on into the start."""
    rate = WIND_RATE
    count = 4 * rate
    fade = rate // 4
    warm = rate // 2  # the filters settle before anything is kept
    roar, gust, whistle = BandPass(0.7), BandPass(1.6), BandPass(14.0)
    soften = 1.0 - math.exp(-TWO_PI * 1600.0 / rate)  # a one-pole low-pass takes the hiss off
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
    return normalise(buf, 0.5)


SOUNDS = {
    "UP": upgrade_chime,
    "Click": lambda rng: ui_click(rng, 1900.0, 0.005, 0.35),
    "click": lambda rng: ui_click(rng, 1150.0, 0.007, 0.2),
    "explosion_nuke_1": explosion,
    "Positive": reward_jingle,
    "bgm": music_loop,
    "tornado": tornado_wind,
}
RATES = {"tornado": WIND_RATE}


def read_wave(path):
    with wave.open(path, "rb") as source:
        count = source.getnframes()
        raw = source.readframes(count)
        rate = source.getframerate()
    return rate, struct.unpack("<%dh" % count, raw)


def report(path):
    """Length, peak, clipped samples, the first and last sample, and for the loop how the jump
    from its last sample back to its first compares with the steps inside it."""
    rate, samples = read_wave(path)
    peak = max(abs(s) for s in samples) / 32768.0
    clipped = sum(1 for s in samples if abs(s) >= 32767)
    steps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
    seam = abs(samples[0] - samples[-1])
    print("%-22s %6.3f s  peak %5.3f (%5.1f dBFS)  clipped %d  first %6d  last %6d  seam %5d"
          "  mean step %5.0f  largest step %5d  %7d bytes"
          % (os.path.basename(path), len(samples) / rate, peak, 20 * math.log10(peak), clipped,
             samples[0], samples[-1], seam, sum(steps) / len(steps), max(steps), os.path.getsize(path)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Sound"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        # Each sound has its own generator so changing one leaves the others' bytes alone.
        rng = random.Random("%d-%s" % (SEED, name))
        path = os.path.join(args.out, name + ".wav")
        write_wave(path, make(rng), RATES.get(name, RATE))
        if args.check:
            report(path)


if __name__ == "__main__":
    main()
