#!/usr/bin/python3
"""One table of pelscan beside the tools people would use instead.

Every row is one piece of work done by pelscan and by an anchor, on the same
input; the two sides are run alternately, run by run, so that noise on the
machine hits both. The table gives the median of each side, the ratio anchor /
pelscan (above 1: pelscan is faster), the target ratio and whether it is met.

Rows (each skipped, with the reason, when what it needs is missing):
  - rotation kernel, 8192^2 8-bit, 30 degrees, one thread: pelscan_bench's
    BM_Rotate/8192/30 against OpenCV warpAffine nearest (in this process);
  - pelscan-cli stats, 4096^2 24-bit photo-like, noise and flat pictures,
    against a numpy np.unique script (whole processes);
  - window Open of an 8192^2 8-bit file to the drawn preview against Qt's
    reader and scaling (pelscan_preview_open_cost, under xvfb-run);
  - pelscan-cli check -j 1 over the suite copied 20 times against a Pillow
    verify loop inside one Python process;
  - pelscan-cli check -j 2 -r over a tree of small files against the same
    Pillow loop as a process over the list;
  - pelscan-cli render --box 240x180 of the 8192^2 file against a Pillow
    thumbnail one-liner; the thumbnailer entry against gdk-pixbuf-thumbnailer;
  - pelscan-cli convert of the 8192^2 file to RLE8 and to 24 bits, and of a
    4096^2 photo-like PNG --for compatible, against ImageMagick and Pillow
    (bench/convert_anchors.py, which also gives peak memory and RLE8 sizes);
  - pelscan-cli render --colour-managed of a 4096^2 24-bit file embedding an ICC
    profile against Pillow open, ImageCms.profileToProfile, save
    (bench/colour_managed_anchor.py);
  - pelscan-cli header, fields, layout, palette and dump --length 256 of a
    32768^2 8-bit file (1 GiB) against Pillow's lazy open (bench/big_file_costs.py,
    which also gives every command's peak memory).

    cmake -S . -B build-bench -G Ninja -DPELSCAN_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
    ninja -C build-bench pelscan-cli pelscan_bench pelscan_preview_open_cost
    /usr/bin/python3 bench/anchors.py --build build-bench --runs 5

Needs Debian's python3-numpy, python3-pil, python3-opencv, imagemagick,
libgdk-pixbuf2.0-bin and xvfb for every row.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from check_throughput import PILLOW_PROCESS, copy_suite, suite_folder
from check_tree_throughput import make_tree
from colour_managed_anchor import colour_managed_rows
from bench_common import COLOUR_PALETTE, photo_like_8, write_8bit_bmp
from convert_anchors import convert_rows
from big_file_costs import big_file_rows
from stats_anchors import NUMPY_UNIQUE, cpu_model, noise_24, photo_like_24, write_bmp

PILLOW_THUMBNAIL = ("from PIL import Image; import sys; im = Image.open(sys.argv[1]); "
                    "im.thumbnail((240, 180)); im.save(sys.argv[2])")


def process(command):
    """A side that runs a whole process; returns its wall time in ms."""
    def run():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.perf_counter() - start) * 1e3
    return run


def interleaved(runs, ours, anchor):
    """Medians (ms) of both sides, warmed once, then run alternately."""
    ours(), anchor()
    mine, theirs = [], []
    for _ in range(runs):
        mine.append(ours())
        theirs.append(anchor())
    return statistics.median(mine), statistics.median(theirs)


def rotation_rows(build, picture, runs):
    import cv2
    import numpy as np
    from compare_anchors import opencv_rotation  # needs cv2 too
    bench = os.path.join(build, "bench", "pelscan_bench")
    if not os.path.exists(bench):
        return "no %s" % bench
    cv2.setNumThreads(1)
    env = dict(os.environ, PELSCAN_BENCH_PICTURE=picture)

    def ours():
        out = subprocess.run([bench, "--benchmark_filter=^BM_Rotate/8192/30$",
                              "--benchmark_format=json"], capture_output=True, text=True,
                             check=True, env=env).stdout
        entry = json.loads(out)["benchmarks"][0]
        return entry["real_time"] * {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[entry["time_unit"]]

    with open(picture, "rb") as f:
        raw = f.read()
    offset = int.from_bytes(raw[10:14], "little")
    pixels = np.frombuffer(raw, np.uint8, offset=offset).reshape(8192, 8192)
    rotate = opencv_rotation(pixels, 30)

    def anchor():
        start = time.perf_counter()
        rotate()
        return (time.perf_counter() - start) * 1e3

    return [("rotation kernel 8192^2 8-bit 30deg, 1 thread", "OpenCV warpAffine nearest",
             interleaved(runs, ours, anchor), 2.5)]


def stats_rows(cli, folder, runs):
    import numpy as np
    pictures = {
        "photo-like": photo_like_24(4096),
        "noise": noise_24(4096),
        "flat": np.full((4096, 4096, 3), 90, np.uint8),
    }
    rows = []
    for name, pixels in pictures.items():
        path = os.path.join(folder, "stats-%s.bmp" % name)
        write_bmp(path, pixels, 24)
        rows.append(("stats 4096^2 24-bit %s" % name, "numpy np.unique script",
                     interleaved(runs, process([cli, "stats", path]),
                                 process(["/usr/bin/python3", "-c", NUMPY_UNIQUE, path])), 5.0))
    return rows


def open_rows(build, picture, runs):
    binary = os.path.join(build, "bench", "pelscan_preview_open_cost")
    if not os.path.exists(binary) or shutil.which("xvfb-run") is None:
        return "no %s or no xvfb-run" % binary
    ours, theirs = [], []
    for _ in range(runs):
        out = subprocess.run(["xvfb-run", "-a", binary, picture, "1"], capture_output=True,
                             text=True, check=True).stdout
        found = re.search(r"decoder and reduction ([\d.]+) ms, Qt's reader and scaling ([\d.]+) ms",
                          out)
        ours.append(float(found.group(1)))
        theirs.append(float(found.group(2)))
    return [("window Open 8192^2 8-bit, preview picture", "Qt reader + scaling",
             (statistics.median(ours), statistics.median(theirs)), 5.0)]


def check_rows(cli, folder, suite, runs, tree_files):
    from PIL import Image
    files = copy_suite(suite, os.path.join(folder, "copies"))

    def pillow_loop():
        start = time.perf_counter()
        for path in files:
            try:
                with Image.open(path) as image:
                    image.verify()
            except Exception:
                pass
        return (time.perf_counter() - start) * 1e3

    rows = [("check -j 1, %d suite files" % len(files), "Pillow verify loop, in one Python",
             interleaved(runs, process([cli, "check", "-j", "1"] + files), pillow_loop), 2.0)]
    tree = os.path.join(folder, "tree")
    names = make_tree(suite, tree, tree_files)
    listing = os.path.join(folder, "tree.txt")
    with open(listing, "w") as f:
        f.write("\n".join(names) + "\n")
    pillow = ["sh", "-c", 'xargs -a "$0" -d "\\n" "$1" -c "$2"', listing, "/usr/bin/python3",
              PILLOW_PROCESS]
    rows.append(("check -j 2 -r, %d small files" % tree_files, "Pillow verify loop over the list",
                 interleaved(runs, process([cli, "check", "-j", "2", "-r", tree]),
                             process(pillow)), 3.0))
    return rows


def render_rows(cli, folder, picture, runs):
    rows = [("render --box 240x180, 8192^2 8-bit", "Pillow open, thumbnail, save",
             interleaved(runs, process([cli, "render", picture, os.path.join(folder, "a.png"),
                                        "--box", "240x180"]),
                         process(["/usr/bin/python3", "-c", PILLOW_THUMBNAIL, picture,
                                  os.path.join(folder, "b.png")])), None)]
    if shutil.which("gdk-pixbuf-thumbnailer"):
        rows.append(("thumbnail 256 px, 8192^2 8-bit", "gdk-pixbuf-thumbnailer -s 256",
                     interleaved(runs, process([cli, "render", picture,
                                                os.path.join(folder, "c.png"), "--box",
                                                "256x256"]),
                                 process(["gdk-pixbuf-thumbnailer", "-s", "256", picture,
                                          os.path.join(folder, "d.png")])), 10.0))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench", help="the build folder to time")
    parser.add_argument("--suite", help="bmpsuite folder (default: tests/data/bmpsuite)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--tree-files", type=int, default=20000)
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "pelscan-cli"))
    if not os.access(cli, os.X_OK):
        sys.exit("no program at " + cli)
    suite = suite_folder(args.suite)
    rows, skipped = [], []
    with tempfile.TemporaryDirectory(prefix="pelscan-anchors-") as folder:
        picture = os.path.join(folder, "pal8.bmp")
        write_8bit_bmp(picture, photo_like_8(8192), COLOUR_PALETTE)
        for name, make in (
                ("rotation", lambda: rotation_rows(args.build, picture, args.runs)),
                ("stats", lambda: stats_rows(cli, folder, args.runs)),
                ("open", lambda: open_rows(args.build, picture, args.runs)),
                ("check", lambda: check_rows(cli, folder, suite, args.runs, args.tree_files)),
                ("render", lambda: render_rows(cli, folder, picture, args.runs)),
                ("convert", lambda: convert_rows(cli, folder, picture, args.runs)),
                ("colour", lambda: colour_managed_rows(cli, folder, suite, args.runs, interleaved,
                                                       process)),
                ("big file", lambda: big_file_rows(cli, folder, args.runs))):
            try:
                made = make()
            except (ImportError, OSError, subprocess.CalledProcessError) as error:
                made = str(error)
            if isinstance(made, str):
                skipped.append("%s: %s" % (name, made))
            else:
                rows += made
    print("CPU: %s, %d logical CPUs; medians of %d runs, sides alternated; load average %.1f"
          % (cpu_model(), os.cpu_count(), args.runs, os.getloadavg()[0]))
    print("| work | anchor | pelscan (ms) | anchor (ms) | ratio | target | met |")
    print("|---|---|---:|---:|---:|---:|---|")
    for work, anchor, (ours, theirs), target in rows:
        ratio = theirs / ours
        print("| %s | %s | %.1f | %.1f | %.2f | %s | %s |" % (
            work, anchor, ours, theirs, ratio, "-" if target is None else "%.1f" % target,
            "-" if target is None else ("yes" if ratio >= target else "no")))
    for line in skipped:
        print("skipped %s" % line)


if __name__ == "__main__":
    main()
