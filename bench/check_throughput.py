#!/usr/bin/python3
"""How fast pelscan-cli check goes through many files, beside two anchors.

Copies the bmpsuite images (g, q, b, x) 20 times into a temporary folder
(1,760 files of the suite as it is today) and times, as medians of --runs runs:
  - pelscan-cli check -j 1 over all of them, one process on one core (output to /dev/null);
  - a Pillow loop: Image.open(f).verify() for each file, timed twice: the
    loop alone inside this Python, and as a process of its own (starting
    Python and importing Pillow included, as pelscan-cli's start is);
  - ImageMagick identify over all of them, one process.
Prints wall-clock and processor seconds (user + system: steadier than the
wall clock on a shared machine), files per second and each anchor's time over
pelscan's (above 1: pelscan is faster). Needs Debian's python3-pil and imagemagick; run it with
/usr/bin/python3.

    /usr/bin/python3 bench/check_throughput.py --cli build-bench/pelscan-cli
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

COPIES = 20

PILLOW_PROCESS = """
import sys
from PIL import Image
for path in sys.argv[1:]:
    try:
        with Image.open(path) as image:
            image.verify()
    except Exception:
        pass
"""


def suite_folder(given):
    for candidate in [given, os.environ.get("PELSCAN_BMPSUITE_DIR"),
                      os.path.join(os.path.dirname(__file__), "..", "tests", "data", "bmpsuite")]:
        if candidate and os.path.isdir(os.path.join(candidate, "g")):
            return candidate
    sys.exit("pelscan: no bmpsuite images found; pass --suite")


def copy_suite(suite, into):
    files = []
    for copy in range(COPIES):
        for sub in ("g", "q", "b", "x"):
            source = os.path.join(suite, sub)
            if not os.path.isdir(source):
                continue
            target = os.path.join(into, "%02d" % copy, sub)
            os.makedirs(target)
            for name in sorted(os.listdir(source)):
                shutil.copyfile(os.path.join(source, name), os.path.join(target, name))
                files.append(os.path.join(target, name))
    return files


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed_process(command):
    """Wall-clock and processor seconds of one run of `command`."""
    cpu = children_cpu()
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, children_cpu() - cpu


def pillow_loop(files):
    cpu = time.process_time()
    start = time.perf_counter()
    for path in files:
        try:
            with Image.open(path) as image:
                image.verify()
        except Exception:  # a refused file still counts as looked at
            pass
    return time.perf_counter() - start, time.process_time() - cpu


def median_of(runs, work):
    work()  # once to warm the page cache and the program
    results = [work() for _ in range(runs)]
    return (statistics.median(wall for wall, _ in results),
            statistics.median(cpu for _, cpu in results))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/pelscan-cli", help="pelscan-cli to time")
    parser.add_argument("--suite", help="bmpsuite folder (default: tests/data/bmpsuite)")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    if not os.access(cli, os.X_OK):
        sys.exit("pelscan: no program at " + cli)

    with tempfile.TemporaryDirectory(prefix="pelscan-check-bench-") as folder:
        files = copy_suite(suite_folder(args.suite), folder)
        rows = [
            ("pelscan-cli check -j 1", median_of(
                args.runs, lambda: timed_process([cli, "check", "-j", "1"] + files))),
            ("Pillow loop, process", median_of(
                args.runs, lambda: timed_process([sys.executable, "-c", PILLOW_PROCESS] + files))),
            ("Pillow loop alone", median_of(args.runs, lambda: pillow_loop(files))),
            ("ImageMagick identify", median_of(args.runs, lambda: timed_process(["identify"] + files))),
        ]
    wall0, cpu0 = rows[0][1]
    print("%d files, median of %d runs, load average %.1f" % (len(files), args.runs, os.getloadavg()[0]))
    print("%-26s %9s %9s %10s %10s %11s %11s" % ("", "wall s", "cpu s", "files/s", "files/cpu s",
                                                 "x wall", "x cpu"))
    for name, (wall, cpu) in rows:
        print("%-26s %9.3f %9.3f %10.0f %10.0f %11.2f %11.2f" % (
            name, wall, cpu, len(files) / wall, len(files) / cpu, wall / wall0, cpu / cpu0))


if __name__ == "__main__":
    main()
