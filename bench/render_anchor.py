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
import tempfile

from bench_common import COLOUR_PALETTE, median_process_ms, peak_rss_kb, photo_like_8, write_8bit_bmp

SIDE = 8192


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli", help="the pelscan-cli program")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "picture.bmp")
        write_8bit_bmp(picture, photo_like_8(SIDE), COLOUR_PALETTE)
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
            rows.append((name, median_process_ms(command, args.runs), peak_rss_kb(command) / 1024))
        print("%d x %d 8-bit BMP, %.1f MiB; median of %d whole processes" %
              (SIDE, SIDE, file_mb, args.runs))
        print("| command | time (ms) | peak memory (MiB) | memory / file |")
        print("|---|---:|---:|---:|")
        for name, ms, mb in rows:
            print("| %s | %.1f | %.1f | %.2f |" % (name, ms, mb, mb / file_mb))
        print("Pillow / pelscan time: %.2fx" % (rows[1][1] / rows[0][1]))


if __name__ == "__main__":
    main()
