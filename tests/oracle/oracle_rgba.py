#!/usr/bin/env python3
"""Prints the pixels of a BMP file as an independent decoder sees them.

Usage: oracle_rgba.py pillow|magick|pillow-embedded|magick-array-element FILE

pillow-embedded decodes, with Pillow, the JPEG or PNG stream a BMP file
carries as its pixels (from bfOffBits, biSizeImage bytes when they fit).

magick-array-element decodes, with ImageMagick, the first element of an OS/2
bitmap array ("BA") cut out as a BMP file of its own: the bytes after the
first array header, bfOffBits moved to count from there.

Output on standard output: one line "WIDTH HEIGHT ALPHA" (ALPHA is 1 when the
decoder gives the picture an alpha channel, else 0), then WIDTH x HEIGHT x 4
bytes of RGBA, top row first. Exit status 3 when the decoder refuses the file,
4 when the decoder is not installed.
"""
import io
import os
import struct
import subprocess
import sys
import tempfile

REFUSED = 3
MISSING = 4


def pillow(path):
    try:
        from PIL import Image
    except ImportError:
        sys.exit(MISSING)
    try:
        with Image.open(path) as im:
            im.load()
            alpha = im.mode in ('RGBA', 'LA', 'PA') or 'transparency' in im.info
            rgba = im.convert('RGBA')
    except Exception:  # Pillow refuses with many kinds of error
        sys.exit(REFUSED)
    return rgba.width, rgba.height, alpha, rgba.tobytes()


def pillow_embedded(path):
    import struct
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) < 14 + 24 or data[:2] != b'BM':
        sys.exit(REFUSED)
    offset = struct.unpack_from('<I', data, 10)[0]
    size_image = struct.unpack_from('<I', data, 14 + 20)[0]
    stream = data[offset:]
    if 0 < size_image <= len(stream):
        stream = stream[:size_image]
    try:
        from PIL import Image
    except ImportError:
        sys.exit(MISSING)
    try:
        with Image.open(io.BytesIO(stream)) as im:
            im.load()
            alpha = im.mode in ('RGBA', 'LA', 'PA') or 'transparency' in im.info
            rgba = im.convert('RGBA')
    except Exception:
        sys.exit(REFUSED)
    return rgba.width, rgba.height, alpha, rgba.tobytes()


# One thread for ImageMagick: its OpenMP threads wait by spinning, which on a
# machine busy with other tests makes every call take many times as long.
MAGICK_ENV = dict(os.environ, MAGICK_THREAD_LIMIT='1', OMP_NUM_THREADS='1')


def magick(path):
    try:
        info = subprocess.run(['convert', path, '-format', '%w %h %A\n', 'info:'],
                              capture_output=True, check=False, env=MAGICK_ENV)
        # -depth 8 rounds ImageMagick's 16-bit samples to 8 bits.
        raw = subprocess.run(['convert', path, '-depth', '8', 'rgba:-'],
                             capture_output=True, check=False, env=MAGICK_ENV)
    except FileNotFoundError:
        sys.exit(MISSING)
    # ImageMagick complains about a run-length stream cut short but still
    # gives the whole picture: a complete picture counts, whatever the status.
    fields = info.stdout.decode().split()
    if len(fields) < 3:
        sys.exit(REFUSED)
    width, height = int(fields[0]), int(fields[1])
    if len(raw.stdout) != width * height * 4 or width * height == 0:
        sys.exit(REFUSED)
    return width, height, fields[2] == 'True', raw.stdout


def magick_array_element(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:2] != b'BA' or len(data) < 28:
        sys.exit(REFUSED)
    element = bytearray(data[14:])
    off_bits = struct.unpack_from('<I', element, 10)[0]
    if off_bits < 14:
        sys.exit(REFUSED)
    struct.pack_into('<I', element, 10, off_bits - 14)
    struct.pack_into('<I', element, 2, len(element))
    with tempfile.NamedTemporaryFile(suffix='.bmp') as cut:
        cut.write(element)
        cut.flush()
        return magick(cut.name)


def main():
    decoders = {'pillow': pillow, 'magick': magick, 'pillow-embedded': pillow_embedded,
                'magick-array-element': magick_array_element}
    if len(sys.argv) != 3 or sys.argv[1] not in decoders:
        sys.stderr.write(__doc__)
        sys.exit(2)
    decode = decoders[sys.argv[1]]
    width, height, alpha, data = decode(sys.argv[2])
    out = sys.stdout.buffer
    out.write(b'%d %d %d\n' % (width, height, 1 if alpha else 0))
    out.write(data)
    out.flush()


if __name__ == '__main__':
    main()
