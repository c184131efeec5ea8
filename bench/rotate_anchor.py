#!/usr/bin/python3
"""Times `pelscan-cli rotate` beside a Pillow one-liner doing the same, and
counts the bytes pelscan-cli writes.

Writes an 8192 x 8192 8-bit BMP (a gradient with noise, made by Pillow), then
runs, each as a whole process, the median of RUNS:
  - pelscan-cli rotate PICTURE 30 OUT.bmp
  - python3 -c "Image.open(f).rotate(30, Image.NEAREST).save(out)"
and, with strace, the bytes pelscan-cli hands to write(2) and friends beside
OUT's size: the result is written once, straight to OUT.
Needs Debian's python3-pil and strace; run it with /usr/bin/python3.

    /usr/bin/python3 bench/rotate_anchor.py build-bench/pelscan-cli [--runs 5]
"""

import argparse
import os
import re
import subprocess
import tempfile

from PIL import Image

from bench_common import median_process_ms

SIDE = 8192
ANGLE = "30"


def write_picture(path):
    """An 8-bit BMP with a grey palette: smooth gradients with a little noise."""
    gradient = Image.linear_gradient("L").resize((SIDE, SIDE))
    noise = Image.effect_noise((SIDE, SIDE), 24)
    Image.blend(gradient, noise, 0.25).save(path, "BMP")


def bytes_written(command, folder):
    """The sum of what every write-like system call of the run returned."""
    trace = os.path.join(folder, "trace")
    subprocess.run(["strace", "-f", "-qq", "-o", trace,
                    "-e", "trace=write,pwrite64,writev,pwritev", "-e", "signal=none"]
                   + command, check=True, capture_output=True)
    total = 0
    with open(trace) as f:
        for line in f:
            found = re.search(r"= (\d+)$", line.strip())
            if found:
                total += int(found.group(1))
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli", help="the pelscan-cli program")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "picture.bmp")
        write_picture(picture)
        ours_out = os.path.join(folder, "ours.bmp")
        ours = [os.path.abspath(args.cli), "rotate", picture, ANGLE, ours_out]
        pillow = ["/usr/bin/python3", "-c",
                  "from PIL import Image; f = %r; out = %r; "
                  "Image.open(f).rotate(%s, Image.NEAREST).save(out)"
                  % (picture, os.path.join(folder, "pillow.bmp"), ANGLE)]
        ours_ms = median_process_ms(ours, args.runs)
        pillow_ms = median_process_ms(pillow, args.runs)
        written = bytes_written(ours, folder)
        out_size = os.path.getsize(ours_out)
        print("%d x %d 8-bit BMP, %.1f MiB, rotated by %s degrees; median of %d whole processes"
              % (SIDE, SIDE, os.path.getsize(picture) / 2**20, ANGLE, args.runs))
        print("| command | time (ms) |")
        print("|---|---:|")
        print("| pelscan-cli rotate | %.1f |" % ours_ms)
        print("| Pillow open, rotate NEAREST, save | %.1f |" % pillow_ms)
        print("Pillow / pelscan time: %.2fx" % (pillow_ms / ours_ms))
        print("pelscan-cli wrote %d bytes for an OUT of %d bytes: %.3fx"
              % (written, out_size, written / out_size))


if __name__ == "__main__":
    main()
