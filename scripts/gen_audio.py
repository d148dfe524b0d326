#!/usr/bin/env python3
"""Writes the game's sound clips and its background music as small WAV files into assets/audio/.

Everything is synthesised here (no recordings, nothing downloaded). The clips are short chimes,
clicks and sweeps in 22050 Hz mono 16-bit, each as long as the scene says its clip plays. The
music (music.wav) is a calm loop of soft marimba over a round bass that the game repeats without
end: notes that ring past its end are folded back onto its start, so the seam cannot be heard.
It is kept small with 4-bit IMA ADPCM at 11025 Hz (SDL decodes it when the game loads it).
Run it again after changing a recipe; `--check` only tells whether the committed files are up to
date.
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


# ---- the music loop ----------------------------------------------------------------------

MUSIC_RATE = 11025
ADPCM_BLOCK = 256                           # bytes a block, mono
ADPCM_BLOCK_SAMPLES = (ADPCM_BLOCK - 4) * 2 + 1
MUSIC_BPM = 90
MUSIC_BARS = 24                             # of four beats: 64 seconds
# The length is whole ADPCM blocks, so the decoder's last sample is the loop's last sample.
MUSIC_SAMPLES = round(MUSIC_BARS * 4 * 60 / MUSIC_BPM * MUSIC_RATE / ADPCM_BLOCK_SAMPLES) * \
    ADPCM_BLOCK_SAMPLES
BEAT = MUSIC_SAMPLES / (MUSIC_BARS * 4)     # samples a beat (not a whole number)
MUSIC_PEAK = 0.42                           # of full scale: well below the clips


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def struck(freq, seconds, partials, attack):
    """A struck note: each partial (ratio, level, decay per second) a decaying sine."""
    n = int(seconds * MUSIC_RATE)
    out = [0.0] * n
    nyquist = MUSIC_RATE / 2
    for ratio, level, decay in partials:
        f = freq * ratio
        if f >= nyquist * 0.9:
            continue
        w = 2 * math.pi * f / MUSIC_RATE
        fall = math.exp(-decay / MUSIC_RATE)
        amp = level
        for i in range(n):
            out[i] += amp * math.sin(w * i)
            amp *= fall
    a = int(attack * MUSIC_RATE)
    for i in range(min(a, n)):
        out[i] *= i / a
    tail = int(0.05 * MUSIC_RATE)  # no click where the buffer ends
    for i in range(max(0, n - tail), n):
        out[i] *= (n - i) / tail
    return out


MARIMBA = [(1.0, 1.0, 3.2), (3.93, 0.22, 11.0), (9.2, 0.05, 26.0)]
BASS = [(1.0, 1.0, 1.1), (2.0, 0.28, 2.4), (3.0, 0.08, 4.0)]

# F major: the chords of each bar (root, third, fifth as MIDI notes) in a four-bar phrase.
F, DM, BB, C, GM, AM = (53, 57, 60), (50, 53, 57), (46, 50, 53), (48, 52, 55), (43, 46, 50), \
    (45, 48, 52)
PHRASES = [[F, DM, BB, C], [F, AM, BB, C], [BB, F, GM, C], [F, DM, BB, C], [BB, AM, GM, C],
           [F, DM, GM, C]]
PENTATONIC = [65, 67, 69, 72, 74, 77, 79, 81]  # F major pentatonic, around F5


def music_score():
    """(beat, MIDI note, velocity, voice) of every note of the loop."""
    rnd = random.Random(15)
    notes_ = []
    melody = 3
    bar = 0
    for phrase in PHRASES:
        for chord in phrase:
            root, third, fifth = chord
            start = bar * 4
            notes_.append((start, root - 12, 0.9, "bass"))
            notes_.append((start + 2.5, fifth - 12, 0.55, "bass"))
            # A gentle broken chord in eighths, up and back down.
            for k, note in enumerate([root, third, fifth, root + 12, fifth, third, root + 12,
                                      fifth]):
                accent = 0.5 if k % 2 == 0 else 0.34
                notes_.append((start + k * 0.5, note + 12, accent * rnd.uniform(0.85, 1.0),
                               "marimba"))
            # A tune that wanders over the pentatonic scale and rests now and then.
            for beat in (0, 1, 1.5, 2, 3):
                if rnd.random() < 0.3:
                    continue
                melody = max(0, min(len(PENTATONIC) - 1, melody + rnd.choice([-2, -1, 1, 1, 2])))
                notes_.append((start + beat, PENTATONIC[melody], rnd.uniform(0.65, 0.85),
                               "marimba"))
            bar += 1
    return notes_


def render_music():
    buf = [0.0] * MUSIC_SAMPLES
    cache = {}
    for beat, note, velocity, voice in music_score():
        key = (note, voice)
        if key not in cache:
            if voice == "bass":
                cache[key] = struck(midi_hz(note), 2.6, BASS, 0.02)
            else:
                cache[key] = struck(midi_hz(note), 1.4, MARIMBA, 0.002)
        wave_ = cache[key]
        at = int(round(beat * BEAT))
        gain = velocity * (0.55 if voice == "bass" else 0.3)
        for i, v in enumerate(wave_):
            buf[(at + i) % MUSIC_SAMPLES] += gain * v
    # A soft echo three eighths later, folded round the loop like the notes.
    delay = int(round(BEAT * 1.5))
    buf = [v + 0.22 * buf[i - delay] for i, v in enumerate(buf)]
    peak = max(abs(v) for v in buf)
    return [int(round(v / peak * MUSIC_PEAK * 32767)) for v in buf]


IMA_STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
    449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
    2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767]
IMA_INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]


def ima_adpcm(samples):
    """Mono IMA ADPCM blocks; `samples` fill a whole number of blocks."""
    out = bytearray()
    index = 0
    for b in range(0, len(samples), ADPCM_BLOCK_SAMPLES):
        block = samples[b:b + ADPCM_BLOCK_SAMPLES]
        predictor = block[0]
        out += struct.pack("<hBB", predictor, index, 0)
        codes = []
        for s in block[1:]:
            step = IMA_STEPS[index]
            diff = s - predictor
            code = 0
            if diff < 0:
                code, diff = 8, -diff
            delta = step >> 3
            for bit in (4, 2, 1):
                if diff >= step:
                    code |= bit
                    diff -= step
                    delta += step
                step >>= 1
            predictor += -delta if code & 8 else delta
            predictor = max(-32768, min(32767, predictor))
            index = max(0, min(88, index + IMA_INDEX[code & 7]))
            codes.append(code)
        for i in range(0, len(codes), 2):
            out.append(codes[i] | (codes[i + 1] << 4))
    return bytes(out)


def music_wav():
    samples = render_music()
    data = ima_adpcm(samples)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, MUSIC_RATE,
                      MUSIC_RATE * ADPCM_BLOCK // ADPCM_BLOCK_SAMPLES, ADPCM_BLOCK, 4, 2,
                      ADPCM_BLOCK_SAMPLES)
    chunks = (b"fmt " + struct.pack("<I", len(fmt)) + fmt +
              b"fact" + struct.pack("<II", 4, len(samples)) +
              b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="fail when a file is missing or stale")
    args = ap.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    files = [(name, lambda length=length, fn=fn: render(length, fn))
             for name, (length, fn) in CLIPS.items()]
    files.append(("music", music_wav))
    for name, make in files:
        data = make()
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
