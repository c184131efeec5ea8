#!/usr/bin/python3
"""Times `pelscan-cli render --box 240x180` beside a Pillow one-liner doing the same.

Writes an 8192 x 8192 8-bit BMP (a photo-like picture), then runs, each as a
whole process, the median of RUNS:
  - pelscan-cli render PICTURE OUT.png --box 240x180
  - python3 -c "im = Image.open(f); im.thumbnail((240, 180)); im.save(out)"
and the peak resident memory of each (/usr/bin/time -v) beside the file's size.
Needs Debian's python3-numpy and python3-pil; run it with /usr/bin/python3.

    /usr/bin/python3 bench/render_anchor.py build-bench/pelscan-cli [--runs 7]
"""

import argparse
import os
import re
import statistics
import subprocess
import tempfile
import time

import numpy as np

SIDE = 8192


def make_picture(side):
    """Smooth gradients with a little noise, as in a photo."""
    rng = np.random.default_rng(2024)
    y, x = np.mgrid[0:side, 0:side]
    smooth = (x // 16 + (y // 24) * 3 + ((x * y) >> 18)) % 256
    noise = rng.integers(0, 8, size=(side, side))
    return ((smooth + noise) % 256).astype(np.uint8)


def write_8bit_bmp(path, pixels):
    """Bottom-up 8-bit BMP with a colour palette."""
    height, width = pixels.shape
    stride = (width + 3) // 4 * 4
    palette = bytes(b for v in range(256) for b in (v, (v * 3) & 255, 255 - v, 0))
    offset = 14 + 40 + len(palette)
    size = offset + stride * height
    header = b"BM" + size.to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little", signed=True) + \
        height.to_bytes(4, "little", signed=True) + (1).to_bytes(2, "little") + \
        (8).to_bytes(2, "little") + bytes(4) + (stride * height).to_bytes(4, "little") + \
        (2835).to_bytes(4, "little") * 2 + (256).to_bytes(4, "little") * 2
    rows = np.zeros((height, stride), np.uint8)
    rows[:, :width] = pixels
    with open(path, "wb") as f:
        f.write(header + info + palette)
        f.write(rows.tobytes())


def median_ms(command, runs):
    subprocess.run(command, check=True)  # warm the page cache and the program
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True)
        times.append((time.perf_counter() - start) * 1e3)
    return statistics.median(times)


def peak_rss_kb(command):
    report = subprocess.run(["/usr/bin/time", "-v"] + command, check=True,
                            capture_output=True, text=True).stderr
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli", help="the pelscan-cli program")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "picture.bmp")
        write_8bit_bmp(picture, make_picture(SIDE))
        ours = [os.path.abspath(args.cli), "render", picture,
                os.path.join(folder, "ours.png"), "--box", "240x180"]
        pillow = ["/usr/bin/python3", "-c",
                  "from PIL import Image; f = %r; out = %r; "
                  "im = Image.open(f); im.thumbnail((240, 180)); im.save(out)"
                  % (picture, os.path.join(folder, "pillow.png"))]
        file_mb = os.path.getsize(picture) / 2**20
        rows = []
        for name, command in (("pelscan-cli render --box 240x180", ours),
                              ("Pillow open, thumbnail, save", pillow)):
            rows.append((name, median_ms(command, args.runs), peak_rss_kb(command) / 1024))
        print("%d x %d 8-bit BMP, %.1f MiB; median of %d whole processes" %
              (SIDE, SIDE, file_mb, args.runs))
        print("| command | time (ms) | peak memory (MiB) | memory / file |")
        print("|---|---:|---:|---:|")
        for name, ms, mb in rows:
            print("| %s | %.1f | %.1f | %.2f |" % (name, ms, mb, mb / file_mb))
        print("Pillow / pelscan time: %.2fx" % (rows[1][1] / rows[0][1]))


if __name__ == "__main__":
    main()
