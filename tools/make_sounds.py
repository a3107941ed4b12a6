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


def _blep(t, dt):
    """The PolyBLEP correction near a jump of a waveform at phase 0: it rounds the step off over one
    sample either side, so square, pulse and saw voices do not fold harsh aliases back down."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(kind, phase, dt=0.0):
    """One sample of a waveform at phase (in cycles); `dt` is the phase step per sample, which the
    band-limited square, pulse and saw need."""
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2.0 * math.pi * p)
    if kind == "square":
        return (1.0 if p < 0.5 else -1.0) + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt)
    if kind == "pulse":
        return (1.0 if p < 0.25 else -1.0) + _blep(p, dt) - _blep((p + 0.75) % 1.0, dt)
    if kind == "triangle":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if kind == "saw":
        return 2.0 * p - 1.0 - _blep(p, dt)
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

def add_tone(buf, start, length, freq, kind="square", volume=0.3, attack=0.006, release=0.05,
             decay=0.0, slide=0.0, wrap=False, lowpass=None, harmonic=0.0):
    """Mixes a tone into buf. `decay` is an exponential fade rate per second; `slide` multiplies the
    frequency by (1 + slide) over the note; `wrap` folds what runs past the end back to the start
    (for seamless loops); `lowpass` (Hz) takes the edge off bright waveforms; `harmonic` adds the
    octave above, as a sine, at that share. Every note starts and ends at zero: no clicks."""
    n0 = int(start * RATE)
    n = int(length * RATE)
    phase = 0.0
    smooth = 0.0
    k = 1.0 - math.exp(-2.0 * math.pi * lowpass / RATE) if lowpass else 1.0
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + slide * t / length)
        dt = f / RATE
        phase += dt
        raw = osc(kind, phase, dt)
        if harmonic:
            raw += harmonic * math.sin(4.0 * math.pi * phase)
        smooth += (raw - smooth) * k
        v = smooth * envelope(t, length, attack, release) * volume
        if decay:
            v *= math.exp(-decay * t)
        if not _mix(buf, n0 + i, v, wrap):
            break


def add_noise(buf, start, length, volume=0.3, decay=20.0, lowpass=1.0, wrap=False, attack=0.003):
    """Mixes a burst of noise; `lowpass` in (0, 1]: smaller is darker."""
    n0 = int(start * RATE)
    n = int(length * RATE)
    last = 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1.0, 1.0)
        last += (white - last) * lowpass
        v = last * volume * math.exp(-decay * t) * envelope(t, length, attack, 0.01)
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
        v = math.sin(2.0 * math.pi * phase) * math.exp(-t * 14.0) * volume * min(1.0, t / 0.002)
        v *= min(1.0, (0.18 - t) / 0.02)
        if not _mix(buf, n0 + i, v, wrap):
            break


def write_wav(path, buf, peak_level):
    """Writes buf scaled so its loudest sample is `peak_level` of full scale: each sound gets its own
    level, so that the game's mix of many at once leaves headroom (see check_mix)."""
    peak = max(1e-9, max(abs(v) for v in buf))
    scale = peak_level / peak
    frames = bytearray()
    for v in buf:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v * scale)) * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def silence(seconds):
    return [0.0] * int(seconds * RATE)


# ---------------------------------------------------------------- effects
# Each effect is short, starts softly (a few milliseconds of fade-in) and is recognisable on its own:
# a rising bell arpeggio at the start, a sparkling whoosh at a gate, a thud and a ring when a fight
# starts, a high bubble pop when a man dies, a soft tick for buttons and a fanfare at the finish.

def level_start():
    buf = silence(0.95)
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        add_tone(buf, i * 0.09, 0.45 if i < 3 else 0.62, note_hz(name), "sine", 0.3, attack=0.006,
                 release=0.2, decay=5.0, harmonic=0.25)
        add_tone(buf, i * 0.09, 0.3, note_hz(name) * 3, "sine", 0.04, attack=0.006, release=0.15, decay=12.0)
    return buf


def finish():
    buf = silence(1.7)
    melody = [("G4", 0.0, 0.14), ("C5", 0.15, 0.14), ("E5", 0.3, 0.14), ("G5", 0.45, 0.3),
              ("E5", 0.78, 0.12), ("G5", 0.92, 0.72)]
    for name, start, length in melody:
        add_tone(buf, start, length, note_hz(name), "square", 0.14, attack=0.008, release=0.1, lowpass=2600)
        add_tone(buf, start, length, note_hz(name) / 2, "triangle", 0.18, attack=0.008, release=0.1)
    for name in ["C4", "E4", "G4", "C5"]:  # the bright chord under the last note
        add_tone(buf, 0.92, 0.76, note_hz(name), "triangle", 0.1, attack=0.02, release=0.45)
    add_kick(buf, 0.0, 0.35)
    add_kick(buf, 0.92, 0.45)
    add_noise(buf, 0.92, 0.5, 0.08, decay=6.0, lowpass=0.5, attack=0.01)
    return buf


def man_death():
    # A bubble's pop: a high sine that jumps up as it fades, and a breath of dark noise.
    buf = silence(0.1)
    add_tone(buf, 0.0, 0.09, 760.0, "sine", 0.6, attack=0.003, release=0.035, decay=30.0, slide=0.9)
    add_noise(buf, 0.0, 0.04, 0.12, decay=70.0, lowpass=0.2, attack=0.002)
    return buf


def fight_start():
    buf = silence(0.6)
    add_kick(buf, 0.0, 0.8)
    add_noise(buf, 0.0, 0.18, 0.22, decay=18.0, lowpass=0.35, attack=0.004)
    for f, v in [(1047.0, 0.12), (1568.0, 0.08), (2093.0, 0.05)]:  # the ring of crossed blades
        add_tone(buf, 0.03, 0.55, f, "sine", v, attack=0.003, release=0.3, decay=7.0)
    add_kick(buf, 0.2, 0.55)
    return buf


def gate():
    buf = silence(0.5)
    # Whoosh: noise that brightens and fades.
    n = int(0.3 * RATE)
    last = 0.0
    for i in range(n):
        t = i / RATE
        k = 0.03 + 0.22 * (t / 0.3)
        last += (rng.uniform(-1.0, 1.0) - last) * k
        buf[i] += last * 0.3 * math.sin(math.pi * t / 0.3)
    add_tone(buf, 0.12, 0.36, note_hz("E6"), "sine", 0.22, attack=0.004, release=0.2, decay=7.0)
    add_tone(buf, 0.18, 0.3, note_hz("B6"), "sine", 0.15, attack=0.004, release=0.2, decay=8.0)
    return buf


def button():
    buf = silence(0.07)
    add_tone(buf, 0.0, 0.06, 880.0, "sine", 0.5, attack=0.002, release=0.03, decay=45.0, slide=0.4,
             harmonic=0.2)
    return buf


# ---------------------------------------------------------------- music

def song(bpm, bars, chords, lead_kind, bass_kind, seed, swing=0.0):
    """A seamless loop of whole bars: `chords` is one chord per bar (lists of note names, root first).
    Its length is a whole number of beats and samples, and every note that runs past the end is folded
    back onto the start, so the loop starts and ends on the same beat without a seam."""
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
            add_tone(buf, t0 + e * beat / 2, beat / 2 * 0.9, f, bass_kind, 0.22, attack=0.006, release=0.03,
                     wrap=True, lowpass=900)
        # Pad: the chord, soft.
        for name in chord:
            add_tone(buf, t0, 4 * beat, note_hz(name), "triangle", 0.05, attack=0.08, release=0.3, wrap=True)
        # Lead: a walk over the chord tones, an octave up, with rests.
        tones = [note_hz(n) * 2 for n in chord] + [note_hz(chord[0]) * 4]
        step = 0
        while step < 8:
            if song_rng.random() < 0.2:
                step += 1
                continue
            dur = song_rng.choice([1, 1, 2])
            start = t0 + step * beat / 2 + (swing * beat / 2 if step % 2 else 0.0)
            add_tone(buf, start, dur * beat / 2 * 0.85, song_rng.choice(tones), lead_kind, 0.1,
                     attack=0.01, release=0.06, wrap=True, lowpass=2800)
            step += dur
        # Drums.
        for b in range(4):
            if b % 2 == 0:
                add_kick(buf, t0 + b * beat, 0.5, wrap=True)
            else:
                add_noise(buf, t0 + b * beat, 0.15, 0.22, decay=22.0, lowpass=0.5, wrap=True)
        for e in range(8):
            add_noise(buf, t0 + e * beat / 2, 0.03, 0.05, decay=120.0, lowpass=0.9, wrap=True, attack=0.002)
    return buf


# ---------------------------------------------------------------- levels and checks

# The loudest sample of each file, as a share of full scale. Effects are louder than the music, and the
# crowd's death pop, which can play four at a time, is the quietest effect.
PEAKS = {
    "level_start.wav": 0.55, "finish.wav": 0.6, "man_death.wav": 0.3, "fight_start.wav": 0.6,
    "gate.wav": 0.5, "button.wav": 0.4,
    "music_road.wav": 0.5, "music_rush.wav": 0.5, "music_boss.wav": 0.5,
}
# How the game plays them: the effect players' volume and the music source's (see the templates).
EFFECT_VOLUME = 0.8
MUSIC_VOLUME = 0.45


def check_mix(sounds):
    """The worst moment of a fight, mixed as the game's mixer does: the music, a gate and a fight
    start, and a man dying every frame for a second, limited to two starts together and four at
    once, each at a slightly different pitch. Returns the peak of the sum, which must stay below 1."""
    def scaled(name):
        buf = sounds[name]
        peak = max(abs(v) for v in buf)
        return [v * PEAKS[name] / peak for v in buf]
    length = int(2.0 * RATE)
    mix = [0.0] * length
    music = scaled("music_road.wav")
    for i in range(length):
        mix[i] += music[i % len(music)] * MUSIC_VOLUME
    for name, at in [("gate.wav", 0.3), ("fight_start.wav", 0.5), ("level_start.wav", 0.9)]:
        buf = scaled(name)
        for i, v in enumerate(buf):
            if int(at * RATE) + i < length:
                mix[int(at * RATE) + i] += v * EFFECT_VOLUME
    death = scaled("man_death.wav")
    pitches = [0.94, 0.97, 1.0, 1.03, 1.06]
    voices = []  # (start sample, pitch)
    pick = random.Random(7)
    for frame in range(60):
        start = int((0.4 + frame / 60.0) * RATE)
        for _ in range(20):  # twenty deaths a frame; the mixer lets two start together
            alive = [v for v in voices if start - v[0] < len(death) / v[1]]
            together = [v for v in alive if start - v[0] < 0.03 * RATE]
            if len(together) >= 2:
                break
            if len(alive) >= 4:
                voices.remove(min(alive))
            voices.append((start, pitches[pick.randrange(len(pitches))]))
    for start, pitch in voices:
        n = int(len(death) / pitch)
        for i in range(n):
            if start + i < length:
                j = i * pitch
                k = min(int(j), len(death) - 2)
                mix[start + i] += (death[k] + (death[k + 1] - death[k]) * (j - k)) * EFFECT_VOLUME
    return max(abs(v) for v in mix)


def describe(name, buf, peak_level, loop=False):
    """One line of figures to check a sound by: an effect must start and end at silence, a loop's end
    must run on into its start, and no step between samples may be a click."""
    peak = max(1e-9, max(abs(v) for v in buf))
    scaled = [v * peak_level / peak for v in buf]
    rms = math.sqrt(sum(v * v for v in scaled) / len(scaled))
    edge = abs(scaled[-1] - scaled[0]) if loop else max(abs(scaled[0]), abs(scaled[-1]))
    jump = max(abs(scaled[i + 1] - scaled[i]) for i in range(len(scaled) - 1))
    return "%-16s %5.2f s  peak %5.1f dBFS  rms %5.1f dBFS  %s %.3f  largest step %.3f" % (
        name, len(buf) / RATE, 20 * math.log10(peak_level), 20 * math.log10(max(rms, 1e-9)), "seam" if loop else "ends", edge, jump)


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
    sounds = {
        "level_start.wav": level_start(),
        "finish.wav": finish(),
        "man_death.wav": man_death(),
        "fight_start.wav": fight_start(),
        "gate.wav": gate(),
        "button.wav": button(),
        # A bright road tune, a driving one and a heavier one for the boss levels.
        "music_road.wav": song(120, 6, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"],
                                        ["G3", "B3", "D4"]], "pulse", "triangle", 1),
        "music_rush.wav": song(140, 7, [["D4", "F#4", "A4"], ["B3", "D4", "F#4"], ["G3", "B3", "D4"],
                                        ["A3", "C#4", "E4"]], "square", "square", 2, swing=0.15),
        "music_boss.wav": song(100, 5, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D3", "F3", "A3"],
                                        ["E3", "G#3", "B3"]], "saw", "square", 3),
    }
    for name, buf in sounds.items():
        write_wav(os.path.join(out, name), buf, PEAKS[name])
        print(describe(name, buf, PEAKS[name], loop=name.startswith("music_")))
    worst = check_mix(sounds)
    print("the loudest moment of a fight mixes to %.2f of full scale" % worst)
    if worst >= 1.0:
        sys.exit("make_sounds: the game's mix would clip; lower the levels in PEAKS")
    return list(sounds)


if __name__ == "__main__":
    sys.exit(main())
