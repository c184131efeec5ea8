#!/usr/bin/env python3
"""Writes a seed corpus of small BMP files, sound and broken, for the fuzz targets.

Usage: python3 fuzz/make_seeds.py [FOLDER]   (default: fuzz/corpus-generated)
The bmpsuite images in tests/data/bmpsuite are the other half of the corpus;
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


def core_bmp(width, height, bits, table, pixels):
    """The 12-byte OS/2 1.x header: 16-bit sizes, 3-byte colour entries."""
    info = struct.pack('<ihhhh', 12, width, height, 1, bits)
    palette = b''.join(struct.pack('<BBB', *entry[:3]) for entry in table)
    start = 14 + len(info) + len(palette)
    return b'BM' + struct.pack('<ihhi', start + len(pixels), 0, 0, start) + info + palette + pixels


def masked_bmp(width, height, bits, masks, header_size=40, compression=3, pixels=None):
    """Bit fields: masks after a 40-byte header, or inside a longer one."""
    stride = (width * bits + 31) // 32 * 4
    if pixels is None:
        pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(abs(height)) for x in range(stride))
    mask_bytes = b''.join(struct.pack('<I', m) for m in masks)
    info = struct.pack('<iiihhiiiiii', header_size, width, height, 1, bits, compression,
                       len(pixels), 2835, 2835, 0, 0)
    if header_size >= 52:
        info += mask_bytes + bytes(max(0, header_size - 40 - len(mask_bytes)))
        mask_bytes = b''
    else:
        info += bytes(max(0, header_size - 40))
    start = 14 + len(info) + len(mask_bytes)
    return (b'BM' + struct.pack('<ihhi', start + len(pixels), 0, 0, start) + info + mask_bytes +
            pixels)


def huffman_bits(bits):
    """Huffman 1D codes given as a string of 0 and 1, top bit of each byte first."""
    bits += '0' * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def tiny_png(width, height):
    """An RGB PNG whose header says width x height over one small IDAT."""
    import zlib

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytes([0, 255, 0, 0, 0, 0, 255])
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def embedded_bmp(width, height, compression, stream):
    """A BMP with a 124-byte header whose pixels are a PNG or JPEG stream."""
    return bmp(width, height, 0, compression=compression, header_size=124, table=[],
               pixels=stream)


def bitmap_array(files):
    """An OS/2 bitmap array: per file an array header ("BA", cbSize 40, offNext
    to the next, 0 for the last) and the file with bfOffBits counted from the
    start of the array."""
    out = b''
    for i, data in enumerate(files):
        at = len(out)
        nxt = 0 if i + 1 == len(files) else at + 14 + len(data)
        off_bits = struct.unpack_from('<I', data, 10)[0]
        out += b'BA' + struct.pack('<IIHH', 40, nxt, 0, 0) + patch(data, 10, '<I', off_bits + at + 14)
    return out


def array_seeds():
    """OS/2 bitmap arrays, sound and with their chains broken."""
    one = core_bmp(5, 3, 8, [(i, 255 - i, i // 3) for i in range(6)],
                   bytes((x + y) % 9 for y in range(3) for x in range(8)))
    two = bmp(4, 2, 8)
    pair = bitmap_array([one, two])
    second = 14 + len(one)
    huffman = bmp(8, 2, 1, compression=3, header_size=64,
                  pixels=huffman_bits('000000000001' '1000' '011' '000111' '000000000001' '10011'))
    return {
        'arr_one': bitmap_array([one]),
        'arr_two': pair,
        'arr_icon_then_bitmap': bitmap_array([b'CI' + one[2:], two]),
        'arr_loop_to_itself': patch(pair, second + 6, '<I', second),
        'arr_loop_back': patch(bitmap_array([one, two, one]), second + 14 + len(two) + 6, '<I', second),
        'arr_next_outside': patch(pair, 6, '<I', len(pair) - 4),
        'arr_next_huge': patch(pair, 6, '<I', 0xFFFFFFF0),
        'arr_next_not_array': patch(pair, 6, '<I', 14),
        'arr_cut_header': pair[:second + 9],
        'arr_huffman': bitmap_array([huffman, two]),
        'arr_png_huge_claim': bitmap_array([embedded_bmp(8, 8, 5, tiny_png(100000, 100000))]),
    }


def decoder_seeds():
    """Files for the decoder's variants and their edges."""
    rle8 = bytes([3, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 9, 0, 0, 0, 1])
    rle4 = bytes([5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 2, 1, 0, 2, 0xAB, 0, 1])
    # RLE24: a run, a line's end, an odd literal (padded), a delta, an even literal, the end.
    rle24 = bytes([3, 1, 2, 3, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 2, 1, 1,
                   0, 0, 0, 4] + list(range(20, 32)) + [0, 1])
    # 64 bits: blue, green, red, alpha in s2.13 (8192 is 1.0).
    sound64 = struct.pack('<12h', 0, 4096, 8192, 8192, 8192, 8192, 8192, 0, 100, 2048, 6000, 4096)
    outside64 = struct.pack('<12h', -1, 0, 8193, 8192, 32767, -32768, 16384, 9000, 0, 0, 0, 8192)
    return {
        'dec_rle24': bmp(5, 3, 24, compression=4, header_size=64, pixels=rle24),
        'dec_rle24_topdown': bmp(5, -3, 24, compression=4, header_size=64, pixels=rle24),
        'dec_rle24_cut': bmp(5, 3, 24, compression=4, header_size=64, pixels=rle24[:10]),
        'dec_rle24_cut_in_run': bmp(5, 3, 24, compression=4, header_size=64, pixels=rle24[:2]),
        'dec_rle24_overrun': bmp(3, 2, 24, compression=4, header_size=64,
                                 pixels=bytes([9, 1, 2, 3, 0, 0, 0, 5] + [7] * 15 + [0, 0, 1])),
        'dec_rle24_delta_outside': bmp(3, 2, 24, compression=4, header_size=64,
                                       pixels=bytes([1, 1, 2, 3, 0, 2, 9, 9, 1, 4, 5, 6, 0, 1])),
        'dec_rle24_huge': patch(patch(bmp(4, 2, 24, compression=4, header_size=64, pixels=rle24),
                                      18, '<i', 100000), 22, '<i', 100000),
        'dec_64_v5': bmp(3, 1, 64, header_size=124, pixels=sound64),
        'dec_64_two_rows': bmp(3, 2, 64, header_size=40, pixels=sound64 + outside64),
        'dec_64_outside': bmp(3, 1, 64, header_size=124, pixels=outside64),
        'dec_64_truncated': bmp(3, 2, 64, header_size=40, pixels=sound64 + outside64)[:-11],
        'dec_64_os2': bmp(3, 1, 64, header_size=64, pixels=sound64),
        'dec_core_8bit': core_bmp(5, 3, 8, [(i, 255 - i, i // 3) for i in range(6)],
                                  bytes((x + y) % 9 for y in range(3) for x in range(8))),
        'dec_core_1bit': core_bmp(9, 2, 1, [(0, 0, 0), (255, 255, 255)], b'\xaa\x80\0\0\x55\0\0\0'),
        'dec_os2_16': patch(bmp(4, 2, 8)[:14] + struct.pack('<iiihh', 16, 4, 2, 1, 8) +
                            bmp(4, 2, 8)[54:], 10, '<i', 14 + 16 + 1024),
        'dec_os2_64_huffman': bmp(8, 2, 1, compression=3, header_size=64),
        # Huffman 1D: EOL, white 3, black 4, white 1; EOL, white 8.
        'dec_huffman_runs': bmp(8, 2, 1, compression=3, header_size=64,
                                pixels=huffman_bits('000000000001' '1000' '011' '000111'
                                                    '000000000001' '10011')),
        # White 0 and black 0 again and again: a row that never ends.
        'dec_huffman_endless_row': bmp(500, 500, 1, compression=3, header_size=64,
                                       pixels=huffman_bits('000000000001' +
                                                           '001101010000110111' * 200)),
        'dec_png_2x1': embedded_bmp(8, 8, 5, tiny_png(2, 1)),
        'dec_png_huge_claim': embedded_bmp(8, 8, 5, tiny_png(100000, 100000)),
        'dec_jpeg_cut': embedded_bmp(8, 8, 4, bytes([0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xEA, 0x60,
                                                     0xEA, 0x60, 1, 1, 0x11, 0])),
        'dec_os2_64_rle24': bmp(8, 2, 24, compression=4, header_size=64),
        'dec_2bit_odd': bmp(7, 3, 2),
        'dec_4bit_topdown': bmp(5, -3, 4),
        'dec_rle8': bmp(5, 3, 8, compression=1, pixels=rle8),
        'dec_rle8_topdown': bmp(5, -3, 8, compression=1, pixels=rle8),
        'dec_rle8_cut': bmp(5, 3, 8, compression=1, pixels=rle8[:9]),
        'dec_rle8_overrun': bmp(3, 2, 8, compression=1, pixels=bytes([9, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1])),
        'dec_rle4': bmp(6, 3, 4, compression=2, pixels=rle4),
        'dec_rle4_short_table': bmp(6, 3, 4, compression=2, clr_used=3,
                                    table=[(1, 2, 3, 0)] * 3, pixels=rle4),
        'dec_16_565': masked_bmp(5, 2, 16, [0xF800, 0x07E0, 0x001F]),
        'dec_16_1_10_5': masked_bmp(5, 2, 16, [0x8000, 0x7FE0, 0x001F]),
        'dec_16_alpha_v5': masked_bmp(4, 2, 16, [0x0F00, 0x00F0, 0x000F, 0xF000], header_size=124),
        'dec_32_1010102_v3': masked_bmp(3, 2, 32, [0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000],
                                        header_size=56),
        'dec_32_v2': masked_bmp(3, 2, 32, [0xFF0000, 0xFF00, 0xFF], header_size=52),
        'dec_32_alphabitfields': masked_bmp(3, 2, 32, [0xFF0000, 0xFF00, 0xFF, 0xFF000000],
                                            compression=6),
        'dec_32_odd_masks': masked_bmp(3, 2, 32, [0x0F0F0000, 0x0000F0F0, 0xF0000000]),
        'dec_jpeg': bmp(127, 64, 0, compression=4, header_size=124,
                        pixels=b'\xff\xd8\xff\xe0' + bytes(20)),
        'dec_png': bmp(127, 64, 0, compression=5, header_size=124,
                       pixels=b'\x89PNG\r\n\x1a\n' + bytes(20)),
        'dec_table_past_indices': bmp(4, 2, 8, clr_used=3, table=[(9, 9, 9, 0)] * 3),
        'dec_offbits_in_table': patch(bmp(4, 2, 8), 10, '<i', 54 + 40),
        'dec_offbits_in_header': patch(bmp(4, 2, 8), 10, '<i', 20),
        'dec_huge_rle': patch(patch(bmp(4, 2, 8, compression=1, pixels=rle8), 18, '<i', 100000),
                              22, '<i', 100000),
        'dec_header_150': bmp(4, 2, 8, header_size=150),
    }


def patch(data, offset, fmt, value):
    data = bytearray(data)
    struct.pack_into(fmt, data, offset, value)
    return bytes(data)


def icc_profile(colour_space=b'RGB ', tags=None, declared=None):
    """A small matrix/TRC ICC profile (version 2.1) put together tag by tag."""
    def xyz(x, y, z):
        return b'XYZ ' + bytes(4) + struct.pack('>iii', *(round(v * 65536) for v in (x, y, z)))
    curve = b'curv' + bytes(4) + struct.pack('>IH', 1, 0x0233) + bytes(2)  # gamma 2.2
    text = b'seed'
    desc = b'desc' + bytes(4) + struct.pack('>I', len(text) + 1) + text + b'\0' + bytes(12 + 67)
    if tags is None:
        tags = [(b'desc', desc), (b'wtpt', xyz(0.9642, 1.0, 0.8249)),
                (b'rXYZ', xyz(0.4361, 0.2225, 0.0139)), (b'gXYZ', xyz(0.3851, 0.7169, 0.0971)),
                (b'bXYZ', xyz(0.1431, 0.0606, 0.7141)), (b'rTRC', curve), (b'gTRC', curve),
                (b'bTRC', curve)]
    table = b''
    data = b''
    start = 128 + 4 + 12 * len(tags)
    for signature, body in tags:
        table += signature + struct.pack('>II', start + len(data), len(body))
        data += body + bytes(-len(body) % 4)
    size = start + len(data)
    header = struct.pack('>I', size if declared is None else declared) + b'lcms'
    header += bytes([2, 0x10, 0, 0]) + b'mntr' + colour_space + b'XYZ '
    header += bytes(12) + b'acsp' + bytes(28) + struct.pack('>iii', 63190, 65536, 54061)
    header += bytes(128 - len(header))
    return header + struct.pack('>I', len(tags)) + table + data


def with_profile(profile, cs_type=b'DEBM', from_file_start=False):
    """A 2 x 2 24-bit picture with a V5 header and `profile` after its pixels."""
    data = bytearray(bmp(2, 2, 24, header_size=124))
    at = len(data) - (0 if from_file_start else 14)
    data[14 + 56:14 + 60] = cs_type
    data[14 + 108:14 + 120] = struct.pack('<III', 4, at, len(profile))
    data += profile
    data[2:6] = struct.pack('<I', len(data))
    return bytes(data)


def profile_seeds():
    """Sound, odd and hostile ICC profiles and linked names."""
    sound = icc_profile()
    huge_count = bytearray(sound)
    huge_count[128:132] = b'\xff\xff\xff\xff'
    tag_past_end = bytearray(sound)
    tag_past_end[132 + 4:132 + 12] = struct.pack('>II', 0x7FFFFFF0, 0x7FFFFFF0)
    return {
        'profile_sound': with_profile(sound),
        'profile_grey': with_profile(icc_profile(b'GRAY')),
        'profile_cmyk': with_profile(icc_profile(b'CMYK')),
        'profile_tag_count_huge': with_profile(bytes(huge_count)),
        'profile_tag_past_end': with_profile(bytes(tag_past_end)),
        'profile_declared_huge': with_profile(icc_profile(declared=0xFFFFFFFF)),
        'profile_no_tags': with_profile(icc_profile(tags=[])),
        'profile_cut': with_profile(sound[:100]),
        'profile_from_file_start': with_profile(sound, from_file_start=True),
        'profile_past_end': with_profile(sound)[:-10],
        'linked_name': with_profile(b'C:\\colour\\sRGB.icc\0', b'KNIL'),
        'linked_unterminated': with_profile(b'C:\\\x81\x9d.icc', b'KNIL'),
    }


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
    return {**sound, **broken, **decoder_seeds(), **array_seeds(), **profile_seeds()}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'corpus-generated')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(folder, name + '.bmp'), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
