#!/usr/bin/python3
"""Times pelscan-cli stats as a whole process beside the scripts people would write instead.

  - a 4096 x 4096 24-bit picture: pelscan-cli stats (distinct colours, the 16 most
    used, channel summaries) against a numpy script that only counts the distinct
    colours (np.unique on the packed colours) and Pillow's getcolors;
  - an 8192 x 8192 8-bit picture: pelscan-cli stats against pelscan-cli frequency
    (the 頻度 count) on the same file.

The 24-bit picture is photo-like (smooth gradients with a little noise in each
channel: about a million colours, none much more used than the others);
--noise adds the worst case for the colour count, every pixel random, and
--flat a picture of one colour.

Each command runs as its own process; the table gives the median wall-clock
time, the median processor time (user + system) and the peak resident memory,
and the ratio anchor / pelscan of the wall times (above 1: pelscan is faster).
Needs Debian's python3-numpy and python3-pil; run it with /usr/bin/python3.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

from bench_common import cpu_model, photo_like_8

NUMPY_UNIQUE = """
import sys, numpy as np
raw = np.fromfile(sys.argv[1], dtype=np.uint8)
offset = int.from_bytes(raw[10:14].tobytes(), "little")
width = int.from_bytes(raw[18:22].tobytes(), "little", signed=True)
height = abs(int.from_bytes(raw[22:26].tobytes(), "little", signed=True))
stride = (width * 3 + 3) // 4 * 4
bgr = raw[offset:offset + stride * height].reshape(height, stride)[:, :width * 3].reshape(height, width, 3)
packed = (bgr[..., 2].astype(np.uint32) << 16) | (bgr[..., 1].astype(np.uint32) << 8) | bgr[..., 0]
print(len(np.unique(packed)))
"""

PILLOW_GETCOLORS = """
import sys
from PIL import Image
image = Image.open(sys.argv[1])
print(len(image.getcolors(image.width * image.height)))
"""


def write_bmp(path, pixels, bits, palette=b""):
    """A bottom-up BMP with a 40-byte header; matrix row 0 is the first stored row."""
    height, width = pixels.shape[:2]
    row_bytes = width * bits // 8
    stride = (row_bytes + 3) // 4 * 4
    offset = 14 + 40 + len(palette)
    size = offset + stride * height
    colours = len(palette) // 4
    header = b"BM" + size.to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little") + \
        height.to_bytes(4, "little") + (1).to_bytes(2, "little") + bits.to_bytes(2, "little") + \
        bytes(4) + (stride * height).to_bytes(4, "little") + (2835).to_bytes(4, "little") * 2 + \
        colours.to_bytes(4, "little") * 2
    rows = np.zeros((height, stride), np.uint8)
    rows[:, :row_bytes] = pixels.reshape(height, row_bytes)
    with open(path, "wb") as f:
        f.write(header + info + palette)
        f.write(rows.tobytes())


def photo_like_24(side):
    rng = np.random.default_rng(2024)
    y, x = np.mgrid[0:side, 0:side]
    noise = rng.integers(0, 8, size=(side, side, 3))
    red = (x // 16 + noise[..., 0]) % 256
    green = (y // 16 + noise[..., 1]) % 256
    blue = ((x + y) // 32 + noise[..., 2]) % 256
    return np.stack([blue, green, red], axis=-1).astype(np.uint8)


def noise_24(side):
    return np.random.default_rng(7).integers(0, 256, size=(side, side, 3), dtype=np.uint8)


def flat_24(side):
    return np.full((side, side, 3), (30, 200, 10), dtype=np.uint8)


def write_pictures(folder, noise, flat):
    """Writes the pictures; run in a process of its own, so that the timed
    processes do not start out holding this one's arrays (a fork's peak memory
    counts what it inherits)."""
    write_bmp(os.path.join(folder, "photo24.bmp"), photo_like_24(4096), 24)
    if noise:
        write_bmp(os.path.join(folder, "noise24.bmp"), noise_24(4096), 24)
    if flat:
        write_bmp(os.path.join(folder, "flat24.bmp"), flat_24(4096), 24)
    grey = bytes(b for v in range(256) for b in (v, v, v, 0))
    write_bmp(os.path.join(folder, "pal8.bmp"), photo_like_8(8192), 8, grey)


def run_once(command):
    """Wall seconds, processor seconds and peak resident MiB of one process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {process.stderr.read().decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def measure(command, runs):
    run_once(command)  # the file into the page cache, the program warmed up
    results = [run_once(command) for _ in range(runs)]
    return tuple(statistics.median(r[i] for r in results) for i in range(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build-bench/pelscan-cli", help="the pelscan-cli to time")
    parser.add_argument("--runs", type=int, default=7, help="runs per command")
    parser.add_argument("--pillow-runs", type=int, default=3,
                        help="runs of Pillow's getcolors, which takes seconds (0: none)")
    parser.add_argument("--noise", action="store_true",
                        help="also time a 24-bit picture of random pixels")
    parser.add_argument("--flat", action="store_true",
                        help="also time a 24-bit picture of one colour")
    parser.add_argument("--write-pictures", metavar="FOLDER", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_pictures:
        write_pictures(args.write_pictures, args.noise, args.flat)
        return
    if not os.path.exists(args.cli):
        sys.exit(f"{args.cli} is missing: build pelscan-cli first")
    python = "/usr/bin/python3"

    rows = []  # (work, pelscan command, anchor name, anchor command, runs of the anchor)
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([python, __file__, "--write-pictures", folder] +
                       (["--noise"] if args.noise else []) + (["--flat"] if args.flat else []),
                       check=True)
        pictures_24 = [("4096^2 24-bit photo-like", os.path.join(folder, "photo24.bmp"))]
        if args.noise:
            pictures_24.append(("4096^2 24-bit noise", os.path.join(folder, "noise24.bmp")))
        if args.flat:
            pictures_24.append(("4096^2 24-bit flat", os.path.join(folder, "flat24.bmp")))
        for name, path in pictures_24:
            stats = [args.cli, "stats", path]
            rows.append((name, stats, "numpy np.unique script",
                         [python, "-c", NUMPY_UNIQUE, path], args.runs))
            if args.pillow_runs > 0:
                rows.append((name, stats, "Pillow getcolors script",
                             [python, "-c", PILLOW_GETCOLORS, path], args.pillow_runs))
        indexed = os.path.join(folder, "pal8.bmp")
        rows.append(("8192^2 8-bit", [args.cli, "stats", indexed], "pelscan-cli frequency",
                     [args.cli, "frequency", indexed], args.runs))

        measured = {}
        for _, command, _, anchor, anchor_runs in rows:
            for key, runs in ((tuple(command), args.runs), (tuple(anchor), anchor_runs)):
                if key not in measured:
                    measured[key] = measure(list(key), runs)

    print(f"CPU: {cpu_model()}, {os.cpu_count()} logical CPUs; whole processes, medians of "
          f"{args.runs} runs ({args.pillow_runs} for Pillow)")
    print(f"{'picture':26} {'anchor':24} {'anchor s':>9} {'cpu s':>6} {'MiB':>5}   "
          f"{'stats s':>8} {'cpu s':>6} {'MiB':>5} {'ratio':>6}")
    for work, command, anchor_name, anchor, _ in rows:
        a_wall, a_cpu, a_mib = measured[tuple(anchor)]
        p_wall, p_cpu, p_mib = measured[tuple(command)]
        print(f"{work:26} {anchor_name:24} {a_wall:9.3f} {a_cpu:6.3f} {a_mib:5.0f}   "
              f"{p_wall:8.3f} {p_cpu:6.3f} {p_mib:5.0f} {a_wall / p_wall:6.1f}")


if __name__ == "__main__":
    main()
