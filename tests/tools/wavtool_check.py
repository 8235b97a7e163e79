#!/usr/bin/env python3
"""Cross-checks build/bin/wavtool against Python's wave module, an independent WAV reader and writer:
files wavtool encodes read back sample for sample, and 8-, 16- and 32-bit files the module writes
decode to the expected floats. Usage: wavtool_check.py TOOL_DIR"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

tool = os.path.join(sys.argv[1], "wavtool")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(*args):
    return subprocess.run([tool, *args], capture_output=True, text=True)


def f32(value):
    """The value as the nearest 32-bit float."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def write_floats(path, samples):
    with open(path, "wb") as out:
        out.write(struct.pack("<%df" % len(samples), *samples))


def read_floats(path):
    with open(path, "rb") as data:
        raw = data.read()
    return list(struct.unpack("<%df" % (len(raw) // 4), raw))


def pcm16(sample):
    """A float sample as 16 bits: clamped, multiplied in single precision, truncated toward zero."""
    if math.isnan(sample):
        return 0
    return int(f32(max(-1.0, min(1.0, f32(sample))) * 32767))


def read_wave(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        values = list(struct.unpack("<%dh" % (len(frames) // 2), frames)) if w.getsampwidth() == 2 else None
        return w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes(), values


def write_wave(path, channels, rate, width, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setframerate(rate)
        w.setsampwidth(width)
        w.writeframes(frames)


def expect_error(what, code, message, *args):
    result = run(*args)
    lines = result.stderr.splitlines()
    if result.returncode != code:
        fail("%s: exit %d, expected %d" % (what, result.returncode, code))
    if len(lines) != 1 or (message and message not in lines[0]):
        fail("%s: stderr was %r" % (what, result.stderr))


with tempfile.TemporaryDirectory() as work:
    path = lambda name: os.path.join(work, name)

    # --- ours, read by the wave module
    stereo = [0.5, -0.5, 1.0, -1.0, 0.25, 0.75, -0.3333, 0.999, 1.7, -2.5, 0.0, 0.0, -0.1, 0.0]
    write_floats(path("stereo.raw"), stereo)
    result = run("encode", "--channels", "2", "--rate", "22050", path("stereo.raw"), path("stereo.wav"))
    if result.returncode != 0:
        fail("encode: %r" % result.stderr)
    channels, rate, width, frames, values = read_wave(path("stereo.wav"))
    if (channels, rate, width, frames) != (2, 22050, 2, 7):
        fail("wave read our file as %r" % ((channels, rate, width, frames),))
    if values != [pcm16(s) for s in stereo]:
        fail("our samples read back as %r" % values)
    if os.path.getsize(path("stereo.wav")) != 44 + 2 * len(stereo):
        fail("our file is not a 44-byte header and its samples")

    # Trimmed: the last two frames are silent (a negative sample is silent too).
    run("encode", "--channels", "2", "--rate", "22050", "--trim", path("stereo.raw"), path("trimmed.wav"))
    _, _, _, frames, values = read_wave(path("trimmed.wav"))
    if frames != 5 or values != [pcm16(s) for s in stereo[:10]]:
        fail("trimmed file has %d frames: %r" % (frames, values))

    ramp = [math.sin(i / 7.0) * 0.9 for i in range(44100)]
    write_floats(path("mono.raw"), ramp)
    run("encode", "--channels", "1", "--rate", "44100", path("mono.raw"), path("mono.wav"))
    channels, rate, width, frames, values = read_wave(path("mono.wav"))
    if os.path.getsize(path("mono.wav")) != 88244 or frames != 44100:
        fail("a second of mono is %d bytes" % os.path.getsize(path("mono.wav")))
    if values != [pcm16(s) for s in ramp]:
        fail("the mono samples differ")

    # Our file decodes back to its 16-bit values.
    result = run("decode", path("stereo.wav"), path("back.raw"))
    if result.stdout.strip() != "channels=2 rate=22050 frames=7":
        fail("decode printed %r" % result.stdout)
    if read_floats(path("back.raw")) != [f32(pcm16(s) / 32767) for s in stereo]:
        fail("our file decoded to %r" % read_floats(path("back.raw")))

    # --- the wave module's, read by us
    eight = bytes([0, 64, 128, 192, 255, 1])
    write_wave(path("eight.wav"), 3, 8000, 1, eight)
    result = run("decode", path("eight.wav"), path("eight.raw"))
    if result.stdout.strip() != "channels=3 rate=8000 frames=2":
        fail("8-bit decode printed %r %r" % (result.stdout, result.stderr))
    if read_floats(path("eight.raw")) != [(b - 128) / 128 for b in eight]:
        fail("8-bit samples decoded to %r" % read_floats(path("eight.raw")))

    sixteen = [32767, -32768, 0, 1, -1, 12345, -23456, 16384]
    write_wave(path("sixteen.wav"), 2, 48000, 2, struct.pack("<8h", *sixteen))
    result = run("decode", path("sixteen.wav"), path("sixteen.raw"))
    if result.stdout.strip() != "channels=2 rate=48000 frames=4":
        fail("16-bit decode printed %r" % result.stdout)
    if read_floats(path("sixteen.raw")) != [f32(v / 32767) for v in sixteen]:
        fail("16-bit samples decoded to %r" % read_floats(path("sixteen.raw")))

    thirty_two = [2**31 - 1, -2**31, 0, 2**30, -12345678, 1]
    write_wave(path("thirty-two.wav"), 1, 16000, 4, struct.pack("<6i", *thirty_two))
    result = run("decode", path("thirty-two.wav"), path("thirty-two.raw"))
    if result.stdout.strip() != "channels=1 rate=16000 frames=6":
        fail("32-bit decode printed %r" % result.stdout)
    if read_floats(path("thirty-two.raw")) != [f32(f32(v) * 2**-31) for v in thirty_two]:
        fail("32-bit samples decoded to %r" % read_floats(path("thirty-two.raw")))

    # --- silence
    for name, samples, channels, answer in [
        ("zeros", [0.0] * 10, "1", "True"),
        ("negatives", [-0.5, 0.0, -1.0, 0.0], "2", "True"),
        ("one sound", [0.0, 0.0, 0.0, 0.01], "2", "False"),
    ]:
        write_floats(path(name + ".raw"), samples)
        result = run("silent", "--channels", channels, path(name + ".raw"))
        if result.stdout.strip() != answer or result.returncode != 0:
            fail("silent %s: %r %r" % (name, result.stdout, result.stderr))

    # --- what must fail
    with open(path("notwav.wav"), "wb") as f:
        f.write(b"RIFX" + bytes(60))
    expect_error("not a WAV file", 1, "fileBytes is not the correct Wav file format.", "decode", path("notwav.wav"), path("x"))
    write_wave(path("24.wav"), 1, 8000, 3, bytes(9))
    expect_error("24 bits", 1, "bitPerSample is not supported : bitPerSample = 24", "decode", path("24.wav"), path("x"))
    header = bytearray(open(path("sixteen.wav"), "rb").read()[:44])
    huge = bytes(header[:40]) + struct.pack("<i", (64 << 20) + 2) + bytes(8)
    open(path("huge.wav"), "wb").write(huge)
    expect_error("data over 64 MiB", 1, "fileBytes is not the correct Wav file format.", "decode", path("huge.wav"), path("x"))
    no_channels = bytes(header[:22]) + struct.pack("<H", 0) + bytes(header[24:]) + bytes(4)
    open(path("nochannels.wav"), "wb").write(no_channels)
    expect_error("no channels", 1, "fileBytes is not the correct Wav file format.", "decode", path("nochannels.wav"), path("x"))
    expect_error("missing input", 1, "", "decode", path("nothing.wav"), path("x"))
    with open(path("odd.raw"), "wb") as f:
        f.write(bytes(6))
    expect_error("not whole floats", 1, "", "encode", "--channels", "1", "--rate", "8000", path("odd.raw"), path("x.wav"))
    write_floats(path("three.raw"), [0.1, 0.2, 0.3])
    expect_error("not whole frames", 1, "", "silent", "--channels", "2", path("three.raw"))

    expect_error("no arguments", 2, "")
    expect_error("unknown command", 2, "", "play", path("x"))
    expect_error("unknown option", 2, "", "encode", "--channels", "1", "--rate", "8000", "--loud", "a", "b")
    expect_error("encode without --rate", 2, "", "encode", "--channels", "1", "a", "b")
    expect_error("silent without --channels", 2, "", "silent", "a")
    expect_error("no channels", 2, "", "encode", "--channels", "0", "--rate", "8000", "a", "b")
    expect_error("a rate that is no number", 2, "", "encode", "--channels", "1", "--rate", "fast", "a", "b")
    expect_error("decode with options", 2, "", "decode", "--trim", "a", "b")
    expect_error("one file too many", 2, "", "silent", "--channels", "1", "a", "b")
    for flag in ("--help", "-h"):
        result = run(flag)
        if result.returncode != 0 or not result.stdout.startswith("usage: wavtool") or result.stderr:
            fail("%s: exit %d %r" % (flag, result.returncode, result.stdout))

if failures:
    print("%d check(s) failed" % len(failures), file=sys.stderr)
    sys.exit(1)
print("wavtool: all checks passed")
