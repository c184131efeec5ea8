#!/usr/bin/env python3
"""Every good and questionable bmpsuite picture converted into each form that
Pillow or ImageMagick reads: the readers see the same pixels as pelscan.

Usage: convert_readers_agree.py PELSCAN_CLI BMPSUITE_DIR [SHARD/SHARDS]

With SHARD/SHARDS (say 2/10), only every SHARDS-th form from the SHARD-th
on (counted from 0) is tried, so that ctest can run the forms side by side.

Prints a table: for each form, the files written and, for each reader, how
many of them it decodes to pelscan's picture. Exit status 1 when a reader
disagrees on a file (beyond the known faults of the reader below), 77
(skipped) when neither reader is installed.
"""
import os
import struct
import subprocess
import sys
import tempfile

REFUSED = 3
MISSING = 4
READERS = ('pillow', 'magick')

FORMS = [
    ('core 1', ['--header', 'core', '--bits', '1']),
    ('core 4', ['--header', 'core', '--bits', '4']),
    ('core 8', ['--header', 'core', '--bits', '8']),
    ('core 24', ['--header', 'core', '--bits', '24']),
    ('os2 8', ['--header', 'os2', '--bits', '8']),
    ('os2 24', ['--header', 'os2', '--bits', '24']),
    ('info 1', ['--bits', '1']),
    ('info 4', ['--bits', '4']),
    ('info 8', ['--bits', '8']),
    ('info 8 top-down', ['--bits', '8', '--top-down']),
    ('info 24', ['--bits', '24']),
    ('info 24 top-down', ['--bits', '24', '--top-down']),
    ('rle4', ['--compression', 'rle', '--bits', '4']),
    ('rle8', ['--compression', 'rle', '--bits', '8']),
    ('16 5.5.5', ['--bits', '16', '--compression', 'none']),
    ('16 5.6.5', ['--masks', '565']),
    ('32 8.8.8', ['--bits', '32', '--compression', 'none']),
    ('v4 32 8.8.8.8', ['--header', 'v4', '--masks', '8888']),
    ('v5 24', ['--header', 'v5', '--bits', '24']),
    ('compatible', ['--for', 'compatible']),
]

# Faults of a reader, not of the files: where a reader is not compared.
KNOWN = {
    ('pillow', 'rle4'): 'Pillow 9.4 puts index 0 in every second pixel of RLE4 literal runs',
    ('magick', 'os2 8'): 'ImageMagick 6.9 misreads 8-bit pixels under the 64-byte OS/2 2.x '
                         'header, as it does bmpsuite\'s q/pal8os2v2.bmp (the very bytes '
                         'this form makes of g/pal8.bmp)',
}


def black_and_white_table(path):
    """A table of exactly black and white for pixels of more than 1 bit: Pillow
    9.4 takes such a picture for a 1-bit one and misreads (or refuses) it."""
    with open(path, 'rb') as f:
        data = f.read(14 + 124 + 8)
    size = struct.unpack_from('<I', data, 14)[0]
    if size < 40:
        return False
    bits = struct.unpack_from('<H', data, 28)[0]
    used = struct.unpack_from('<I', data, 46)[0]
    table = data[14 + size:14 + size + 8]
    return bits > 1 and used == 2 and table == bytes([0, 0, 0, 0, 255, 255, 255, 0])


def skipped(reader, form, source_skips, source_cut, path):
    """Why `reader` is not compared on this file, or None."""
    if (reader, form) in KNOWN:
        return KNOWN[(reader, form)]
    if reader == 'magick' and source_cut and form.startswith('rle'):
        return ('ImageMagick 6.9.11 (Debian 12\'s later security updates) refuses a run-length '
                'picture whose end-of-bitmap code comes before its last row, as it refuses '
                'bmpsuite\'s q/pal4rlecut.bmp itself')
    if reader == 'pillow' and black_and_white_table(path):
        return 'Pillow 9.4 reads a black-and-white table of more than 1 bit as 1-bit pixels'
    if reader == 'pillow' and source_skips and form.startswith('rle'):
        return 'Pillow 9.4 misplaces the pixels after a delta code'
    return None


def decode(reader, path, size):
    """The reader's picture as (width, height, RGBA bytes), REFUSED or MISSING.
    Pillow runs in this process; ImageMagick is told the size pelscan found."""
    if reader == 'pillow':
        try:
            from PIL import Image
        except ImportError:
            return MISSING
        try:
            with Image.open(path) as im:
                rgba = im.convert('RGBA')
                return rgba.width, rgba.height, rgba.tobytes()
        except Exception:  # Pillow refuses with many kinds of error
            return REFUSED
    try:
        raw = run(['convert', path, '-depth', '8', 'rgba:-'])
    except FileNotFoundError:
        return MISSING
    if len(raw.stdout) != size[0] * size[1] * 4:
        return REFUSED
    return size[0], size[1], raw.stdout


# One thread for ImageMagick: its OpenMP threads wait by spinning, which on a
# machine busy with other tests makes every call take many times as long.
MAGICK_ENV = dict(os.environ, MAGICK_THREAD_LIMIT='1', OMP_NUM_THREADS='1')
STEP_SECONDS = 120


class Hung(Exception):
    pass


def run(command, check=False):
    """Runs one step; a step that does not end in STEP_SECONDS is a failure
    that names itself, not a silent wait until ctest gives up."""
    try:
        return subprocess.run(command, capture_output=True, check=check, env=MAGICK_ENV,
                              timeout=STEP_SECONDS)
    except subprocess.TimeoutExpired:
        raise Hung('%s did not end in %d s' % (' '.join(command), STEP_SECONDS)) from None


def ours(cli, path, folder):
    png = os.path.join(folder, 'ours.png')
    run([cli, 'render', path, png], check=True)
    from PIL import Image
    with Image.open(png) as im:
        return im.width, im.height, im.convert('RGBA').tobytes()


def scaled_top_bits(value, bits):
    top = value >> (8 - bits)
    top_max = (1 << bits) - 1
    return (top * 255 + top_max // 2) // top_max


def agrees(mine, theirs, form):
    """Pixels pelscan leaves undefined (skipped by RLE deltas) are not compared.
    16-bit pictures may be read by shifting the channels left instead of
    scaling them: such a reader's top bits must be pelscan's value."""
    if mine[:2] != theirs[:2]:
        return False
    a, b = mine[2], theirs[2]
    if len(a) != len(b):
        return False
    masks = {'16 5.5.5': (5, 5, 5), '16 5.6.5': (5, 6, 5)}.get(form)
    for i in range(0, len(a), 4):
        if form.startswith('rle') and a[i + 3] == 0:
            continue
        if a[i:i + 4] == b[i:i + 4]:
            continue
        if masks and a[i + 3] == b[i + 3] and all(
                a[i + c] == scaled_top_bits(b[i + c], masks[c]) for c in range(3)):
            continue
        return False
    return True


def main():
    cli, suite = sys.argv[1:3]
    shard, shards = (int(n) for n in sys.argv[3].split('/')) if len(sys.argv) > 3 else (0, 1)
    files = sorted(os.path.join(d, f) for d in ('g', 'q')
                   for f in os.listdir(os.path.join(suite, d)) if f.endswith('.bmp'))
    installed = {r: True for r in READERS}
    failures = []
    print('%-16s %7s %12s %12s' % ('form', 'written', 'pillow', 'magick'))
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, 'out.bmp')
        for form, options in FORMS[shard::shards]:
            written = 0
            tally = {r: [0, 0] for r in READERS}
            for name in files:
                source = os.path.join(suite, name)
                done = run([cli, 'convert', source, out] + options)
                if done.returncode != 0:
                    continue
                written += 1
                mine = ours(cli, out, folder)
                source_cut = name.endswith('rlecut.bmp')
                source_skips = source_cut or name.endswith('rletrns.bmp')
                for reader in READERS:
                    if not installed[reader] or skipped(reader, form, source_skips, source_cut,
                                                        out):
                        continue
                    theirs = decode(reader, out, mine[:2])
                    if theirs == MISSING:
                        installed[reader] = False
                        continue
                    tally[reader][1] += 1
                    if theirs != REFUSED and agrees(mine, theirs, form):
                        tally[reader][0] += 1
                    else:
                        failures.append('%s as %s: %s %s' % (
                            name, form, reader, 'refuses it' if theirs == REFUSED else 'differs'))
            print('%-16s %7d %12s %12s' % (form, written, *('%d/%d' % tuple(tally[r]) for r in READERS)),
                  flush=True)
    if not any(installed.values()):
        return 77
    for failure in failures:
        print('disagrees: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    try:
        sys.exit(main())
    except Hung as hung:
        print('hangs: %s' % hung)
        sys.exit(1)
