#!/usr/bin/python3
"""Colour spaces and ICC profiles of the public collection against Pillow.

For each file of the table: `fields --json` names the colour space; for an
embedded profile its description equals Pillow's ImageCms.getProfileDescription
of the same bytes and its tags equal the tag table read here; `profile` writes
the profile's bytes unchanged; `render --colour-managed` equals Pillow's
ImageCms.profileToProfile to sRGB with the header's rendering intent, within 1
per channel, and `render` alone stays the picture as stored.

Usage: pillow_colour_check.py PELSCAN_CLI BMPSUITE_DIR
Exits 77 (skipped) when Pillow is missing.
"""

import io
import json
import os
import struct
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageCms
except ImportError:
    print("Pillow (python3-pil) is missing")
    sys.exit(77)

# file, colour space kind, linked file name
TABLE = [
    ("q/rgb24prof.bmp", "embedded", None),
    ("q/rgb24prof2.bmp", "embedded", None),
    ("q/rgb24lprof.bmp", "linked", "C:\\temp\\test\u2022\u00eb.icc"),
    ("g/pal8v4.bmp", "calibrated", None),
    ("g/pal8v5.bmp", "sRGB", None),
    ("g/rgb24.bmp", None, None),
]

# bV5Intent to the ICC intent
INTENTS = {1: ImageCms.Intent.SATURATION, 2: ImageCms.Intent.RELATIVE_COLORIMETRIC,
           4: ImageCms.Intent.PERCEPTUAL, 8: ImageCms.Intent.ABSOLUTE_COLORIMETRIC}


def run(cli, *args):
    done = subprocess.run([cli, *args], capture_output=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{args}: {done.stderr.decode(errors='replace')}")
    return done.stdout


def embedded_profile(data):
    data_at, size = struct.unpack_from("<II", data, 14 + 112)
    return data[14 + data_at:14 + data_at + size], struct.unpack_from("<I", data, 14 + 108)[0]


def tag_signatures(profile):
    count = struct.unpack_from(">I", profile, 128)[0]
    return [profile[132 + 12 * i:136 + 12 * i].decode("latin-1") for i in range(count)]


def max_difference(a, b):
    assert a.size == b.size, (a.size, b.size)
    return max(max(abs(x - y) for x, y in zip(p, q)) for p, q in zip(a.getdata(), b.getdata()))


def check_embedded(cli, path, data, space, folder):
    profile, intent = embedded_profile(data)
    pillow = ImageCms.ImageCmsProfile(io.BytesIO(profile))
    description = ImageCms.getProfileDescription(pillow).strip()
    assert space["profile"]["description"] == description, (space, description)
    assert [t["signature"] for t in space["profile"]["tags"]] == tag_signatures(profile)
    out = os.path.join(folder, "out.icc")
    run(cli, "profile", path, out)
    with open(out, "rb") as f:
        assert f.read() == profile, "profile written changed"
    managed = os.path.join(folder, "managed.png")
    run(cli, "render", "--colour-managed", path, managed)
    with Image.open(path) as image:
        image = image.convert("RGB")
        expected = ImageCms.profileToProfile(image, pillow, ImageCms.createProfile("sRGB"),
                                             renderingIntent=INTENTS.get(intent, 0))
        plain = os.path.join(folder, "plain.png")
        run(cli, "render", path, plain)
        with Image.open(plain) as stored:
            assert max_difference(stored.convert("RGB"), image) == 0, "render changed"
    with Image.open(managed) as got:
        difference = max_difference(got.convert("RGB"), expected)
    assert difference <= 1, f"colour-managed render differs from Pillow by {difference}"
    return description


def main():
    cli, suite = sys.argv[1], sys.argv[2]
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for name, kind, linked in TABLE:
            path = os.path.join(suite, name)
            with open(path, "rb") as f:
                data = f.read()
            fields = json.loads(run(cli, "fields", "--json", path))
            space = fields.get("colour_space")
            assert (space["kind"] if space else None) == kind, (name, space)
            description = ""
            if kind == "embedded":
                description = check_embedded(cli, path, data, space, folder)
            if linked is not None:
                assert space["linked_file"] == linked, (name, space["linked_file"])
                description = linked
            rows.append((name, kind or "-", description))
    for row in rows:
        print(" | ".join(row))


if __name__ == "__main__":
    main()
