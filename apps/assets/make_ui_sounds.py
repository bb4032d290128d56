#!/usr/bin/env python3
"""Writes the UI's button sounds as 16-bit mono WAV files into the folder given: click.wav, a soft
click for a press, and hover.wav, a faint tick for a pointer that comes over a button.
    python3 make_ui_sounds.py OUT_DIR
"""
import math
import os
import struct
import sys
import wave

RATE = 44100


def tone(seconds, partials, attack, decay, peak):
    """Sine partials (frequency, weight) under a quick rise and an exponential fall, tapered to silence at
    the end so the sound stops without a pop."""
    frames = int(seconds * RATE)
    taper = int(0.004 * RATE)
    samples = []
    for i in range(frames):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        if i >= frames - taper:
            envelope *= 0.5 * (1 + math.cos(math.pi * (i - (frames - taper)) / taper))
        value = sum(w * math.sin(2 * math.pi * f * t) for f, w in partials)
        samples.append(peak * envelope * value)
    return samples


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_ui_sounds.py OUT_DIR")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "click.wav"), tone(0.05, [(1800, 0.7), (3100, 0.3)], 0.001, 0.009, 0.8))
    write(os.path.join(folder, "hover.wav"), tone(0.03, [(4200, 1.0)], 0.0005, 0.005, 0.3))


if __name__ == "__main__":
    main()
