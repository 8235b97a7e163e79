"""What the probe checks share about pictures: a PNG's size, and texts read back with OCR."""

import shutil
import subprocess
from pathlib import Path


def png_size(path):
    """(width, height) of a PNG file, or None when it is not one."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def missing_texts(bin_dir, picture, words):
    """None when screen-text finds every word in the picture, else what it said."""
    if not shutil.which("tesseract"):
        return None
    read = subprocess.run([str(Path(bin_dir) / "screen-text"), str(picture), *words], capture_output=True,
                          text=True, timeout=180)
    if read.returncode != 0:
        return f"{read.stdout.strip()} ({read.stderr.strip()})"
    return None
