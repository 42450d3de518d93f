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


def arpeggio(notes, step, hold, shape="triangle", volume=0.5):
    length = int((step * (len(notes) - 1) + hold) * RATE) + 1
    return mix(*[at(i * step, tone(note(n), note(n), hold, shape, release=hold * 0.6, volume=volume), length)
                 for i, n in enumerate(notes)])


def music_loop():
    """Eight seconds at 120 beats a minute: bass, chord stabs and a hi-hat, seamless when looped."""
    beat = 0.5
    length = int(16 * beat * RATE)
    chords = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
              ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    tracks = []
    for bar, (bass, triad) in enumerate(chords):
        bar_start = bar * 4 * beat
        for b in range(4):
            tracks.append(at(bar_start + b * beat, tone(note(bass), note(bass), beat * 0.9, "triangle",
                                                         release=0.1, volume=0.5), length))
        for b in (1, 3):
            for n in triad:
                tracks.append(at(bar_start + b * beat, tone(note(n), note(n), beat * 0.45, "square",
                                                             release=0.15, volume=0.08), length))
        for b in range(8):
            tracks.append(at(bar_start + b * beat / 2, noise(0.05, 0.12, 80.0, seed=bar * 8 + b), length))
    return mix(*tracks)


def main():
    write("Sounds/ButtonClick.wav", mix(tone(1800, 1200, 0.035, "sine", 0.001, 0.02, 0.7), noise(0.02, 0.3, 200.0)))
    write("Sounds/PartPickedUp.wav", tone(520, 1040, 0.14, "triangle", 0.003, 0.06, 0.6))
    write("Sounds/StackLost.wav", concat(tone(700, 350, 0.18, "square", 0.003, 0.05, 0.4),
                                         tone(360, 180, 0.25, "square", 0.003, 0.12, 0.4)))
    write("Sounds/KnockOut.wav", mix(tone(160, 50, 0.35, "sine", 0.002, 0.2, 0.9), noise(0.3, 0.5, 14.0, seed=7)))
    write("Sounds/Win.wav", arpeggio(["C5", "E5", "G5", "C6"], 0.12, 0.5))
    write("Sounds/Fail.wav", arpeggio(["G4", "Eb4", "C4", "G3"], 0.18, 0.55, "square", 0.3))
    write("Music/MatchLoop.wav", music_loop())


if __name__ == "__main__":
    main()
