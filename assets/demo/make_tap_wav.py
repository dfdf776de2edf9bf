#!/usr/bin/env python3
"""Writes assets/audio/tap.wav, the demo button's click: 60 ms of a decaying 1.2 kHz tone."""
import math
import os
import struct
import wave

rate, seconds, freq = 22050, 0.06, 1200.0
frames = b"".join(
    struct.pack("<h", int(12000 * math.exp(-i / (rate * 0.012)) * math.sin(2 * math.pi * freq * i / rate)))
    for i in range(int(rate * seconds)))
path = os.path.join(os.path.dirname(__file__), "..", "audio", "tap.wav")
with wave.open(path, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(frames)
