#!/usr/bin/python3
"""Times pelscan-cli diff and repair as whole processes beside the tools people would use instead.

  - diff of two 8192 x 8192 24-bit BMP files that differ in 1 % of their pixels
    (scattered at random) against ImageMagick `compare -metric AE A B null:`, a
    numpy script that reads both with np.fromfile and counts the differing
    pixels, and `cmp -l A B` (reading the bytes: the floor);
  - repair of a 64 MiB 8-bit file whose bfSize is wrong to a new OUT, against
    `cp` of the same file to a new name (each side removes its output first,
    in the same shell); and repair over an existing OUT, against `cp`
    followed by `sync` of the copy: repair flushes an OUT that replaces a
    file to the disk before it takes the old one's name, which cp does not.

Each command runs as its own process after one warm-up run (the files in the
page cache); the table gives the median wall-clock time, the median processor
time (user + system), the peak resident memory (as /usr/bin/time reports
it) and the ratio anchor / pelscan of the wall times (above 1: pelscan is
faster). Needs Debian's python3-numpy and imagemagick; run it with
/usr/bin/python3.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

import numpy as np

from bench_common import MAGICK_POLICY, cpu_model

SIDE = 8192

NUMPY_DIFF = """
import sys, numpy as np
a = np.fromfile(sys.argv[1], np.uint8)
b = np.fromfile(sys.argv[2], np.uint8)
off = int.from_bytes(a[10:14].tobytes(), 'little')
w = int.from_bytes(a[18:22].tobytes(), 'little'); h = int.from_bytes(a[22:26].tobytes(), 'little')
stride = (w * 3 + 3) // 4 * 4
pa = a[off:off + stride * h].reshape(h, stride)[:, :w * 3].reshape(h, w, 3)
pb = b[off:off + stride * h].reshape(h, stride)[:, :w * 3].reshape(h, w, 3)
print(int(np.count_nonzero((pa != pb).any(axis=2))))
"""


def header(width, height, bits, pixel_bytes, palette_bytes=0, file_size=None):
    offset = 14 + 40 + palette_bytes
    size = offset + pixel_bytes if file_size is None else file_size
    colours = palette_bytes // 4
    return (b"BM" + size.to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little") +
            (40).to_bytes(4, "little") + width.to_bytes(4, "little") +
            height.to_bytes(4, "little") + (1).to_bytes(2, "little") +
            bits.to_bytes(2, "little") + bytes(4) + pixel_bytes.to_bytes(4, "little") +
            (2835).to_bytes(4, "little") * 2 + colours.to_bytes(4, "little") * 2)


def write_pictures(folder):
    """Writes the pictures; run in a process of its own, so that the timed
    processes do not start out holding this one's arrays."""
    rng = np.random.default_rng(2026)
    pixels = rng.integers(0, 256, size=(SIDE, SIDE, 3), dtype=np.uint8)
    pixel_bytes = SIDE * SIDE * 3
    with open(os.path.join(folder, "a.bmp"), "wb") as f:
        f.write(header(SIDE, SIDE, 24, pixel_bytes))
        f.write(pixels.tobytes())
    count = SIDE * SIDE // 100
    where = rng.choice(SIDE * SIDE, size=count, replace=False)
    flat = pixels.reshape(-1, 3)
    flat[where, 0] ^= 0x80
    with open(os.path.join(folder, "b.bmp"), "wb") as f:
        f.write(header(SIDE, SIDE, 24, pixel_bytes))
        f.write(pixels.tobytes())
    del pixels, flat
    # 64 MiB of 8-bit pixels, bfSize written without the colour table.
    grey = bytes(b for v in range(256) for b in (v, v, v, 0))
    indices = rng.integers(0, 256, size=SIDE * SIDE, dtype=np.uint8)
    with open(os.path.join(folder, "big8.bmp"), "wb") as f:
        f.write(header(SIDE, SIDE, 8, SIDE * SIDE, len(grey), file_size=54 + SIDE * SIDE))
        f.write(grey)
        f.write(indices.tobytes())


def run_once(command, statuses, env=None):
    """Wall seconds, processor seconds and peak resident MiB of one process, as
    /usr/bin/time reports them for the command alone (a child of this Python
    process would inherit its peak)."""
    with tempfile.NamedTemporaryFile("r") as report:
        timed = ["/usr/bin/time", "-f", "%e %U %S %M", "-o", report.name] + command
        process = subprocess.run(timed, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 env=env)
        if process.returncode not in statuses:
            sys.exit(f"{' '.join(command)} exit {process.returncode}: "
                     f"{process.stderr.decode(errors='replace')}")
        fields = report.read().split()[-4:]
    wall, user, system, kib = (float(f) for f in fields)
    return wall, user + system, kib / 1024


def measure(command, runs, statuses=(0,), env=None):
    run_once(command, statuses, env)
    results = [run_once(command, statuses, env) for _ in range(runs)]
    return tuple(statistics.median(r[i] for r in results) for i in range(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build-bench/pelscan-cli", help="the pelscan-cli to time")
    parser.add_argument("--runs", type=int, default=5, help="runs per command")
    parser.add_argument("--magick-runs", type=int, default=3,
                        help="runs of ImageMagick compare, which takes seconds")
    parser.add_argument("--write-pictures", metavar="FOLDER", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_pictures:
        write_pictures(args.write_pictures)
        return
    if not os.path.exists(args.cli):
        sys.exit(f"{args.cli} is missing: build pelscan-cli first")
    python = "/usr/bin/python3"
    with tempfile.TemporaryDirectory(dir=os.environ.get("BENCH_DIR")) as folder:
        subprocess.run([python, __file__, "--write-pictures", folder], check=True)
        with open(os.path.join(folder, "policy.xml"), "w") as f:
            f.write(MAGICK_POLICY)
        magick_env = dict(os.environ, MAGICK_CONFIGURE_PATH=folder)
        a, b = os.path.join(folder, "a.bmp"), os.path.join(folder, "b.bmp")
        big, out = os.path.join(folder, "big8.bmp"), os.path.join(folder, "out.bmp")
        diff = measure([args.cli, "diff", a, b], args.runs, (1,))
        copy = os.path.join(folder, "copy.bmp")
        repair_new = measure(["sh", "-c", 'rm -f "$2"; exec "$0" repair "$1" "$2"', args.cli, big,
                              out], args.runs)
        repair_over = measure([args.cli, "repair", big, out], args.runs)  # OUT is there now
        rows = [
            ("diff 8192^2 24-bit, 1 %", diff, "ImageMagick compare -metric AE",
             measure(["compare", "-metric", "AE", a, b, "null:"], args.magick_runs, (0, 1),
                     magick_env)),
            ("diff 8192^2 24-bit, 1 %", diff, "numpy np.fromfile script",
             measure([python, "-c", NUMPY_DIFF, a, b], args.runs)),
            ("diff 8192^2 24-bit, 1 %", diff, "cmp -l",
             # To a file: GNU cmp stops at the first difference when it writes to /dev/null.
             measure(["sh", "-c", 'cmp -l "$0" "$1" >"$2"', a, b, os.path.join(folder, "cmp.txt")],
                     args.runs, (1,))),
            ("repair 64 MiB, new OUT", repair_new, "cp",
             measure(["sh", "-c", 'rm -f "$1"; exec cp "$0" "$1"', big, copy], args.runs)),
            ("repair 64 MiB, over OUT", repair_over, "cp + sync of the copy",
             measure(["sh", "-c", 'rm -f "$1"; cp "$0" "$1" && exec sync "$1"', big, copy],
                     args.runs)),
        ]
    print(f"CPU: {cpu_model()}, {os.cpu_count()} logical CPUs; whole processes, medians of "
          f"{args.runs} runs ({args.magick_runs} for ImageMagick)")
    print(f"{'work':26} {'anchor':32} {'anchor s':>9} {'cpu s':>6} {'MiB':>5}   "
          f"{'pelscan s':>9} {'cpu s':>6} {'MiB':>5} {'ratio':>6}")
    for work, (p_wall, p_cpu, p_mib), anchor, (a_wall, a_cpu, a_mib) in rows:
        print(f"{work:26} {anchor:32} {a_wall:9.3f} {a_cpu:6.3f} {a_mib:5.0f}   "
              f"{p_wall:9.3f} {p_cpu:6.3f} {p_mib:5.0f} {a_wall / p_wall:6.1f}")


if __name__ == "__main__":
    main()
