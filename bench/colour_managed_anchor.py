#!/usr/bin/python3
"""Times `pelscan-cli render --colour-managed` beside Pillow doing the same.

Writes a 4096 x 4096 24-bit photo-like picture with a V5 header that embeds
the ICC profile of the suite's q/rgb24prof.bmp (sRGB, black scaled; header
intent LCS_GM_IMAGES, perceptual), then runs, each as a whole process,
alternately, the median of RUNS:
  - pelscan-cli render --colour-managed PICTURE OUT.png
  - python3: Image.open, ImageCms.profileToProfile to sRGB, save as PNG
Needs Debian's python3-numpy and python3-pil; run it with /usr/bin/python3.

    /usr/bin/python3 bench/colour_managed_anchor.py build-bench/pelscan-cli [--runs 5]
"""

import argparse
import os
import struct
import tempfile

from stats_anchors import photo_like_24

SIDE = 4096
PERCEPTUAL = 4  # LCS_GM_IMAGES

PILLOW = ("import io, struct, sys\n"
          "from PIL import Image, ImageCms\n"
          "data = open(sys.argv[1], 'rb').read()\n"
          "at, size = struct.unpack_from('<II', data, 14 + 112)\n"
          "profile = ImageCms.ImageCmsProfile(io.BytesIO(data[14 + at:14 + at + size]))\n"
          "im = Image.open(sys.argv[1])\n"
          "out = ImageCms.profileToProfile(im, profile, ImageCms.createProfile('sRGB'),\n"
          "                                renderingIntent=ImageCms.Intent.PERCEPTUAL)\n"
          "out.save(sys.argv[2])\n")


def suite_profile(suite):
    with open(os.path.join(suite, "q", "rgb24prof.bmp"), "rb") as f:
        data = f.read()
    at, size = struct.unpack_from("<II", data, 14 + 112)
    return data[14 + at:14 + at + size]


def write_profiled_bmp(path, pixels, profile):
    """A bottom-up 24-bit BMP with a V5 header and `profile` after the pixels."""
    height, width = pixels.shape[:2]
    stride = (width * 3 + 3) // 4 * 4
    offset = 14 + 124
    rows_size = stride * height
    size = offset + rows_size + len(profile)
    info = struct.pack("<IiiHHIIiiII", 124, width, height, 1, 24, 0, rows_size, 2835, 2835, 0, 0)
    info += bytes(16) + b"DEBM" + bytes(48)  # masks, PROFILE_EMBEDDED, endpoints and gammas
    info += struct.pack("<IIII", PERCEPTUAL, 124 + rows_size, len(profile), 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + info)
        rows = bytearray(rows_size)
        flat = pixels.tobytes()
        for y in range(height):
            rows[y * stride:y * stride + width * 3] = flat[y * width * 3:(y + 1) * width * 3]
        f.write(rows)
        f.write(profile)


def colour_managed_rows(cli, folder, suite, runs, interleaved, process):
    """The row of bench/anchors.py: pelscan-cli against the Pillow script."""
    picture = os.path.join(folder, "profiled24.bmp")
    write_profiled_bmp(picture, photo_like_24(SIDE), suite_profile(suite))
    ours = process([cli, "render", "--colour-managed", picture, os.path.join(folder, "cm.png")])
    pillow = process(["/usr/bin/python3", "-c", PILLOW, picture, os.path.join(folder, "cm2.png")])
    return [("render --colour-managed, 4096^2 24-bit, embedded profile",
             "Pillow open, profileToProfile, save", interleaved(runs, ours, pillow), 2.0)]


def main():
    from anchors import interleaved, process
    parser = argparse.ArgumentParser()
    parser.add_argument("cli", help="the pelscan-cli program")
    parser.add_argument("--suite", default=os.path.join(os.path.dirname(__file__), "..", "tests",
                                                        "data", "bmpsuite"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for work, anchor, (ours, theirs), target in colour_managed_rows(
                os.path.abspath(args.cli), folder, args.suite, args.runs, interleaved, process):
            print("| %s | %s | %.1f | %.1f | %.2f | %.1f | %s |" % (
                work, anchor, ours, theirs, theirs / ours, target,
                "yes" if theirs / ours >= target else "no"))


if __name__ == "__main__":
    main()
