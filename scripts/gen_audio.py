#!/usr/bin/env python3
"""Writes the game's sound clips as small WAV files into assets/audio/.

Every clip is synthesised here (no recordings, nothing downloaded): short chimes, clicks and
sweeps in 22050 Hz mono 16-bit, each as long as the scene says its clip plays. Run it again
after changing a recipe; `--check` only tells whether the committed files are up to date.
"""
import argparse
import io
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "assets" / "audio"


def envelope(t, length, attack=0.005, release=0.25):
    if t < attack:
        return t / attack
    tail = length * release
    if t > length - tail:
        return max(0.0, (length - t) / tail)
    return 1.0


def tone(freq, t):
    # A soft square-ish bell: a sine with a little of its third and fifth harmonics.
    p = 2 * math.pi * freq * t
    return math.sin(p) + 0.2 * math.sin(3 * p) + 0.08 * math.sin(5 * p)


def notes(seq, length):
    """seq: (start, freq, duration) triples; each note decays like a struck bell."""
    def f(t):
        v = 0.0
        for start, freq, dur in seq:
            if start <= t < start + dur:
                u = t - start
                v += tone(freq, u) * math.exp(-4.0 * u / dur) * min(1.0, u / 0.004)
        return v * 0.45
    return f


def carkses(t):  # the wheel: a ratchet of quick clicks over a rising whirr
    click = math.exp(-(t % 0.05) * 160) * (1 if int(t / 0.05) % 2 == 0 else 0.6)
    whirr = math.sin(2 * math.pi * (180 + 220 * t) * t) * 0.25
    return (click * 0.7 + whirr) * envelope(t, 0.6)


def hamsteral(t):  # a hamster joins: two squeaks
    f = notes([(0.0, 1568, 0.18), (0.16, 2093, 0.3)], 0.5)
    return f(t) * (1 + 0.3 * math.sin(2 * math.pi * 30 * t))


def salter(t):  # a switch: a click and a low thunk
    rnd = random.Random(int(t * RATE))
    noise = (rnd.random() * 2 - 1) * math.exp(-t * 90)
    thunk = math.sin(2 * math.pi * 110 * t) * math.exp(-t * 12)
    return (0.5 * noise + 0.6 * thunk) * envelope(t, 0.7)


CLIPS = {
    "carkses": (0.6, carkses),
    "hamsteral": (0.5, hamsteral),
    "salter": (0.7, salter),
    "upgrade": (0.9, notes([(0.0, 523, 0.3), (0.12, 659, 0.3), (0.24, 784, 0.35),
                            (0.38, 1047, 0.5)], 0.9)),
    "build": (1.2, notes([(0.0, 392, 0.4), (0.15, 523, 0.4), (0.3, 659, 0.4),
                          (0.45, 784, 0.7), (0.45, 988, 0.7)], 1.2)),
    "collect": (0.8, notes([(0.0, 1319, 0.25), (0.08, 1760, 0.3), (0.16, 2637, 0.6)], 0.8)),
}


def render(length, fn):
    frames = bytearray()
    for i in range(int(length * RATE)):
        t = i / RATE
        v = max(-1.0, min(1.0, fn(t) * envelope(t, length, 0.002, 0.1)))
        frames += struct.pack("<h", int(v * 32000))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return buf.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="fail when a file is missing or stale")
    args = ap.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, (length, fn) in CLIPS.items():
        data = render(length, fn)
        path = OUT / f"{name}.wav"
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
        else:
            path.write_bytes(data)
    if stale:
        print("stale sound clips (run scripts/gen_audio.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
