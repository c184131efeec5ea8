#!/usr/bin/python3
"""pelscan-cli stats against Pillow on the good images of the public collection.

For every palette picture: the count of each index equals Pillow's histogram
of the decoded indices (Pillow fills pixels a run-length picture skips with
index 0, so those count as index 0 here). For every uncompressed 24- and
32-bit picture: the number of colours and the 16 most used equal what
getcolors() gives.

Usage: pillow_stats_check.py PELSCAN_CLI BMPSUITE_DIR
Exits 77 (skipped) when Pillow is missing.
"""

import glob
import json
import os
import subprocess
import sys

try:
    import PIL  # noqa: F401  (only to find out whether Pillow is here)
except ImportError:
    print("Pillow (python3-pil) is missing")
    sys.exit(77)

from pillow_faults import pillow_image  # noqa: E402


def stats_of(cli, path):
    run = subprocess.run([cli, "stats", "--json", path], capture_output=True, check=False)
    if run.returncode != 0:
        raise AssertionError(f"stats refused: {run.stderr.decode(errors='replace')}")
    return json.loads(run.stdout)


def index_histogram(image, indices):
    """Pixels per index as Pillow decodes them. Pillow drops the palette of a
    picture whose entry i is grey i ("L"), or black and white ("1", shown as 0
    and 255); the index is then found from the grey."""
    histogram = image.histogram()
    if image.mode == "P":
        return histogram[:indices], sum(histogram[indices:])
    if image.mode == "1":
        return [histogram[0], histogram[255]], sum(histogram[1:255])
    if image.mode == "L":
        return histogram[:indices], sum(histogram[indices:])
    raise AssertionError(f"unexpected mode {image.mode}")


def check_indexed(cli, path, image):
    stats = stats_of(cli, path)
    if stats["kind"] != "indexed":
        raise AssertionError(f"kind {stats['kind']}")
    counts = list(stats["counts"])
    expected, beyond = index_histogram(image, len(counts))
    if beyond:
        raise AssertionError(f"Pillow found {beyond} pixels past index {len(counts) - 1}")
    counts[0] += stats["undefined"]
    if counts != expected:
        raise AssertionError(f"counts {counts} != Pillow {expected}")


def check_direct(cli, path, image):
    stats = stats_of(cli, path)
    colours = image.convert("RGB").getcolors(image.width * image.height)
    if stats["distinct"] != len(colours):
        raise AssertionError(f"distinct {stats['distinct']} != Pillow {len(colours)}")
    colours.sort(key=lambda c: (-c[0], c[1]))
    expected = [{"colour": "#%02X%02X%02X" % rgb, "count": n} for n, rgb in colours[:16]]
    if stats["top"] != expected:
        raise AssertionError(f"top {stats['top']} != Pillow {expected}")


def bit_count(path):
    """biBitCount of a file with an information header of 40 bytes or more, else 0."""
    with open(path, "rb") as f:
        head = f.read(30)
    if len(head) < 30 or int.from_bytes(head[14:18], "little") < 40:
        return 0
    return int.from_bytes(head[28:30], "little")


def main():
    cli, suite = sys.argv[1], sys.argv[2]
    paths = sorted(glob.glob(os.path.join(suite, "g", "*.bmp")))
    if not paths:
        print(f"no images in {suite}/g")
        return 1
    failures = 0
    checked = 0
    for path in paths:
        try:
            image = pillow_image(path)
        except OSError:
            continue  # a picture Pillow does not decode has nothing to compare
        try:
            if image.mode in ("P", "L", "1"):
                check_indexed(cli, path, image)
            # 16-bit colours are widened to 8 bits in more than one way: only
            # 24- and 32-bit colours are compared.
            elif image.info.get("compression") == 0 and bit_count(path) in (24, 32):
                check_direct(cli, path, image)
            else:
                continue
            checked += 1
        except AssertionError as error:
            failures += 1
            print(f"{os.path.basename(path)}: {error}")
    print(f"{checked} pictures checked, {failures} differ")
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
