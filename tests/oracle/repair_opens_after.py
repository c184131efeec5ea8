#!/usr/bin/env python3
"""The bmpsuite's b/ and q/ files that Pillow or ImageMagick refuse and whose
faults repair mends in full (written, nothing left unrepaired): after the
repair the reader that refused them opens them.

Usage: repair_opens_after.py PELSCAN_CLI ORACLE_SCRIPT BMPSUITE_DIR

Prints one line per repaired file: its changed fields and, for each reader,
whether it opened the file before and after. Exit status 77 (skipped) when
neither reader is installed, 1 when a reader still refuses a mended file.
"""
import json
import os
import subprocess
import sys
import tempfile

# Files the readers refuse for their pixel format, not for a fault of the file.
NOT_DECODED = {
    'q/pal1huff.bmp': 'OS/2 Huffman 1D, which neither reader decodes',
    'q/pal1huffmsb.bmp': 'OS/2 Huffman 1D, which neither reader decodes',
    'q/rgb24rle24.bmp': 'OS/2 RLE24, which neither reader decodes',
}
REFUSED = 3
MISSING = 4
READERS = ('pillow', 'magick')


def opens(oracle, reader, path):
    """True or False, or None when the reader is not installed."""
    done = subprocess.run([sys.executable, oracle, reader, path], capture_output=True,
                          timeout=120)
    if done.returncode == MISSING:
        return None
    return done.returncode == 0


def word(opened):
    return {True: 'opens', False: 'refuses', None: '-'}[opened]


def main():
    cli, oracle, suite = sys.argv[1:4]
    available = [r for r in READERS
                 if opens(oracle, r, os.path.join(suite, 'g', 'pal8.bmp')) is not None]
    if not available:
        print('neither Pillow nor ImageMagick is installed')
        return 77
    faults, lines = [], []
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, 'out.bmp')
        for folder in ('b', 'q'):
            for name in sorted(os.listdir(os.path.join(suite, folder))):
                path = os.path.join(suite, folder, name)
                done = subprocess.run([cli, 'repair', '--json', path, out], capture_output=True,
                                      timeout=120)
                if done.returncode != 0:
                    continue
                report = json.loads(done.stdout)
                fields = ', '.join(c['field'] for c in report['changes'])
                cells = []
                for reader in available:
                    before, after = opens(oracle, reader, path), opens(oracle, reader, out)
                    cells.append(f'{reader} {word(before)} -> {word(after)}')
                    mended = not report['not_repaired'] and f'{folder}/{name}' not in NOT_DECODED
                    if mended and before is False and after is False:
                        faults.append(f'{folder}/{name}: {reader} still refuses it after the repair')
                lines.append(f'{folder}/{name}: {fields}; ' + '; '.join(cells) +
                             ('' if not report['not_repaired'] else
                              '; not repaired: ' + ', '.join(n['code'] for n in
                                                             report['not_repaired'])))
                os.remove(out)
    print('\n'.join(lines))
    for fault in faults:
        print('FAIL', fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
