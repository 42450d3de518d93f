#!/usr/bin/env python3
"""Synthesises the game's sounds and its music loop as small WAV files (16-bit mono, 44.1 kHz,
the mixer's rate, so that loading a clip converts its samples but resamples nothing).

Everything is made from sine, square and noise generators here, so the files are our own.
Run from the repository root:  python3 tools/make_sounds.py
The output is written to assets/SoundManager/Sounds/ and assets/SoundManager/Music/ and is
committed; the same script always writes the same bytes.
"""

import math
import os
import random
import struct
import wave

RATE = 44100
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "SoundManager")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq_from, freq_to, seconds, shape="sine", attack=0.005, release=0.05, volume=0.6):
    """A tone gliding from one frequency to another, with a linear attack and release."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq_from + (freq_to - freq_from) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        env = 1.0
        if t < attack:
            env = t / attack
        remaining = seconds - t
        if remaining < release:
            env *= max(0.0, remaining / release)
        out.append(v * env * volume)
    return out


def noise(seconds, volume=0.5, decay=20.0, seed=1):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    return [rng.uniform(-1, 1) * volume * math.exp(-decay * i / RATE) for i in range(n)]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def at(offset_seconds, samples, length):
    """Places samples at an offset inside a silent track of `length` samples."""
    out = [0.0] * length
    start = int(offset_seconds * RATE)
    for i, v in enumerate(samples):
        if start + i < length:
            out[start + i] += v
    return out


def write(relative, samples):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(round(v * scale * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{os.path.relpath(path)}: {len(samples) / RATE:.2f} s")


def note(name):
    """Frequency of a note such as 'A4' or 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def add_at(buffer, offset_seconds, samples):
    """Adds samples into a buffer at an offset (what `at` and `mix` do, without a track per note)."""
    start = int(offset_seconds * RATE)
    end = min(len(buffer), start + len(samples))
    for i in range(start, end):
        buffer[i] += samples[i - start]


def arpeggio(notes, step, hold, shape="triangle", volume=0.5):
    length = int((step * (len(notes) - 1) + hold) * RATE) + 1
    return mix(*[at(i * step, tone(note(n), note(n), hold, shape, release=hold * 0.6, volume=volume), length)
                 for i, n in enumerate(notes)])


# The match track: 32 bars at 120 beats a minute, 64 s before it repeats. Four sections of
# eight bars (A, B, A with a melody an octave up, C), each a chord progression with its own
# bass figure; drums throughout, a melody over B and A'. It ends on the chord that leads back
# into the first bar, so the loop is seamless.
BEAT = 0.5
SECTIONS = [
    ("A", ["C", "Am", "F", "G", "C", "Am", "F", "G"]),
    ("B", ["F", "G", "Em", "Am", "F", "G", "C", "C"]),
    ("A2", ["C", "Am", "F", "G", "C", "Am", "F", "G"]),
    ("C", ["Am", "F", "C", "G", "Am", "F", "Dm", "G"]),
]
CHORDS = {
    "C": ("C3", ["C4", "E4", "G4"]), "Am": ("A2", ["A3", "C4", "E4"]), "F": ("F2", ["F3", "A3", "C4"]),
    "G": ("G2", ["G3", "B3", "D4"]), "Em": ("E2", ["E3", "G3", "B3"]), "Dm": ("D2", ["D3", "F3", "A3"]),
}
# one bar of melody per chord: (beat in the bar, note, beats held); pentatonic over the chord
MELODY = {
    "C": [(0, "E5", 1), (1, "G5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "E5", 1)],
    "Am": [(0, "C5", 1.5), (1.5, "E5", 0.5), (2, "A5", 1), (3, "G5", 1)],
    "F": [(0, "A4", 1), (1, "C5", 1), (2, "F5", 1.5), (3.5, "E5", 0.5)],
    "G": [(0, "D5", 1), (1, "G5", 0.5), (1.5, "A5", 0.5), (2, "B4", 1), (3, "D5", 1)],
    "Em": [(0, "B4", 1), (1, "E5", 1), (2, "G5", 2)],
    "Dm": [(0, "F5", 1), (1, "D5", 1), (2, "A4", 1), (3, "C5", 1)],
}


def music_loop():
    bars = sum(len(chords) for _, chords in SECTIONS)
    out = [0.0] * int(bars * 4 * BEAT * RATE)
    bar = 0
    for section, chords in SECTIONS:
        for index, name in enumerate(chords):
            start = bar * 4 * BEAT
            bass, triad = CHORDS[name]
            root = note(bass)
            # bass: straight quarters in A, a root-fifth walk in B and C
            for b in range(4):
                f = root * (1.5 if section in ("B", "C") and b % 2 == 1 else 1.0)
                add_at(out, start + b * BEAT, tone(f, f, BEAT * 0.9, "triangle", release=0.1, volume=0.5))
            # chord stabs on the off-beats; C holds them longer and softer
            stabs = (1, 3) if section != "C" else (0, 2)
            hold = 0.45 if section != "C" else 0.9
            for b in stabs:
                for n in triad:
                    add_at(out, start + b * BEAT, tone(note(n), note(n), BEAT * hold, "square", release=0.15,
                                                       volume=0.07))
            # hi-hat on every eighth, a kick on 1 and 3, a snare-ish burst on 2 and 4
            for e in range(8):
                add_at(out, start + e * BEAT / 2, noise(0.05, 0.1 if e % 2 else 0.13, 80.0, seed=bar * 8 + e))
            for b in (0, 2):
                add_at(out, start + b * BEAT, tone(110, 45, 0.16, "sine", 0.002, 0.08, 0.55))
            if section != "A" or index >= 4:
                for b in (1, 3):
                    add_at(out, start + b * BEAT, noise(0.12, 0.22, 30.0, seed=1000 + bar * 4 + b))
            # the melody over B and A2 (an octave up there), silent in A and C but for C's last bars
            if section in ("B", "A2") or (section == "C" and index >= 6):
                shift = 2.0 if section == "A2" else 1.0
                for beat, n, held in MELODY[name]:
                    f = note(n) * shift * (0.5 if section == "A2" and note(n) > 800 else 1.0)
                    add_at(out, start + beat * BEAT, tone(f, f, held * BEAT * 0.95, "triangle", 0.01,
                                                          held * BEAT * 0.5, 0.22))
            bar += 1
    return out


def pick_up_step(step):
    """The pop and rising tone of the user's stack: one step of a pentatonic scale per part."""
    scale = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
    f = note(scale[step - 1])
    return mix(tone(f, f * 1.5, 0.12, "triangle", 0.002, 0.06, 0.6), noise(0.015, 0.35, 300.0, seed=step))


def main():
    write("Sounds/ButtonClick.wav", mix(tone(1800, 1200, 0.035, "sine", 0.001, 0.02, 0.7), noise(0.02, 0.3, 200.0)))
    write("Sounds/PartPickedUp.wav", tone(520, 1040, 0.14, "triangle", 0.003, 0.06, 0.6))
    for step in range(1, 9):
        write(f"Sounds/PartPickedUp{step}.wav", pick_up_step(step))
    write("Sounds/StackLost.wav", concat(tone(700, 350, 0.18, "square", 0.003, 0.05, 0.4),
                                         tone(360, 180, 0.25, "square", 0.003, 0.12, 0.4)))
    # a thump, a crunch and a bright ping on top, so a knock-out is heard over the music
    write("Sounds/KnockOut.wav", mix(tone(160, 50, 0.35, "sine", 0.002, 0.2, 0.9), noise(0.3, 0.5, 14.0, seed=7),
                                     at(0.03, tone(1320, 1760, 0.12, "triangle", 0.002, 0.08, 0.25), int(0.35 * RATE))))
    write("Sounds/Win.wav", mix(arpeggio(["C5", "E5", "G5", "C6"], 0.12, 0.5),
                                at(0.36, arpeggio(["G5", "C6", "E6"], 0.08, 0.9, "sine", 0.3), int(1.4 * RATE))))
    write("Sounds/Fail.wav", arpeggio(["G4", "Eb4", "C4", "G3"], 0.18, 0.55, "square", 0.3))
    write("Music/MatchLoop.wav", music_loop())


if __name__ == "__main__":
    main()
