#!/usr/bin/python3
"""Palette files written by pelscan-cli, read back by other readers.

For every good image of the public collection whose colour table pelscan-cli
exports, each format is written with -o and read back:
  gpl   Pillow's PIL.GimpPaletteFile (Debian's python3-pil);
  jasc  a strict reader below (Pillow's PaletteFile reads another layout);
  riff  Python's own RIFF chunk reader (the chunk module);
  act   a reader below;
  csv   Python's csv module (RFC 4180), counts against Pillow's histogram and
        shares recomputed from exact fractions, halves rounded to even.
The entries read must be the table as Pillow finds it in the BMP file.

Usage: palette_read_back.py PELSCAN_CLI BMPSUITE_DIR
Exits 77 (skipped) when Pillow is missing.
"""

import csv
import glob
import io
import os
import subprocess
import sys
import tempfile
import warnings
from fractions import Fraction

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import chunk

try:
    from PIL import GimpPaletteFile
except ImportError:
    print("Pillow (python3-pil) is missing")
    sys.exit(77)

from pillow_faults import pillow_image  # noqa: E402


def table_of(image):
    """The colour table as Pillow reads it from the BMP file. Pillow drops the
    table of a picture whose entries are black and white ("1") or grey i ("L")."""
    if image.mode == "P":
        flat = image.getpalette()
        return [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
    if image.mode == "1":
        return [(0, 0, 0), (255, 255, 255)]
    if image.mode == "L":
        return None  # the number of entries is not kept
    raise AssertionError(f"unexpected mode {image.mode}")


def read_gpl(data):
    palette = GimpPaletteFile.GimpPaletteFile(io.BytesIO(data)).getpalette()[0]
    return [tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)]


def gpl_entries_match(data, table):
    """Pillow 9 stores entry k at slot k + 3, having counted the Name, Columns
    and comment lines as slots, and so reads at most 253 entries; a reader that
    does not count them stores entry k at slot k."""
    slots = read_gpl(data)
    return any(slots[skip:skip + len(table)] == table[:256 - skip] for skip in (0, 3))


def read_jasc(data):
    lines = data.split(b"\r\n")
    if lines[:2] != [b"JASC-PAL", b"0100"] or lines[-1] != b"":
        raise AssertionError("JASC-PAL header or line ends")
    count = int(lines[2])
    if len(lines) != 3 + count + 1:
        raise AssertionError("JASC-PAL entry count")
    entries = [tuple(int(v) for v in line.split(b" ")) for line in lines[3:3 + count]]
    if any(len(e) != 3 or not all(0 <= v <= 255 for v in e) for e in entries):
        raise AssertionError("JASC-PAL entry")
    return entries


def read_riff(data):
    stream = io.BytesIO(data)
    form = chunk.Chunk(stream, bigendian=False)
    if form.getname() != b"RIFF" or form.getsize() != len(data) - 8:
        raise AssertionError("RIFF header")
    if form.read(4) != b"PAL ":
        raise AssertionError("RIFF form type")
    inner = chunk.Chunk(form, bigendian=False)
    if inner.getname() != b"data":
        raise AssertionError("RIFF data chunk")
    body = inner.read()
    if len(body) != inner.getsize() or form.read() != b"":
        raise AssertionError("RIFF sizes")
    version = int.from_bytes(body[0:2], "little")
    count = int.from_bytes(body[2:4], "little")
    if version != 0x300 or len(body) != 4 + 4 * count:
        raise AssertionError("RIFF version or count")
    entries = [tuple(body[4 + 4 * i:7 + 4 * i]) for i in range(count)]
    if any(body[7 + 4 * i] != 0 for i in range(count)):
        raise AssertionError("RIFF flags")
    return entries


def read_act(data):
    if len(data) == 768:
        count = 256
    elif len(data) == 772 and data[770:772] == b"\xff\xff":
        count = int.from_bytes(data[768:770], "big")
    else:
        raise AssertionError("ACT size or transparent index")
    if any(data[3 * count:768]):
        raise AssertionError("ACT entries past the count are not zero")
    return [tuple(data[3 * i:3 * i + 3]) for i in range(count)]


def share(count, pixels):
    hundredths = round(Fraction(count * 10000, pixels)) if pixels else 0  # halves to even
    return f"{hundredths // 100}.{hundredths % 100:02d}"


def check_csv(data, table, histogram, pixels):
    if not data.endswith(b"\r\n") or b"\n" in data.replace(b"\r\n", b""):
        raise AssertionError("CSV record ends")
    rows = list(csv.reader(io.StringIO(data.decode("ascii"), newline="")))
    if rows[0] != ["index", "red", "green", "blue", "hex", "count", "share"]:
        raise AssertionError("CSV header")
    entries = []
    for i, row in enumerate(rows[1:]):
        index, red, green, blue, hex_text, count, share_text = row
        rgb = (int(red), int(green), int(blue))
        if int(index) != i or hex_text != "#%02X%02X%02X" % rgb:
            raise AssertionError(f"CSV row {i}")
        if int(count) != histogram[i] or share_text != share(histogram[i], pixels):
            raise AssertionError(f"CSV row {i}: {count} {share_text}, Pillow counts {histogram[i]}")
        entries.append(rgb)
    return entries


def histogram_of(image):
    """Pixels per index as Pillow decodes them ("1" shows index 1 as 255)."""
    histogram = image.histogram()
    if image.mode == "1":
        return [histogram[0], histogram[255]]
    return histogram


def export(cli, path, fmt, out):
    run = subprocess.run([cli, "palette", path, "--format", fmt, "-o", out],
                         capture_output=True, check=False)
    if run.returncode != 0:
        raise AssertionError(f"{fmt} refused: {run.stderr.decode(errors='replace')}")
    with open(out, "rb") as f:
        return f.read()


def check(cli, path, folder):
    image = pillow_image(path)
    if image.mode not in ("P", "L", "1"):
        return False
    table = table_of(image)
    written = {fmt: export(cli, path, fmt, os.path.join(folder, "out." + fmt))
               for fmt in ("gpl", "jasc", "riff", "act", "csv")}
    if table is None:  # "L": entry i is grey i
        table = [(i, i, i) for i in range(len(read_jasc(written["jasc"])))]
    if not gpl_entries_match(written["gpl"], table):
        raise AssertionError("gpl entries")
    name = os.path.basename(path).encode()
    if not written["gpl"].startswith(b"GIMP Palette\nName: " + name + b"\nColumns: 16\n#\n"):
        raise AssertionError("gpl header")
    for fmt, reader in (("jasc", read_jasc), ("riff", read_riff), ("act", read_act)):
        if reader(written[fmt]) != table:
            raise AssertionError(f"{fmt} entries")
    pixels = image.width * image.height
    if check_csv(written["csv"], table, histogram_of(image), pixels) != table:
        raise AssertionError("csv entries")
    return True


def main():
    cli, suite = sys.argv[1], sys.argv[2]
    paths = sorted(glob.glob(os.path.join(suite, "g", "*.bmp")))
    if not paths:
        print(f"no images in {suite}/g")
        return 1
    failures = 0
    checked = 0
    with tempfile.TemporaryDirectory() as folder:
        for path in paths:
            try:
                checked += check(cli, path, folder)
            except OSError:
                continue  # a picture Pillow does not decode has no table to compare
            except AssertionError as error:
                failures += 1
                print(f"{os.path.basename(path)}: {error}")
    print(f"{checked} pictures checked, {failures} differ")
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
