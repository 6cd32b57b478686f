#!/usr/bin/env python3
"""Renders the game's music from note data.

Each song in tools/music/songs/ is note data: tempo, metre, instruments, drum grooves, sections of
chords, written-out lines and accompaniment patterns, and the form. This tool turns a song into a
MIDI file, renders it with FluidSynth and the General MIDI soundfont, cuts out one seamless pass,
levels it and encodes it as OGG Vorbis into assets/sounds/, with a record of the inputs beside it
that the test suite checks.

  tools/music/render.py              render every song
  tools/music/render.py NAME...      render the named songs (file stems)
  tools/music/render.py --midi DIR   also keep the MIDI files there

Needs fluidsynth, fluid-soundfont-gm and vorbis-tools (oggenc).
"""

import argparse
import array
import collections
import math
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sound_record import REPO, write_record  # noqa: E402

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
PPQ = 480
SONGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "songs")
# Loudness of every music loop: RMS and peak ceiling, in dBFS. The game plays music at volume 0.2
# (14 dB down), which leaves the effects, mastered near full scale, above it. A look-ahead limiter
# holds the peaks under the ceiling (below -1 dBFS with room for the encoder's overshoot) while
# the level is raised.
TARGET_RMS_DB = -14.0
PEAK_CEILING_DB = -1.8
LIMIT_LOOKAHEAD_FRAMES = 220  # 5 ms
LIMIT_RELEASE = 0.9995        # the gain's recovery per frame: about 45 ms
LIMIT_ROUNDS = 4
LIMIT_WRAP_FRAMES = 22050     # the loop is limited as a circle: this much of each end pads the other
SEAM_FADE_FRAMES = 2205  # 50 ms
TAIL_SECONDS = 6

NOTE_NAMES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
DURATIONS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25}
DRUMS = {
    "kick": 36, "stick": 37, "snare": 38, "clap": 39, "hat": 42, "pedal": 44, "open": 46, "crash": 49,
    "ride": 51, "tamb": 54, "splash": 55, "cowbell": 56, "shaker": 70, "cabasa": 69, "woodhi": 76,
    "woodlo": 77, "trimute": 80, "tri": 81, "tomlo": 45, "tommid": 47, "tomhi": 50, "bongohi": 60,
    "bongolo": 61, "congahi": 62, "congalo": 64, "chimes": 84,
}
STEP_VELOCITY = {"x": 88, "X": 112, "o": 52}
CHORD_QUALITIES = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
    "6": [0, 4, 7, 9], "m6": [0, 3, 7, 9], "dim": [0, 3, 6], "dim7": [0, 3, 6, 9], "m7b5": [0, 3, 6, 10],
    "aug": [0, 4, 8], "sus4": [0, 5, 7], "sus2": [0, 2, 7], "7sus4": [0, 5, 7, 10], "add9": [0, 4, 7, 14],
    "9": [0, 4, 7, 10, 14], "maj9": [0, 4, 7, 11, 14],
}


class SongError(Exception):
    pass


# ---- Note data ----

class Chord:
    def __init__(self, symbol):
        match = re.fullmatch(r"([A-G])([#b]?)([a-z0-9#]*)(?:/([A-G][#b]?))?", symbol)
        if not match or match.group(3) not in CHORD_QUALITIES:
            raise SongError(f"unknown chord '{symbol}'")
        self.symbol = symbol
        self.root = pitch_class(match.group(1) + match.group(2))
        self.intervals = CHORD_QUALITIES[match.group(3)]
        self.bass = pitch_class(match.group(4)) if match.group(4) else self.root

    def pitch_classes(self):
        return [(self.root + i) % 12 for i in self.intervals]

    def fifth(self):
        fifths = [i for i in self.intervals if i in (6, 7, 8)]
        return (self.root + (fifths[0] if fifths else 7)) % 12


def pitch_class(name):
    value = NOTE_NAMES[name[0].lower()]
    for accidental in name[1:]:
        value += 1 if accidental == "#" else -1
    return value % 12


def parse_pitch(text):
    match = re.fullmatch(r"([a-g])([#b]*)(-?\d)", text)
    if not match:
        raise SongError(f"bad pitch '{text}'")
    value = NOTE_NAMES[match.group(1)] + match.group(2).count("#") - match.group(2).count("b")
    return 12 * (int(match.group(3)) + 1) + value


def parse_duration(text):
    match = re.fullmatch(r"([whqes])(3?)(\.?)", text)
    if not match:
        raise SongError(f"bad duration '{text}'")
    beats = DURATIONS[match.group(1)]
    if match.group(2):
        beats *= 2.0 / 3.0
    if match.group(3):
        beats *= 1.5
    return beats


class Note:
    def __init__(self, start, length, pitch, velocity):
        self.start, self.length, self.pitch, self.velocity = start, length, pitch, velocity


def parse_line(text, bar_beats, velocity, where):
    """A written-out line: bars of notes 'pitch:duration', chords '[p p]:d', rests 'r:d'. A note
    without a duration takes the one before; '~' ties into the next note of the same pitch; '!'
    accents, '?' softens."""
    notes, beat, duration, tied = [], 0.0, 1.0, {}
    bars = [bar for bar in text.split("|") if bar.strip()]
    for number, bar in enumerate(bars, 1):
        bar_start = beat
        for token in re.findall(r"\[[^\]]*\]\S*|\S+", bar):
            match = re.fullmatch(r"(\[[^\]]+\]|[a-gr][#b]*-?\d?)(?::([whqes]3?\.?))?(~?)([!?]?)", token)
            if not match:
                raise SongError(f"{where}, bar {number}: bad note '{token}'")
            if match.group(2):
                duration = parse_duration(match.group(2))
            head = match.group(1)
            accent = {"!": 18, "?": -22}.get(match.group(4), 0)
            if head != "r":
                pitches = [parse_pitch(p) for p in head.strip("[]").split()] if head.startswith("[") else [parse_pitch(head)]
                for pitch in pitches:
                    if pitch in tied:
                        note = tied.pop(pitch)
                        note.length += duration
                    else:
                        note = Note(beat, duration, pitch, max(1, min(127, velocity + accent)))
                        notes.append(note)
                    if match.group(3):
                        tied[pitch] = note
            beat += duration
        if abs(beat - bar_start - bar_beats) > 1e-6:
            raise SongError(f"{where}, bar {number}: {beat - bar_start:g} beats, expected {bar_beats:g}")
    return notes, len(bars)


def parse_chords(text, bar_beats, where):
    """Chord bars: each symbol takes an equal share of its bar, '.' holds the chord before."""
    events, bars = [], [bar for bar in text.split("|") if bar.strip()]
    for number, bar in enumerate(bars):
        slots = bar.split()
        share = bar_beats / len(slots)
        for i, slot in enumerate(slots):
            start = number * bar_beats + i * share
            if slot == ".":
                if not events:
                    raise SongError(f"{where}: '.' before any chord")
                events[-1][1] += share
            else:
                events.append([start, share, Chord(slot)])
    return [tuple(e) for e in events], len(bars)


# ---- Accompaniment patterns ----

def nearest(pc, low):
    """The pitch of class pc at or above `low`."""
    return low + (pc - low) % 12


def voicing(chord, low, high, previous):
    """Chord tones between low and high, in the inversion that moves least from `previous`."""
    pcs = chord.pitch_classes()[:4]
    options = []
    for rotation in range(len(pcs)):
        order = pcs[rotation:] + pcs[:rotation]
        notes, floor = [], low
        for pc in order:
            pitch = nearest(pc, floor)
            notes.append(pitch)
            floor = pitch + 1
        if notes[-1] <= high:
            options.append(notes)
    if not options:
        options = [[nearest(pc, low) for pc in pcs]]
    if not previous:
        return min(options, key=lambda v: abs(sum(v) / len(v) - (low + high) / 2))
    return min(options, key=lambda v: sum(min(abs(p - q) for q in previous) for p in v))


class Patterns:
    """Accompaniment made from a section's chords, one method per pattern name."""

    def __init__(self, meter):
        self.meter = meter
        self.last_voicing = {}

    def make(self, name, args, chords, track, velocity, length):
        method = getattr(self, "p_" + name, None)
        if not method:
            raise SongError(f"unknown pattern '{name}'")
        notes = method(chords, track, velocity, *[int(a) for a in args])
        return [n for n in notes if n.start < length - 1e-9]

    def _voiced(self, chord, track, low, high):
        v = voicing(chord, low, high, self.last_voicing.get(track))
        self.last_voicing[track] = v
        return v

    def _chord_at_times(self, chords, times):
        hits = []
        for start, duration, chord in chords:
            first_bar = int(start // self.meter)
            last_bar = int((start + duration - 1e-9) // self.meter)
            for bar in range(first_bar, last_bar + 1):
                for t in times:
                    at = bar * self.meter + t
                    if start - 1e-9 <= at < start + duration - 1e-9:
                        hits.append((at, chord))
        return hits

    def p_pad(self, chords, track, velocity, low=55, high=74):
        notes = []
        for start, duration, chord in chords:
            for pitch in self._voiced(chord, track, low, high):
                notes.append(Note(start, duration, pitch, velocity))
        return notes

    def p_offbeat(self, chords, track, velocity, low=58, high=74):
        times = [b + 0.5 for b in range(int(self.meter))]
        return [Note(at, 0.3, p, velocity) for at, chord in self._chord_at_times(chords, times)
                for p in self._voiced(chord, track, low, high)]

    def p_waltz(self, chords, track, velocity, low=57, high=72):
        return [Note(at, 0.8, p, velocity - (0 if at % 3 == 1 else 8)) for at, chord in
                self._chord_at_times(chords, [1.0, 2.0]) for p in self._voiced(chord, track, low, high)]

    def p_pulse(self, chords, track, velocity, low=45, step_in_eighths=1):
        step = 0.5 * step_in_eighths
        times = [i * step for i in range(int(self.meter / step))]
        notes = []
        for at, chord in self._chord_at_times(chords, times):
            root = nearest(chord.bass, low)
            accent = 14 if at % 1 == 0 else 0
            for pitch in (root, root + 7, root + 12):
                notes.append(Note(at, step * 0.7, pitch, velocity + accent))
        return notes

    def p_stab(self, chords, track, velocity, low=60, high=76):
        return [Note(at, 0.4, p, velocity + (10 if at % self.meter == 0 else 0))
                for at, chord in self._chord_at_times(chords, [0.0, 1.5, 3.0])
                for p in self._voiced(chord, track, low, high)]

    def p_arp(self, chords, track, velocity, low=55, step_in_sixteenths=2, octaves=2):
        step = 0.25 * step_in_sixteenths
        notes = []
        for start, duration, chord in chords:
            tones = sorted(nearest(pc, low) + 12 * o for o in range(octaves) for pc in chord.pitch_classes()[:4])
            cycle = tones + tones[-2:0:-1]
            for i in range(int(round(duration / step))):
                accent = 10 if (i * step) % 1 == 0 else 0
                notes.append(Note(start + i * step, step * 1.6, cycle[i % len(cycle)], velocity + accent))
        return notes

    def p_root(self, chords, track, velocity, low=36):
        return [Note(start, duration * 0.95, nearest(chord.bass, low), velocity) for start, duration, chord in chords]

    def p_rootfifth(self, chords, track, velocity, low=36):
        notes = []
        for at, chord in self._chord_at_times(chords, [0.0, self.meter / 2]):
            pc = chord.bass if at % self.meter == 0 else chord.fifth()
            notes.append(Note(at, self.meter / 2 * 0.9, nearest(pc, low), velocity))
        return notes

    def p_waltzbass(self, chords, track, velocity, low=33):
        notes = []
        for at, chord in self._chord_at_times(chords, [0.0]):
            bar = int(at // self.meter)
            pc = chord.bass if bar % 2 == 0 or chord.bass != chord.root else chord.fifth()
            notes.append(Note(at, 1.6, nearest(pc, low), velocity))
        return notes

    def p_walk(self, chords, track, velocity, low=36):
        """Quarter notes: the root on the chord's first beat, chord tones after it, and on its last
        beat a step into the next chord's root."""
        notes = []
        for index, (start, duration, chord) in enumerate(chords):
            following = chords[(index + 1) % len(chords)][2]
            target = nearest(following.bass, low)
            beats = int(round(duration))
            tones = [nearest(pc, low) for pc in [chord.bass, chord.fifth(), chord.pitch_classes()[1]]]
            for i in range(beats):
                if i == 0:
                    pitch = tones[0]
                elif i == beats - 1:
                    pitch = target - 1 if (target - 1) % 12 not in (chord.root,) else target + 1
                else:
                    pitch = tones[1 + (i - 1) % 2]
                notes.append(Note(start + i, 0.8, pitch, velocity + (8 if i == 0 else 0)))
        return notes

    def p_drive(self, chords, track, velocity, low=33):
        notes = []
        times = [i * 0.5 for i in range(int(self.meter * 2))]
        for at, chord in self._chord_at_times(chords, times):
            root = nearest(chord.bass, low)
            eighth = int(round((at % self.meter) * 2))
            pitch = root + 12 if eighth in (3, 7) else root
            notes.append(Note(at, 0.4, pitch, velocity + (10 if eighth % 2 == 0 else 0)))
        return notes


# ---- Songs ----

class Track:
    def __init__(self, name, options):
        self.name = name
        self.drums = "drums" in options
        self.program = int(options.get("program", 1)) - 1
        self.volume = int(options.get("volume", 100))
        self.pan = int(options.get("pan", 0))
        self.reverb = int(options.get("reverb", 40))
        self.velocity = int(options.get("velocity", 84))
        self.gate = float(options.get("gate", 0.95))  # how much of a beat a note sounds, up to one beat

    def sounding(self, length):
        return length - (1 - self.gate) * min(length, 1.0)


class Song:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.sound = None
        self.tempo = None
        self.meter = 4
        self.tracks = {}
        self.grooves = {}
        self.sections = {}
        self.form = []
        self._read(path)

    def _read(self, path):
        section, last_key = None, None
        with open(path, encoding="utf-8") as file:
            for number, raw in enumerate(file, 1):
                line = re.sub(r"(^|\s)#\s.*", "", raw).rstrip()  # '#' then a space starts a comment
                if not line.strip():
                    continue
                where = f"{os.path.basename(path)}:{number}"
                words = line.split()
                if line.lstrip().startswith("|"):
                    if section is None or last_key is None:
                        raise SongError(f"{where}: a continuation outside a line")
                    section[last_key] += " " + line.strip()
                    continue
                head = words[0]
                if head == "title":
                    continue
                if head == "sound":
                    self.sound = words[1]
                elif head == "tempo":
                    self.tempo = int(words[1])
                elif head == "meter":
                    self.meter = int(words[1].split("/")[0])
                elif head == "track":
                    options = dict(w.split("=") if "=" in w else (w, "1") for w in words[2:])
                    self.tracks[words[1]] = Track(words[1], options)
                elif head == "groove":
                    self.grooves[words[1]] = [w.split(":") for w in words[2:]]
                elif head == "section":
                    name = words[1]
                    section = dict(self.sections[words[3]]) if len(words) > 3 and words[2] == "from" else {}
                    self.sections[name] = section
                    last_key = None
                elif head == "form":
                    self.form = words[1:]
                elif section is not None:
                    last_key = head
                    section[head] = line.strip()[len(head):].strip()
                else:
                    raise SongError(f"{where}: unexpected '{head}'")
        if not self.sound or not self.tempo or not self.form:
            raise SongError(f"{path}: needs sound, tempo and form")
        if 60_000_000 % self.tempo:
            raise SongError(f"{path}: a tempo of {self.tempo} has no whole number of microseconds a beat")

    def notes(self):
        """Every note of one pass of the form: {track: [Note]}, and the pass length in beats."""
        patterns = Patterns(self.meter)
        out = {name: [] for name in self.tracks}
        beat = 0.0
        for section_name in self.form:
            section = self.sections.get(section_name)
            if section is None:
                raise SongError(f"{self.name}: no section '{section_name}'")
            chords, bars = parse_chords(section.get("chords", ""), self.meter, f"{self.name} {section_name} chords")
            length = bars * self.meter
            lines = {}
            for key, value in section.items():
                if key == "chords":
                    continue
                if key not in self.tracks:
                    raise SongError(f"{self.name} {section_name}: no track '{key}'")
                lines[key] = value
            resolved = {}
            for key, value in lines.items():
                resolved[key] = self._section_notes(key, value, lines, resolved, chords, patterns, length,
                                                    f"{self.name} {section_name} {key}")
            for key, notes in resolved.items():
                for n in notes:
                    out[key].append(Note(beat + n.start, n.length, n.pitch, n.velocity))
            beat += length
        return out, beat

    def _section_notes(self, key, value, lines, resolved, chords, patterns, length, where):
        track = self.tracks[key]
        if value.startswith("="):
            words = value[1:].split()
            if words[0] == "copy":
                source = words[1]
                shift = int(words[2]) if len(words) > 2 else 0
                if source not in resolved:
                    resolved[source] = self._section_notes(source, lines[source], lines, resolved, chords, patterns,
                                                           length, where)
                scale = track.velocity / self.tracks[source].velocity
                return [Note(n.start, n.length, n.pitch + shift, round(n.velocity * scale)) for n in resolved[source]]
            if track.drums:
                return self._groove_notes(words, length, track.velocity, where)
            return patterns.make(words[0], words[1:], chords, key, track.velocity, length)
        notes, bars = parse_line(value, self.meter, track.velocity, where)
        if bars * self.meter != length:
            raise SongError(f"{where}: {bars} bars, the chords have {length / self.meter:g}")
        return notes

    def _groove_notes(self, groove_names, length, velocity, where):
        notes = []
        bars = int(length / self.meter)
        for bar in range(bars):
            name = groove_names[bar % len(groove_names)]
            if name not in self.grooves:
                raise SongError(f"{where}: no groove '{name}'")
            for instrument, steps in self.grooves[name]:
                step = self.meter / len(steps)
                for i, mark in enumerate(steps):
                    if mark != ".":
                        notes.append(Note(bar * self.meter + i * step, step * 0.9, DRUMS[instrument],
                                          max(1, min(127, STEP_VELOCITY[mark] + velocity - 84))))
        return notes


# ---- MIDI ----

def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_track(events):
    data, now = bytearray(), 0
    for tick, payload in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90, e[1])):
        data += variable_length(tick - now) + payload
        now = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def make_midi(song, notes, pass_beats, passes, extra_beats, end_beats):
    """The form `passes` times over, the first `extra_beats` of it again, then silence until `end_beats`."""
    tempo = 60_000_000 // song.tempo
    conductor = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                 (0, b"\xff\x58\x04" + bytes([song.meter, 2, 24, 8])),
                 (int(end_beats * PPQ), b"\xff\x01\x03end")]
    tracks = [midi_track(conductor)]
    melodic = iter([c for c in range(16) if c != 9])
    seed = sum(map(ord, song.name))
    for name, track in song.tracks.items():
        channel = 9 if track.drums else next(melodic)
        events = [(0, bytes([0xB0 | channel, 7, track.volume])), (0, bytes([0xB0 | channel, 10, 64 + track.pan])),
                  (0, bytes([0xB0 | channel, 91, track.reverb])), (0, bytes([0xB0 | channel, 93, 0]))]
        if not track.drums:
            events.append((0, bytes([0xC0 | channel, track.program])))
        for copy in range(passes + 1):
            offset = copy * pass_beats
            for n in notes[name]:
                if copy == passes and n.start >= extra_beats:
                    continue
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                velocity = max(1, min(127, n.velocity + (seed >> 16) % 7 - 3))  # a touch of life
                on = int(round((offset + n.start) * PPQ))
                off = max(on + 1, int(round((offset + n.start + track.sounding(n.length)) * PPQ)))
                events.append((on, bytes([0x90 | channel, n.pitch, velocity])))
                events.append((off, bytes([0x80 | channel, n.pitch, 0])))
        tracks.append(midi_track(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(tracks)


# ---- Audio ----

def read_float_wav(path):
    with open(path, "rb") as file:
        data = file.read()
    at, channels, samples = 12, None, None
    while at < len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if fmt not in (3, 0xFFFE) or bits != 32 or rate != RATE or channels != 2:
                raise SongError("FluidSynth did not write 32-bit float stereo at 44.1 kHz")
        elif tag == b"data":
            samples = array.array("f")
            samples.frombytes(body)
        at += 8 + size + (size & 1)
    return samples


def write_pcm16_wav(path, samples):
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    with open(path, "wb") as file:
        file.write(b"RIFF" + struct.pack("<I", 36 + 2 * len(pcm)) + b"WAVEfmt ")
        file.write(struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16))
        file.write(b"data" + struct.pack("<I", 2 * len(pcm)) + pcm.tobytes())


def seamless_pass(render, pass_frames):
    """The second pass, whose start carries the first pass's tail. Its first 50 ms fade in from the
    third pass's start, so that the last frame leads into the first exactly as it did in the render."""
    out = render[2 * pass_frames:4 * pass_frames]
    for i in range(SEAM_FADE_FRAMES):
        w = 0.5 - 0.5 * math.cos(math.pi * i / SEAM_FADE_FRAMES)
        for side in range(2):
            k = 2 * i + side
            out[k] = w * out[k] + (1 - w) * render[4 * pass_frames + k]
    return out


def limiter_gains(peaks, ceiling):
    """A gain per frame that keeps every frame's peak under the ceiling: the smallest gain needed
    within the look-ahead on either side, averaged over half of it (so it falls before a peak and
    never exceeds what the peak needs), then recovering slowly."""
    n, reach, half = len(peaks), LIMIT_LOOKAHEAD_FRAMES, LIMIT_LOOKAHEAD_FRAMES // 2
    need = [ceiling / p if p > ceiling else 1.0 for p in peaks]
    lowest, window = [1.0] * n, collections.deque()
    for i in range(n + reach):
        if i < n:
            while window and need[window[-1]] >= need[i]:
                window.pop()
            window.append(i)
        centre = i - reach
        if centre >= 0:
            while window[0] < centre - reach:
                window.popleft()
            lowest[centre] = need[window[0]]
    smooth, total = [1.0] * n, 0.0
    clamp = lambda k: lowest[min(max(k, 0), n - 1)]  # noqa: E731
    for k in range(-half, half + 1):
        total += clamp(k)
    for i in range(n):
        smooth[i] = total / (2 * half + 1)
        total += clamp(i + half + 1) - clamp(i - half)
    gains, gain = [1.0] * n, smooth[0]
    for i in range(n):
        gain = min(smooth[i], 1.0 - (1.0 - gain) * LIMIT_RELEASE)
        gains[i] = gain
    return gains


def level(samples):
    """Raised to the target RMS under the peak ceiling, the loop's end leading into its start."""
    frames = len(samples) // 2
    wrap = min(LIMIT_WRAP_FRAMES, frames)
    order = list(range(frames - wrap, frames)) + list(range(frames)) + list(range(wrap))
    frame_peaks = [max(abs(samples[2 * f]), abs(samples[2 * f + 1])) for f in range(frames)]
    ceiling = 10 ** (PEAK_CEILING_DB / 20)
    target = 10 ** (TARGET_RMS_DB / 20)
    makeup = target / math.sqrt(sum(s * s for s in samples) / len(samples))
    for _ in range(LIMIT_ROUNDS):
        gains = limiter_gains([frame_peaks[f] * makeup for f in order], ceiling)[wrap:wrap + frames]
        out = array.array("f", (samples[k] * makeup * gains[k // 2] for k in range(len(samples))))
        rms = math.sqrt(sum(s * s for s in out) / len(out))
        makeup *= target / rms
    peak = max(abs(s) for s in out)
    return out, 20 * math.log10(rms), 20 * math.log10(peak)


def render(song, midi_dir):
    notes, pass_beats = song.notes()
    extra_beats = 4 * song.meter
    end_beats = 2 * pass_beats + extra_beats + TAIL_SECONDS * song.tempo / 60
    midi_bytes = make_midi(song, notes, pass_beats, 2, extra_beats, end_beats)
    pass_frames = round(pass_beats * 60 / song.tempo * RATE)
    with tempfile.TemporaryDirectory() as work:
        midi_path = os.path.join(midi_dir or work, song.name + ".mid")
        with open(midi_path, "wb") as file:
            file.write(midi_bytes)
        raw = os.path.join(work, "raw.wav")
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-r", str(RATE), "-g", "0.5", "-O", "float", "-T", "wav",
                        "-o", "synth.chorus.active=0", "-o", "synth.reverb.active=1", "-F", raw, SOUNDFONT,
                        midi_path], check=True, stdout=subprocess.DEVNULL)
        looped = seamless_pass(read_float_wav(raw), pass_frames)
        levelled, rms_db, peak_db = level(looped)
        wav = os.path.join(work, "levelled.wav")
        write_pcm16_wav(wav, levelled)
        ogg = os.path.join(REPO, "assets", "sounds", song.sound + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", "5", "-s", str(sum(map(ord, song.sound))), "--discard-comments",
                        "-o", ogg, wav], check=True)
    write_record(ogg, [song.path, os.path.abspath(__file__)],
                 f"rendered from {os.path.basename(song.path)} with FluidSynth and {os.path.basename(SOUNDFONT)}")
    print(f"{song.sound}: {pass_frames / RATE:.2f} s, RMS {rms_db:.1f} dBFS, peak {peak_db:.1f} dBFS")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("songs", nargs="*", help="song file stems; all when none")
    parser.add_argument("--midi", help="keep the MIDI files in this folder")
    options = parser.parse_args()
    names = options.songs or sorted(os.path.splitext(f)[0] for f in os.listdir(SONGS) if f.endswith(".song"))
    try:
        for name in names:
            render(Song(os.path.join(SONGS, name + ".song")), options.midi)
    except SongError as error:
        sys.exit(f"render.py: {error}")


if __name__ == "__main__":
    main()
