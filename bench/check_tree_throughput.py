#!/usr/bin/python3
"""Checking a whole tree of small files: pelscan-cli check -r at -j 1 and -j 2.

Builds a tree of FILES small files (the bmpsuite images, hard-linked again and
again into folders of 1,000) and prints, as medians of --runs runs of whole
processes, files per second of:
  - pelscan-cli check -j 1 -r TREE and pelscan-cli check -j 2 -r TREE;
  - a Pillow loop (Image.open(f).verify() for each file of the list, one process);
  - ImageMagick identify through `xargs -P 2 -n 500` over the same list;
and the peak resident memory of pelscan-cli check -j 2 over 1,000 files and
over the whole tree (/usr/bin/time -v), which should be the same.
Needs Debian's python3-pil and imagemagick; run it with /usr/bin/python3.

    /usr/bin/python3 bench/check_tree_throughput.py --cli build-bench/pelscan-cli [--files 100000]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from bench_common import peak_rss_kb
from check_throughput import PILLOW_PROCESS, suite_folder

PER_FOLDER = 1000


def suite_files(suite):
    files = []
    for sub in ("g", "q", "b", "x"):
        folder = os.path.join(suite, sub)
        if os.path.isdir(folder):
            files += [os.path.join(folder, n) for n in sorted(os.listdir(folder))
                      if n.lower().endswith(".bmp")]
    return files


def make_tree(suite, root, count):
    """count files under root, in folders of PER_FOLDER; returns their names."""
    sources = suite_files(suite)
    names = []
    for i in range(count):
        folder = os.path.join(root, "%05d" % (i // PER_FOLDER))
        if i % PER_FOLDER == 0:
            os.makedirs(folder)
        source = sources[i % len(sources)]
        name = os.path.join(folder, "%d-%s" % (i, os.path.basename(source)))
        os.link(source, name)
        names.append(name)
    return names


def median_seconds(runs, command, **kwargs):
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/pelscan-cli")
    parser.add_argument("--suite")
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    suite = suite_folder(args.suite)
    with tempfile.TemporaryDirectory(prefix="pelscan-tree-bench-") as folder:
        tree = os.path.join(folder, "tree")
        names = make_tree(suite, tree, args.files)
        small = os.path.join(folder, "small")
        make_tree(suite, small, min(PER_FOLDER, args.files))
        listing = os.path.join(folder, "list.txt")
        with open(listing, "w") as f:
            f.write("\n".join(names) + "\n")
        rows = [
            ("pelscan-cli check -j 1 -r", [cli, "check", "-j", "1", "-r", tree], {}),
            ("pelscan-cli check -j 2 -r", [cli, "check", "-j", "2", "-r", tree], {}),
            ("Pillow verify loop", ["sh", "-c", 'xargs -a "$0" -d "\\n" "$1" -c "$2"', listing,
                                    sys.executable, PILLOW_PROCESS], {}),
            ("identify, xargs -P 2 -n 500", ["sh", "-c", 'xargs -a "$0" -d "\\n" -P 2 -n 500 identify',
                                             listing], {}),
        ]
        print("%d files, median of %d runs, load average %.1f" %
              (len(names), args.runs, os.getloadavg()[0]))
        print("| command | seconds | files/s | x Pillow loop |")
        print("|---|---:|---:|---:|")
        seconds = [(name, median_seconds(args.runs, command, **kw)) for name, command, kw in rows]
        pillow = seconds[2][1]
        for name, s in seconds:
            print("| %s | %.2f | %.0f | %.2f |" % (name, s, len(names) / s, pillow / s))
        for label, root in (("1,000 files", small), ("%d files" % len(names), tree)):
            print("peak memory, check -j 2 -r over %s: %.1f MiB" %
                  (label, peak_rss_kb([cli, "check", "-j", "2", "-r", root], check=False) / 1024))


if __name__ == "__main__":
    main()
