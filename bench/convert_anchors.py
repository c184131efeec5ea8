#!/usr/bin/python3
"""pelscan-cli convert beside ImageMagick and Pillow: speed, peak memory, and
the size of the RLE8 files each writes.

Rows for the anchors runner (convert_rows), and on its own:

    /usr/bin/python3 bench/convert_anchors.py --build build-bench --runs 5

prints those rows with each side's peak memory, then the pixel data of the
suite's 8-bit pictures and of a photo-like picture as RLE8 from pelscan and
from ImageMagick (`convert IN -compress RLE BMP3:OUT`).
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

from bench_common import COLOUR_PALETTE, MAGICK_POLICY, photo_like_8, write_8bit_bmp

PILLOW_TO_24 = ("from PIL import Image; import sys; "
                "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2], 'BMP')")
PILLOW_PNG_TO_BMP = ("from PIL import Image; import sys; "
                     "Image.open(sys.argv[1]).save(sys.argv[2], 'BMP')")


def magick_env(folder):
    policy = os.path.join(folder, "policy")
    os.makedirs(policy, exist_ok=True)
    with open(os.path.join(policy, "policy.xml"), "w") as f:
        f.write(MAGICK_POLICY)
    return dict(os.environ, MAGICK_CONFIGURE_PATH=policy)


def peak_mib(command, env=None):
    """Peak resident memory of one run, in MiB, as GNU time measures it (a
    child forked from this process would start with this process's pages)."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M", *command], env=env, capture_output=True,
                          text=True)
    return int(done.stderr.strip().splitlines()[-1]) / 1024


def photo_png(folder, side):
    from stats_anchors import photo_like_24
    from PIL import Image
    path = os.path.join(folder, "photo.png")
    Image.fromarray(photo_like_24(side)).save(path)
    return path


def convert_rows(cli, folder, picture, runs):
    """The issue's rows: (work, anchor, (ours, theirs), target)."""
    from anchors import interleaved, process
    env = magick_env(folder)
    out = os.path.join(folder, "convert-out.bmp")
    theirs = os.path.join(folder, "convert-theirs.bmp")

    def magick(*args):
        def run():
            import time
            start = time.perf_counter()
            subprocess.run(["convert", *args], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            return (time.perf_counter() - start) * 1e3
        return run

    png = photo_png(folder, 4096)
    return [
        ("convert 8192^2 8-bit to RLE8", "ImageMagick -compress RLE BMP3:",
         interleaved(runs, process([cli, "convert", picture, out, "--compression", "rle",
                                    "--bits", "8"]),
                     magick(picture, "-compress", "RLE", "BMP3:" + theirs)), 10.0),
        ("convert 8192^2 8-bit to 24-bit", "Pillow open, convert RGB, save",
         interleaved(runs, process([cli, "convert", picture, out, "--bits", "24"]),
                     process(["/usr/bin/python3", "-c", PILLOW_TO_24, picture, theirs])), 2.0),
        ("convert 4096^2 PNG --for compatible", "Pillow open, save BMP",
         interleaved(runs, process([cli, "convert", png, out, "--for", "compatible"]),
                     process(["/usr/bin/python3", "-c", PILLOW_PNG_TO_BMP, png, theirs])), 2.0),
        ("convert 4096^2 PNG --for compatible", "ImageMagick BMP3:",
         interleaved(runs, process([cli, "convert", png, out, "--for", "compatible"]),
                     magick(png, "BMP3:" + theirs)), 5.0),
    ]


def pixel_bytes(path):
    with open(path, "rb") as f:
        head = f.read(14)
    size, off_bits = struct.unpack_from("<I", head, 2)[0], struct.unpack_from("<I", head, 10)[0]
    return size - off_bits


def rle_sizes(cli, folder, suite, picture):
    env = magick_env(folder)
    names = sorted(os.path.join(d, f) for d in ("g", "q") for f in os.listdir(os.path.join(suite, d))
                   if f.startswith("pal8") and f.endswith(".bmp"))
    sources = [(n, os.path.join(suite, n)) for n in names] + [("photo-like 8192^2", picture)]
    print("| picture | pelscan RLE8 pixel bytes | ImageMagick RLE8 pixel bytes | pelscan / ImageMagick |")
    print("|---|---:|---:|---:|")
    ours_total = theirs_total = 0
    for name, path in sources:
        ours, theirs = os.path.join(folder, "o.bmp"), os.path.join(folder, "t.bmp")
        done = subprocess.run([cli, "convert", path, ours, "--compression", "rle", "--bits", "8"],
                              capture_output=True)
        made = subprocess.run(["convert", path, "-compress", "RLE", "BMP3:" + theirs], env=env,
                              capture_output=True)
        if done.returncode != 0 or made.returncode != 0 or not os.path.exists(theirs):
            continue
        a, b = pixel_bytes(ours), pixel_bytes(theirs)
        os.remove(theirs)
        ours_total, theirs_total = ours_total + a, theirs_total + b
        print("| %s | %d | %d | %.3f |" % (name, a, b, a / b))
    print("| all | %d | %d | %.3f |" % (ours_total, theirs_total, ours_total / theirs_total))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--suite", default=os.path.join(os.path.dirname(__file__), "..", "tests",
                                                        "data", "bmpsuite"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "pelscan-cli"))
    with tempfile.TemporaryDirectory(prefix="pelscan-convert-") as folder:
        picture = os.path.join(folder, "pal8.bmp")
        write_8bit_bmp(picture, photo_like_8(8192), COLOUR_PALETTE)
        rows = convert_rows(cli, folder, picture, args.runs)
        print("| work | anchor | pelscan (ms) | anchor (ms) | ratio | target | met |")
        print("|---|---|---:|---:|---:|---:|---|")
        for work, anchor, (ours, theirs), target in rows:
            print("| %s | %s | %.1f | %.1f | %.2f | %.1f | %s |" % (
                work, anchor, ours, theirs, theirs / ours, target,
                "yes" if theirs / ours >= target else "no"))
        out = os.path.join(folder, "m.bmp")
        png = os.path.join(folder, "photo.png")
        for what, command in (
                ("8192^2 8-bit to RLE8", [cli, "convert", picture, out, "--compression", "rle", "--bits", "8"]),
                ("8192^2 8-bit to 24-bit", [cli, "convert", picture, out, "--bits", "24"]),
                ("4096^2 PNG --for compatible", [cli, "convert", png, out, "--for", "compatible"])):
            source = os.path.getsize(command[2])
            peak = peak_mib(command)
            print("peak memory, %s: %.0f MiB (IN %.0f MiB, OUT %.0f MiB; bound 2 x (IN + OUT) + 32 = %.0f MiB)"
                  % (what, peak, source / 2**20, os.path.getsize(out) / 2**20,
                     2 * (source + os.path.getsize(out)) / 2**20 + 32))
        rle_sizes(cli, folder, args.suite, picture)


if __name__ == "__main__":
    sys.exit(main())
