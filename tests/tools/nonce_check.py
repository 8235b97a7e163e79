#!/usr/bin/env python3
"""End-to-end check of build/bin/nonce: the hashed nonce of many texts (ASCII, Japanese, emoji,
long, empty) against Python's hashlib, random nonces of several lengths against the alphabet,
the message and exit 1 for a length below 1, and the usage and error exits.

Usage: nonce_check.py TOOL_DIR
"""
import hashlib
import random
import subprocess
import sys
from pathlib import Path

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, *args):
    return subprocess.run([str(tool), *args], capture_output=True, timeout=60)


def main():
    tool = Path(sys.argv[1]) / "nonce"
    rng = random.Random(7)
    texts = ["", "abc", "a" * 10000, "ノンス", "😀 nonce\twith tab", "-starts-with-dash",
             "".join(rng.choice(ALPHABET) for _ in range(32))]
    texts += ["".join(chr(rng.randrange(0x20, 0x3000)) for _ in range(rng.randrange(1, 80))) for _ in range(40)]
    for text in texts:
        result = run(tool, "sha256", text)
        want = hashlib.sha256(text.encode("utf-8")).hexdigest() + "\n"
        if result.returncode != 0 or result.stdout.decode() != want:
            fail(f"sha256 {text[:20]!r}: got {result.stdout!r} (exit {result.returncode}), expected {want!r}")

    for length in (1, 16, 17, 32, 500):
        result = run(tool, "random", str(length))
        nonce = result.stdout.decode().rstrip("\n")
        if result.returncode != 0 or len(nonce) != length or any(c not in ALPHABET for c in nonce):
            fail(f"random {length}: got {nonce!r} (exit {result.returncode})")

    for length in ("0", "-1"):
        result = run(tool, "random", length)
        if result.returncode != 1 or result.stderr.decode().strip() != "Expected nonce to have positive length" or result.stdout:
            fail(f"random {length}: exit {result.returncode}, stderr {result.stderr!r}")

    for args in (["--help"], ["-h"]):
        result = run(tool, *args)
        if result.returncode != 0 or b"usage" not in result.stdout:
            fail(f"{args}: exit {result.returncode}")
    for args in ([], ["--bogus"], ["random"], ["random", "x"], ["random", "99999999999"], ["random", "3", "4"],
                 ["sha256"], ["md5", "x"]):
        result = run(tool, *args)
        lines = result.stderr.decode().splitlines()
        if result.returncode != 2 or len(lines) != 1:
            fail(f"{args}: exit {result.returncode}, stderr {lines}")

    if failures:
        sys.exit(1)
    print(f"nonce: {len(texts)} hashes match hashlib")


if __name__ == "__main__":
    main()
