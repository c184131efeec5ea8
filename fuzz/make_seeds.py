#!/usr/bin/env python3
"""Writes a seed corpus of small BMP files, sound and broken, for the fuzz targets.

Usage: python3 fuzz/make_seeds.py [FOLDER]   (default: fuzz/corpus-generated)
The bmpsuite images in ../shared/bmpsuite are the other half of the corpus;
they are read from there, never copied here.
"""
import os
import struct
import sys


def bmp(width=4, height=2, bits=8, compression=0, header_size=40, clr_used=0,
        table=None, pixels=None, gap=0, off_bits=None, planes=1, file_size=None):
    """A BMP file put together field by field; any field may be nonsense."""
    if table is None:
        table = [(i, 255 - i, i // 2, 0) for i in range(1 << bits)] if 1 <= bits <= 8 else []
    if pixels is None:
        rows = abs(height)
        stride = (width * bits + 31) // 32 * 4 if width > 0 and bits > 0 else 0
        pixels = bytes((x * 7 + y * 3) & 0xFF for y in range(rows) for x in range(stride))
    info = struct.pack('<iiihhiiiiii', header_size, width, height, planes, bits, compression,
                       len(pixels), 2835, 2835, clr_used, 0)
    info += bytes(max(0, header_size - 40))
    palette = b''.join(struct.pack('<BBBB', *entry) for entry in table)
    start = 14 + len(info) + len(palette) + gap
    body = info + palette + b'\xee' * gap + pixels
    size = 14 + len(body)
    head = b'BM' + struct.pack('<ihhi', size if file_size is None else file_size, 0, 0,
                               start if off_bits is None else off_bits)
    return head + body


def patch(data, offset, fmt, value):
    data = bytearray(data)
    struct.pack_into(fmt, data, offset, value)
    return bytes(data)


def seeds():
    sound = {
        '1bit_8x2': bmp(8, 2, 1, table=[(0, 0, 0, 0), (255, 255, 255, 0)]),
        '4bit_5x3': bmp(5, 3, 4),
        '8bit_4x2': bmp(4, 2, 8),
        '8bit_3x2_padded': bmp(3, 2, 8),
        '8bit_8x8': bmp(8, 8, 8),
        '8bit_5x5_topdown': bmp(5, -5, 8),
        '8bit_short_table': bmp(4, 2, 8, clr_used=16, table=[(i, i, i, 0) for i in range(16)]),
        '8bit_v5_header': bmp(4, 2, 8, header_size=124),
        '8bit_v4_header': bmp(6, 3, 8, header_size=108),
        '8bit_gap': bmp(4, 2, 8, gap=12),
        '8bit_17x9': bmp(17, 9, 8),
        '24bit_3x2': bmp(3, 2, 24),
        '32bit_2x2': bmp(2, 2, 32),
        '16bit_2x2': bmp(2, 2, 16),
        '8bit_rle': bmp(4, 2, 8, compression=1, pixels=b'\x04\x01\x00\x00\x04\x02\x00\x01'),
        '4bit_rle': bmp(4, 2, 4, compression=2, pixels=b'\x04\x12\x00\x00\x04\x34\x00\x01'),
        '24bit_bitfields': bmp(2, 2, 32, compression=3),
    }
    base = sound['8bit_4x2']
    broken = {
        'empty': b'',
        'one_byte': b'B',
        'ten_bytes': base[:10],
        'fifty_three_bytes': base[:53],
        'text': b'This is not a picture at all, just words.\n' * 3,
        'truncated_table': base[:54 + 100],
        'truncated_pixels': base[:-3],
        'width_zero': patch(base, 18, '<i', 0),
        'width_negative': patch(base, 18, '<i', -4),
        'width_huge': patch(base, 18, '<i', 0x7FFFFFFF),
        'height_zero': patch(base, 22, '<i', 0),
        'height_min': patch(base, 22, '<i', -0x80000000),
        'height_negative': patch(base, 22, '<i', -2),
        'big_in_small': patch(patch(base, 18, '<i', 100000), 22, '<i', 100000),
        'offbits_negative': patch(base, 10, '<i', -1),
        'offbits_in_header': patch(base, 10, '<i', 20),
        'offbits_past_end': patch(base, 10, '<i', len(base) + 10),
        'offbits_huge': patch(base, 10, '<i', 0x7FFFFFFF),
        'clrused_negative': patch(base, 46, '<i', -5),
        'clrused_huge': patch(base, 46, '<i', 0x7FFFFFFF),
        'bisize_12': patch(base, 14, '<i', 12),
        'bisize_66': patch(base, 14, '<i', 66),
        'bisize_huge': patch(base, 14, '<i', 0x7FFFFFFF),
        'bits_0': patch(base, 28, '<h', 0),
        'bits_7': patch(base, 28, '<h', 7),
        'bits_30000': patch(base, 28, '<h', 30000),
        'bits_negative': patch(base, 28, '<h', -8),
        'bits_24_of_8bit': patch(base, 28, '<h', 24),
        'bits_2': bmp(4, 2, 2),
        '24bit_truncated': sound['24bit_3x2'][:-5],
        '32bit_height_min': patch(sound['32bit_2x2'], 22, '<i', -0x80000000),
    }
    return {**sound, **broken}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'corpus-generated')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(folder, name + '.bmp'), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
