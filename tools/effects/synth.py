#!/usr/bin/env python3
"""Synthesizes the game's sound effects: "Click", "Cling" and "CollectCoin".

Each effect is a few lines of additive synthesis: sine partials with their own pitch glides and
envelopes. The effects are short and soft in character but mastered near full scale and held
dense, so that at the game's volumes of 0.1 to 0.3 they stand above the music, mastered at
-14 dBFS RMS and played at 0.2. Writes
assets/sounds/NAME.ogg and its record of inputs, which the test suite checks.

  tools/effects/synth.py          make every effect
  tools/effects/synth.py Cling    make the named ones

Needs vorbis-tools (oggenc).
"""

import argparse
import array
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "music"))
from sound_record import REPO, write_record  # noqa: E402

RATE = 44100
PEAK_DB = -1.0


def tone(frames, start, frequency, amplitude, attack, decay, glide_to=None, glide_time=1.0):
    """Adds a sine partial from `start` seconds: linear attack, exponential decay (time constant
    `decay`), and an exponential glide towards `glide_to` over `glide_time` seconds."""
    phase = 0.0
    first = int(start * RATE)
    for i in range(first, len(frames)):
        t = (i - first) / RATE
        f = frequency
        if glide_to:
            f = frequency * (glide_to / frequency) ** min(t / glide_time, 1.0)
        phase += 2 * math.pi * f / RATE
        envelope = min(t / attack, 1.0) * math.exp(-t / decay)
        if envelope < 1e-5 and t > attack:
            break
        frames[i] += amplitude * envelope * math.sin(phase)


def bell(frames, start, frequency, amplitude):
    """A small struck bell: inharmonic partials that die away faster the higher they are."""
    for ratio, weight, decay in ((1.0, 1.0, 0.45), (2.76, 0.42, 0.2), (5.40, 0.18, 0.1), (8.93, 0.07, 0.05)):
        if frequency * ratio < 16000:  # nothing near the top of the band, where it would fold back
            tone(frames, start, frequency * ratio, amplitude * weight, 0.0015, decay)


def soft_square(frames, start, frequency, amplitude, attack, decay):
    """The first odd harmonics of a square wave, rounded off for a gentle chip-tune voice."""
    for harmonic, weight in ((1, 1.0), (3, 0.22), (5, 0.08), (7, 0.03)):
        tone(frames, start, frequency * harmonic, amplitude * weight, attack, decay)


def click():
    """A soft wooden tock: a falling sine with a quicker overtone."""
    mono = [0.0] * int(0.09 * RATE)
    tone(mono, 0, 1500, 1.0, 0.0008, 0.014, glide_to=650, glide_time=0.03)
    tone(mono, 0, 3900, 0.25, 0.0005, 0.005, glide_to=2400, glide_time=0.02)
    return mono, mono


def compress(left, right, threshold_db, ratio):
    """Evens out the level above the threshold, relative to the loudest sample: an envelope that
    follows each rise at once and falls over 120 ms steers one gain for both sides, so the ringing
    carries while the strikes are held down."""
    threshold = 10 ** (threshold_db / 20) * max(max(map(abs, left)), max(map(abs, right)))
    release = math.exp(-1 / (0.12 * RATE))
    envelope = 0.0
    for i in range(len(left)):
        level = max(abs(left[i]), abs(right[i]))
        envelope = level if level > envelope else release * envelope + (1 - release) * level
        if envelope > threshold:
            gain = (envelope / threshold) ** (1 / ratio - 1)
            left[i] *= gain
            right[i] *= gain


def cling():
    """A sparkle: three bells rising by fifths and fourths, spread from left to right, held
    together so that it carries at the quiet volume the game gives it."""
    left, right = [0.0] * int(0.95 * RATE), [0.0] * int(0.95 * RATE)
    for start, frequency, pan in ((0.0, 1318.5, -0.5), (0.045, 1975.5, 0.0), (0.09, 2637.0, 0.5)):
        bell(left, start, frequency, 1 - max(pan, 0))
        bell(right, start, frequency, 1 + min(pan, 0))
    compress(left, right, -28, 6)
    return left, right


def collect_coin():
    """The classic coin: a short B5 and a ringing E6."""
    mono = [0.0] * int(0.5 * RATE)
    first = [0.0] * len(mono)
    soft_square(first, 0, 987.77, 1.0, 0.002, 0.5)
    cut = int(0.075 * RATE)
    for i in range(len(mono)):  # the first note stops where the second begins, with a 3 ms fade
        mono[i] = first[i] * min(1.0, max(0.0, (cut - i) / (0.003 * RATE)))
    soft_square(mono, 0.075, 1318.5, 1.0, 0.002, 0.13)
    return mono, mono


EFFECTS = {"Click": click, "Cling": cling, "CollectCoin": collect_coin}


def fade_out(channel, seconds=0.02):
    n = int(seconds * RATE)
    for i in range(n):
        channel[-n + i] *= 1 - i / n


def write_wav(path, left, right):
    peak = max(max(abs(s) for s in left), max(abs(s) for s in right))
    gain = 10 ** (PEAK_DB / 20) / peak
    pcm = array.array("h")
    for l, r in zip(left, right):
        pcm.append(int(round(l * gain * 32767)))
        pcm.append(int(round(r * gain * 32767)))
    with open(path, "wb") as file:
        file.write(b"RIFF" + struct.pack("<I", 36 + 2 * len(pcm)) + b"WAVEfmt ")
        file.write(struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16))
        file.write(b"data" + struct.pack("<I", 2 * len(pcm)) + pcm.tobytes())


def make(name):
    left, right = EFFECTS[name]()
    left, right = list(left), list(right)
    for channel in (left, right):
        fade_out(channel)
    ogg = os.path.join(REPO, "assets", "sounds", name + ".ogg")
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, name + ".wav")
        write_wav(wav, left, right)
        subprocess.run(["oggenc", "-Q", "-q", "6", "-s", str(sum(map(ord, name))), "--discard-comments", "-o", ogg, wav],
                       check=True)
    write_record(ogg, [os.path.abspath(__file__)], "synthesized by tools/effects/synth.py")
    print(f"{name}: {len(left) / RATE:.2f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("effects", nargs="*", help=f"effects to make, of {', '.join(sorted(EFFECTS))}; all when none")
    names = parser.parse_args().effects or sorted(EFFECTS)
    unknown = [name for name in names if name not in EFFECTS]
    if unknown:
        parser.error(f"no effect {', '.join(unknown)}")
    for name in names:
        make(name)


if __name__ == "__main__":
    main()
