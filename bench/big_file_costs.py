#!/usr/bin/python3
"""What each command costs on a large file: wall time and peak memory.

Makes a 32768 x 32768 8-bit picture (1 GiB, written a band of rows at a time)
and runs every pelscan-cli command on it from a warm cache, each under
/usr/bin/time -v, and the window program until it has opened the file (under
xvfb-run, stopped after --window-seconds). Prints one markdown table; run it
on two builds to compare them:

    /usr/bin/python3 bench/big_file_costs.py --build build
    /usr/bin/python3 bench/big_file_costs.py --build build --anchors

--anchors adds Pillow's lazy open (headers only) and ImageMagick identify
(reads all) on the same file. The file goes to a temporary folder and is
removed after the run (or give --picture to keep one between runs).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from bench_common import COLOUR_PALETTE, MAGICK_POLICY

SIDE = 32768

# Pillow refuses a picture of more than 2 x 89 million pixels as a "decompression
# bomb" unless its limit is lifted: without that, it would time its refusal.
PILLOW_OPEN = ("from PIL import Image; import sys; Image.MAX_IMAGE_PIXELS = None; "
               "im = Image.open(sys.argv[1]); print(im.size)")
PILLOW_THUMBNAIL = ("from PIL import Image; import sys; Image.MAX_IMAGE_PIXELS = None; "
                    "im = Image.open(sys.argv[1]); im.thumbnail((240, 180)); im.save(sys.argv[2])")


def write_big_8bit(path, side=SIDE, band=1024):
    """A bottom-up 8-bit BMP of side x side gradients with a 256-entry table."""
    import numpy as np
    stride = (side + 3) // 4 * 4
    offset = 14 + 40 + len(COLOUR_PALETTE)
    size = offset + stride * side
    header = b"BM" + (size & 0xFFFFFFFF).to_bytes(4, "little") + bytes(4) + \
        offset.to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + side.to_bytes(4, "little", signed=True) + \
        side.to_bytes(4, "little", signed=True) + (1).to_bytes(2, "little") + \
        (8).to_bytes(2, "little") + bytes(4) + \
        ((stride * side) & 0xFFFFFFFF).to_bytes(4, "little") + \
        (2835).to_bytes(4, "little") * 2 + (256).to_bytes(4, "little") * 2
    x = np.arange(side, dtype=np.int64)
    with open(path, "wb") as f:
        f.write(header + info + COLOUR_PALETTE)
        for top in range(0, side, band):
            y = np.arange(top, min(top + band, side), dtype=np.int64)[:, None]
            rows = ((x[None, :] // 16 + (y // 24) * 3) % 256).astype(np.uint8)
            f.write(rows.tobytes())


def measured(command, env=None):
    """Wall time (s) and peak resident memory (MiB) of one run."""
    start = time.perf_counter()
    report = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, env=env).stderr
    wall = time.perf_counter() - start
    # A run that failed (a reader refusing the picture) has no figures to give.
    status = re.search(r"Exit status: (\d+)", report)
    if status and status.group(1) != "0":
        return float("nan"), float("nan")
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
    return wall, int(found.group(1)) / 1024 if found else float("nan")


def cli_commands(cli, picture, out):
    return [
        ("header", [cli, "header", picture]),
        ("fields", [cli, "fields", picture]),
        ("layout", [cli, "layout", picture]),
        ("palette", [cli, "palette", picture]),
        ("palette --format gpl", [cli, "palette", picture, "--format", "gpl"]),
        ("dump --offset 1000000 --length 256",
         [cli, "dump", picture, "--offset", "1000000", "--length", "256"]),
        ("check", [cli, "check", picture]),
        ("render --box 240x180", [cli, "render", picture, out + ".png", "--box", "240x180"]),
        ("stats", [cli, "stats", picture]),
        ("diff A A", [cli, "diff", picture, picture]),
        ("repair --dry-run", [cli, "repair", picture, out + ".bmp", "--dry-run"]),
        ("frequency", [cli, "frequency", picture]),
        ("grey", [cli, "grey", picture, out + ".bmp"]),
        ("rotate 30", [cli, "rotate", picture, "30", out + ".bmp"]),
        ("convert --compression rle", [cli, "convert", picture, out + ".bmp",
                                        "--compression", "rle"]),
    ]


def window_row(build, picture, seconds):
    program = os.path.join(build, "pelscan")
    if not os.access(program, os.X_OK) or shutil.which("xvfb-run") is None:
        return None
    # Stopped by timeout: the peak is the open window's, with the preview drawn.
    return measured(["xvfb-run", "-a", "timeout", str(seconds), program, picture])


def anchor_rows(picture, folder):
    rows = [("Pillow Image.open (lazy)", ["/usr/bin/python3", "-c", PILLOW_OPEN, picture])]
    if shutil.which("identify"):
        with open(os.path.join(folder, "policy.xml"), "w") as f:
            f.write(MAGICK_POLICY)
        rows.append(("ImageMagick identify", ["identify", picture]))
    env = dict(os.environ, MAGICK_CONFIGURE_PATH=folder)
    return [(name, measured(command, env)) for name, command in rows]


def window_open(build, picture):
    """The window's Open of `picture` until its preview is drawn, in ms, in the
    process of pelscan_preview_open_cost (under xvfb-run); None without it."""
    binary = os.path.join(build, "bench", "pelscan_preview_open_cost")
    if not os.access(binary, os.X_OK) or shutil.which("xvfb-run") is None:
        return None

    def run():
        out = subprocess.run(["xvfb-run", "-a", binary, picture, "1", "--open-only"],
                             capture_output=True, text=True, check=True).stdout
        return float(re.search(r"median of 1: ([\d.]+) ms", out).group(1))
    return run


def structure_shown(build, picture):
    """構造の表示 right after Open until the structure window's first paint, in
    ms, in the process of pelscan_structure_window_cost; None without it."""
    binary = os.path.join(build, "bench", "pelscan_structure_window_cost")
    if not os.access(binary, os.X_OK) or shutil.which("xvfb-run") is None:
        return None

    def run():
        out = subprocess.run(["xvfb-run", "-a", binary, picture, "1"],
                             capture_output=True, text=True, check=True).stdout
        return float(re.search(r"command to first paint: ([\d.]+) ms", out).group(1))
    return run


def big_file_rows(cli, folder, runs):
    """The anchors runner's rows: each header report on the 1 GiB file against
    Pillow's lazy open (headers only), medians of whole processes in turns; and
    the window's Open to a drawn preview against Pillow's open and thumbnail; and
    構造の表示 to the structure window's first paint against Pillow's lazy open."""
    from anchors import interleaved, process
    picture = os.path.join(folder, "big8.bmp")
    write_big_8bit(picture)
    pillow_open = ["/usr/bin/python3", "-c", PILLOW_OPEN, picture]
    subprocess.run(pillow_open, capture_output=True, check=True)  # an anchor that answers
    pillow = process(pillow_open)
    rows = []
    for name, command in cli_commands(cli, picture, os.path.join(folder, "big-out"))[:6]:
        rows.append(("%s, 32768^2 8-bit (1 GiB)" % name, "Pillow Image.open (lazy)",
                     interleaved(runs, process(command), pillow), 1.0))
    opened = window_open(os.path.dirname(cli), picture)
    if opened:
        pillow_thumbnail = ["/usr/bin/python3", "-c", PILLOW_THUMBNAIL, picture,
                            os.path.join(folder, "big-thumbnail.png")]
        subprocess.run(pillow_thumbnail, capture_output=True, check=True)
        thumbnail = process(pillow_thumbnail)
        rows.append(("window Open to the drawn preview, 32768^2 8-bit (1 GiB)",
                     "Pillow open + thumbnail 240x180", interleaved(runs, opened, thumbnail),
                     1.0))
    shown = structure_shown(os.path.dirname(cli), picture)
    if shown:
        rows.append(("window 構造の表示 to its first paint, 32768^2 8-bit (1 GiB)",
                     "Pillow Image.open (lazy)", interleaved(runs, shown, pillow), 1.0))
    os.remove(picture)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder to measure")
    parser.add_argument("--picture", help="an existing 32768^2 8-bit file to use")
    parser.add_argument("--window-seconds", type=int, default=15)
    parser.add_argument("--only", help="a regular expression of the commands to run")
    parser.add_argument("--anchors", action="store_true")
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "pelscan-cli"))
    if not os.access(cli, os.X_OK):
        sys.exit("no program at " + cli)
    with tempfile.TemporaryDirectory(prefix="pelscan-big-") as folder:
        picture = args.picture or os.path.join(folder, "big8.bmp")
        if not args.picture:
            write_big_8bit(picture)
        out = os.path.join(folder, "out")
        subprocess.run(["cat", picture], stdout=subprocess.DEVNULL)  # a warm cache
        rows = []
        for name, command in cli_commands(cli, picture, out):
            if args.only and not re.search(args.only, name):
                continue
            rows.append((name, measured(command)))
            for leftover in (out + ".png", out + ".bmp"):
                if os.path.exists(leftover):
                    os.remove(leftover)
        if not args.only or re.search(args.only, "window"):
            window = window_row(args.build, picture, args.window_seconds)
            if window:
                rows.append(("window: pelscan FILE (%d s)" % args.window_seconds, window))
        if args.anchors:
            rows += anchor_rows(picture, folder)
    print("file: %d x %d 8-bit, %d bytes; build %s" % (SIDE, SIDE, 1078 + SIDE * SIDE, args.build))
    print("| command | wall (s) | peak memory (MiB) |")
    print("|---|---:|---:|")
    for name, (wall, peak) in rows:
        print("| %s | %.2f | %.0f |" % (name, wall, peak))


if __name__ == "__main__":
    main()
