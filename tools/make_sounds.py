#!/usr/bin/env python3
"""Generates the game's sound effects and music loops into assets/sounds/.

Everything is synthesised here from sine, square, triangle and noise voices, so the files can be
rebuilt at any time: 16-bit PCM mono at 22050 Hz. The random source has a fixed seed, so a rebuild
gives the same bytes.

    python3 tools/make_sounds.py [OUTPUT_DIR]
    python3 tools/make_sounds.py --check    # writes into a temporary folder and reports every sound
                                            # of assets/sounds/ that differs from what it would write
"""

import filecmp
import math
import os
import random
import struct
import sys
import tempfile
import wave

RATE = 22050
rng = random.Random(20240611)


# ---------------------------------------------------------------- voices

def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def osc(kind, phase):
    """One sample of a waveform at phase (in cycles)."""
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2.0 * math.pi * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "pulse":
        return 1.0 if p < 0.25 else -1.0
    if kind == "triangle":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if kind == "saw":
        return 2.0 * p - 1.0
    raise ValueError(kind)


def envelope(t, length, attack=0.005, release=0.05):
    """A simple attack / hold / release envelope over a note of `length` seconds."""
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0



def _mix(buf, j, v, wrap):
    """Adds sample v at index j; past the end it wraps round (loops) or reports False (one-shots)."""
    if j >= len(buf):
        if not wrap:
            return False
        j %= len(buf)
    buf[j] += v
    return True

def add_tone(buf, start, length, freq, kind="square", volume=0.3, attack=0.005, release=0.05,
             decay=0.0, slide=0.0, wrap=False):
    """Mixes a tone into buf. `decay` is an exponential fade rate per second; `slide` multiplies the
    frequency by (1 + slide) over the note; `wrap` folds what runs past the end back to the start
    (for seamless loops)."""
    n0 = int(start * RATE)
    n = int(length * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + slide * t / length)
        phase += f / RATE
        v = osc(kind, phase) * envelope(t, length, attack, release) * volume
        if decay:
            v *= math.exp(-decay * t)
        if not _mix(buf, n0 + i, v, wrap):
            break


def add_noise(buf, start, length, volume=0.3, decay=20.0, lowpass=1.0, wrap=False):
    """Mixes a burst of noise; `lowpass` in (0, 1]: smaller is darker."""
    n0 = int(start * RATE)
    n = int(length * RATE)
    last = 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1.0, 1.0)
        last += (white - last) * lowpass
        v = last * volume * math.exp(-decay * t) * envelope(t, length, 0.001, 0.01)
        if not _mix(buf, n0 + i, v, wrap):
            break


def add_kick(buf, start, volume=0.6, wrap=False):
    n0 = int(start * RATE)
    n = int(0.18 * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 45.0 + 110.0 * math.exp(-t * 30.0)
        phase += f / RATE
        v = math.sin(2.0 * math.pi * phase) * math.exp(-t * 14.0) * volume
        if not _mix(buf, n0 + i, v, wrap):
            break


def write_wav(path, buf, gain=1.0):
    peak = max(1e-9, max(abs(v) for v in buf))
    scale = min(1.0, 0.95 / peak) * gain
    frames = bytearray()
    for v in buf:
        s = math.tanh(v * scale * 1.2) / math.tanh(1.2)  # gentle soft clip
        frames += struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def silence(seconds):
    return [0.0] * int(seconds * RATE)


# ---------------------------------------------------------------- effects

def level_start():
    buf = silence(0.75)
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        add_tone(buf, i * 0.1, 0.3 if i < 3 else 0.4, note_hz(name), "pulse", 0.25, release=0.15)
        add_tone(buf, i * 0.1, 0.3 if i < 3 else 0.4, note_hz(name) * 2, "sine", 0.08, release=0.15)
    return buf


def finish():
    buf = silence(1.7)
    melody = [("G4", 0.0, 0.14), ("C5", 0.15, 0.14), ("E5", 0.3, 0.14), ("G5", 0.45, 0.3),
              ("E5", 0.78, 0.12), ("G5", 0.92, 0.7)]
    for name, start, length in melody:
        add_tone(buf, start, length, note_hz(name), "square", 0.18, release=0.1)
        add_tone(buf, start, length, note_hz(name) / 2, "triangle", 0.2, release=0.1)
    for name in ["C4", "E4", "G4"]:
        add_tone(buf, 0.92, 0.75, note_hz(name), "triangle", 0.12, release=0.4)
    add_kick(buf, 0.0, 0.4)
    add_kick(buf, 0.92, 0.5)
    add_noise(buf, 0.92, 0.6, 0.15, decay=5.0, lowpass=0.9)
    return buf


def man_death():
    buf = silence(0.14)
    add_tone(buf, 0.0, 0.12, 520.0, "sine", 0.6, attack=0.001, release=0.04, decay=18.0, slide=-0.7)
    add_noise(buf, 0.0, 0.1, 0.35, decay=45.0, lowpass=0.35)
    return buf


def fight_start():
    buf = silence(0.65)
    add_kick(buf, 0.0, 0.8)
    add_noise(buf, 0.0, 0.25, 0.4, decay=14.0, lowpass=0.6)
    for f in [523.0, 740.0, 1047.0, 1390.0]:  # an inharmonic clash
        add_tone(buf, 0.02, 0.6, f, "sine", 0.1, attack=0.002, release=0.3, decay=6.0)
    add_kick(buf, 0.22, 0.6)
    return buf


def gate():
    buf = silence(0.5)
    # Whoosh: noise that brightens and fades.
    n = int(0.3 * RATE)
    last = 0.0
    for i in range(n):
        t = i / RATE
        k = 0.05 + 0.5 * (t / 0.3)
        last += (rng.uniform(-1.0, 1.0) - last) * k
        buf[i] += last * 0.35 * math.sin(math.pi * t / 0.3)
    add_tone(buf, 0.12, 0.36, note_hz("E6"), "sine", 0.25, attack=0.002, release=0.2, decay=7.0)
    add_tone(buf, 0.18, 0.3, note_hz("B6"), "sine", 0.18, attack=0.002, release=0.2, decay=8.0)
    return buf


def button():
    buf = silence(0.07)
    add_tone(buf, 0.0, 0.05, 1250.0, "square", 0.3, attack=0.001, release=0.03, decay=40.0)
    add_noise(buf, 0.0, 0.02, 0.2, decay=150.0, lowpass=0.8)
    return buf


# ---------------------------------------------------------------- music

def song(bpm, bars, chords, lead_kind, bass_kind, seed, swing=0.0):
    """A seamless loop: `chords` is one chord per bar (lists of note names, root first)."""
    song_rng = random.Random(seed)
    beat = 60.0 / bpm
    length = bars * 4 * beat
    buf = silence(length)
    for bar in range(bars):
        chord = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        root = note_hz(chord[0]) / 2
        # Bass: eighth notes on the root and the fifth.
        for e in range(8):
            f = root if e % 4 != 3 else root * 1.5
            add_tone(buf, t0 + e * beat / 2, beat / 2 * 0.9, f, bass_kind, 0.22, release=0.03, wrap=True)
        # Pad: the chord, soft.
        for name in chord:
            add_tone(buf, t0, 4 * beat, note_hz(name), "triangle", 0.05, attack=0.05, release=0.3, wrap=True)
        # Lead: a walk over the chord tones, an octave up, with rests.
        tones = [note_hz(n) * 2 for n in chord] + [note_hz(chord[0]) * 4]
        step = 0
        while step < 8:
            if song_rng.random() < 0.2:
                step += 1
                continue
            dur = song_rng.choice([1, 1, 2])
            start = t0 + step * beat / 2 + (swing * beat / 2 if step % 2 else 0.0)
            add_tone(buf, start, dur * beat / 2 * 0.85, song_rng.choice(tones), lead_kind, 0.11,
                     release=0.05, wrap=True)
            step += dur
        # Drums.
        for b in range(4):
            if b % 2 == 0:
                add_kick(buf, t0 + b * beat, 0.5, wrap=True)
            else:
                add_noise(buf, t0 + b * beat, 0.15, 0.3, decay=22.0, lowpass=0.7, wrap=True)
        for e in range(8):
            add_noise(buf, t0 + e * beat / 2, 0.03, 0.08, decay=120.0, lowpass=1.0, wrap=True)
    return buf


SOUNDS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds"))


def check():
    """Writes every sound into a temporary folder and names each shipped sound that differs."""
    with tempfile.TemporaryDirectory(prefix="throngway-sounds-") as out:
        names = write_sounds(out)
        stale = [n for n in names if not os.path.exists(os.path.join(SOUNDS, n))
                 or not filecmp.cmp(os.path.join(out, n), os.path.join(SOUNDS, n), shallow=False)]
    for name in stale:
        print("assets/sounds/%s differs from what tools/make_sounds.py writes" % name)
    if stale:
        print("run python3 tools/make_sounds.py and commit the result, or edit the script to match")
        return 1
    print("all %d sounds match tools/make_sounds.py" % len(names))
    return 0


def main():
    if "--check" in sys.argv[1:]:
        return check()
    out = sys.argv[1] if len(sys.argv) > 1 else SOUNDS
    names = write_sounds(out)
    total = sum(os.path.getsize(os.path.join(out, n)) for n in names)
    print("wrote %d sounds, %.2f MB" % (len(names), total / 1e6))
    return 0


def write_sounds(out):
    """Writes every effect and music loop into `out`; returns the file names."""
    global rng
    rng = random.Random(20240611)  # the same bytes on every run, however often it is called
    os.makedirs(out, exist_ok=True)
    effects = {
        "level_start.wav": level_start(),
        "finish.wav": finish(),
        "man_death.wav": man_death(),
        "fight_start.wav": fight_start(),
        "gate.wav": gate(),
        "button.wav": button(),
    }
    for name, buf in effects.items():
        write_wav(os.path.join(out, name), buf)
    music = {
        # A bright road tune, a driving one and a heavier one for the boss levels.
        "music_road.wav": song(120, 6, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"],
                                        ["G3", "B3", "D4"]], "pulse", "triangle", 1),
        "music_rush.wav": song(140, 7, [["D4", "F#4", "A4"], ["B3", "D4", "F#4"], ["G3", "B3", "D4"],
                                        ["A3", "C#4", "E4"]], "square", "square", 2, swing=0.15),
        "music_boss.wav": song(100, 5, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D3", "F3", "A3"],
                                        ["E3", "G#3", "B3"]], "saw", "square", 3),
    }
    for name, buf in music.items():
        write_wav(os.path.join(out, name), buf, gain=0.8)
    return list(effects) + list(music)


if __name__ == "__main__":
    sys.exit(main())
