# Writes the sine WAV files the MP3 fixtures were encoded from (python3 mkwav.py).
import math, struct, sys
def wav(path, rate, seconds, channels=1, freq=440.0):
    n = int(rate * seconds)
    frames = bytearray()
    for i in range(n):
        v = int(12000 * math.sin(2 * math.pi * freq * i / rate) * (0.5 + 0.5 * math.sin(2*math.pi*3*i/rate)))
        for c in range(channels):
            frames += struct.pack('<h', v)
    hdr = b'RIFF' + struct.pack('<I', 36 + len(frames)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, channels, rate, rate*channels*2, channels*2, 16) + b'data' + struct.pack('<I', len(frames))
    open(path, 'wb').write(hdr + frames)
wav('mono.wav', 22050, 1.5)
wav('stereo.wav', 16000, 1.0, 2, 660.0)
