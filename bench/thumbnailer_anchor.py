#!/usr/bin/python3
"""Compares pelscan's thumbnailer entry with the desktop's own BMP thumbnailer.

Both are run as a file manager runs them, one whole process per thumbnail:
  - pelscan-cli render IN OUT.png --box SxS   (the Exec line of pelscan.thumbnailer)
  - gdk-pixbuf-thumbnailer -s S IN OUT.png     (Debian's libgdk-pixbuf2.0-bin)

Prints:
  1. for each folder of the public BMP suite, how many files each makes a
     thumbnail of (a PNG no larger than S x S) and the median time per file;
  2. for an 8192 x 8192 8-bit file, the median time of RUNS runs (the two
     sides interleaved run by run, so machine noise hits both) and the peak
     resident memory of each (/usr/bin/time -v).

    /usr/bin/python3 bench/thumbnailer_anchor.py build/pelscan-cli \
        --suite tests/data/bmpsuite [--size 256] [--runs 5]
"""

import argparse
import os
import statistics
import struct
import subprocess
import tempfile
import time

from bench_common import COLOUR_PALETTE, peak_rss_kb, photo_like_8, write_8bit_bmp
from render_anchor import SIDE


def png_size(path):
    """(width, height) of a PNG file, or None when it is not one."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def thumbnail_commands(cli, size):
    """name -> function (in, out) -> argument list."""
    box = "%dx%d" % (size, size)
    return {
        "pelscan": lambda src, out: [cli, "render", src, out, "--box", box],
        "gdk-pixbuf": lambda src, out: ["gdk-pixbuf-thumbnailer", "-s", str(size), src, out],
    }


def run_timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=120)
    return done.returncode, (time.perf_counter() - start) * 1e3


def made_thumbnail(code, out, size):
    dims = png_size(out)
    return code == 0 and dims is not None and max(dims) <= size


def suite_counts(commands, suite, size, folder_out):
    print("| folder | files | " + " | ".join("%s made (median ms)" % n for n in commands) + " |")
    print("|---|---:|" + "---:|" * len(commands))
    for folder in ("g", "q", "b", "x"):
        path = os.path.join(suite, folder)
        if not os.path.isdir(path):
            continue
        files = sorted(f for f in os.listdir(path) if f.lower().endswith(".bmp"))
        cells = []
        for name, command in commands.items():
            made, times = 0, []
            for f in files:
                out = os.path.join(folder_out, "%s-%s-%s.png" % (name, folder, f))
                code, ms = run_timed(command(os.path.join(path, f), out))
                made += made_thumbnail(code, out, size)
                times.append(ms)
            cells.append("%d (%.1f)" % (made, statistics.median(times)))
        print("| %s | %d | %s |" % (folder, len(files), " | ".join(cells)))


def large_file_row(commands, folder, size, runs):
    picture = os.path.join(folder, "large.bmp")
    write_8bit_bmp(picture, photo_like_8(SIDE), COLOUR_PALETTE)
    outs = {name: os.path.join(folder, "large-%s.png" % name) for name in commands}
    times = {name: [] for name in commands}
    for name, command in commands.items():  # warm the page cache and the programs
        run_timed(command(picture, outs[name]))
    for _ in range(runs):
        for name, command in commands.items():
            code, ms = run_timed(command(picture, outs[name]))
            if not made_thumbnail(code, outs[name], size):
                raise SystemExit("%s made no thumbnail of the large file" % name)
            times[name].append(ms)
    print("\n%d x %d 8-bit BMP, %.1f MiB, thumbnail %d px; median of %d runs, interleaved" %
          (SIDE, SIDE, os.path.getsize(picture) / 2**20, size, runs))
    print("| thumbnailer | time (ms) | peak memory (MiB) |")
    print("|---|---:|---:|")
    medians = {}
    for name, command in commands.items():
        medians[name] = statistics.median(times[name])
        memory = peak_rss_kb(command(picture, outs[name])) / 1024
        print("| %s | %.1f | %.1f |" % (name, medians[name], memory))
    print("gdk-pixbuf / pelscan time: %.1fx" % (medians["gdk-pixbuf"] / medians["pelscan"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli", help="the pelscan-cli program")
    parser.add_argument("--suite", required=True, help="the public BMP suite (g/ q/ b/ x/)")
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    commands = thumbnail_commands(os.path.abspath(args.cli), args.size)
    with tempfile.TemporaryDirectory() as folder:
        suite_counts(commands, args.suite, args.size, folder)
        large_file_row(commands, folder, args.size, args.runs)


if __name__ == "__main__":
    main()
