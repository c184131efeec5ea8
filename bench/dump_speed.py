#!/usr/bin/python3
"""How fast pelscan-cli dump goes through a whole 64 MiB file, beside xxd.

Writes a 64 MiB uncompressed BMP (24-bit, 4096 x 5461, rows of varied bytes)
into a temporary folder and times, as medians of --runs runs taken in turns
in the same run: `pelscan-cli dump FILE --length SIZE` and `xxd FILE`, both
whole processes writing to /dev/null. Prints wall-clock and processor seconds
(user + system: steadier than the wall clock on a shared machine) and xxd's
time over pelscan's (above 1: pelscan is faster).

    /usr/bin/python3 bench/dump_speed.py --cli build/pelscan-cli [--runs 5]
"""

import argparse
import os
import resource
import statistics
import struct
import subprocess
import tempfile
import time

WIDTH, HEIGHT = 4096, 5461


def write_bmp(path):
    stride = WIDTH * 3
    pixels = stride * HEIGHT
    header = struct.pack("<2sIHHI", b"BM", 54 + pixels, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, pixels, 2835, 2835, 0, 0)
    row = bytes((x * 7 + (x >> 8)) & 0xFF for x in range(stride))
    with open(path, "wb") as out:
        out.write(header + info)
        for y in range(HEIGHT):
            shift = y % 251
            out.write(row[shift:] + row[:shift])


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        subprocess.run(command, stdout=null, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/pelscan-cli")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "big.bmp")
        write_bmp(path)
        size = os.path.getsize(path)
        commands = {
            "pelscan-cli dump": [args.cli, "dump", path, "--length", str(size)],
            "xxd": ["xxd", path],
        }
        times = {name: [] for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                times[name].append(timed(command))
        print(f"file: {size} bytes ({size / 2**20:.1f} MiB), {args.runs} runs each, in turns")
        medians = {}
        for name, runs in times.items():
            wall = statistics.median(t[0] for t in runs)
            cpu = statistics.median(t[1] for t in runs)
            medians[name] = (wall, cpu)
            print(f"{name:18} wall {wall:7.3f} s   cpu {cpu:7.3f} s")
        dump, xxd = medians["pelscan-cli dump"], medians["xxd"]
        print(f"xxd / dump: wall {xxd[0] / dump[0]:.2f}x   cpu {xxd[1] / dump[1]:.2f}x")


if __name__ == "__main__":
    main()
