#!/usr/bin/python3
"""Check a collection on a Dask cluster: a bag of paths, each partition piped
through `pelscan-cli check --json -0 --files-from -` on a worker, the JSON lines
gathered in path order on standard output for `pelscan-cli report`.

  check_with_dask.py --scheduler tcp://host:8786 /pictures | pelscan-cli report --format csv
  check_with_dask.py --local-workers 2 /pictures >lines.jsonl

Every worker needs pelscan-cli and the files at the same paths. docs/at-scale.md
tells the whole recipe.
"""

import argparse
import os
import subprocess
import sys

import dask.bag
from dask.distributed import Client, LocalCluster


def bmp_paths(root):
    """The *.bmp files under root, in the order `check -r` names them."""
    found = []
    for entry in sorted(os.scandir(os.fsencode(root)), key=lambda entry: entry.name):
        if entry.is_dir(follow_symlinks=False):
            found += bmp_paths(entry.path)
        elif entry.name.lower().endswith(b".bmp") and entry.is_file():
            found.append(entry.path)
    return found


def check_partition(paths, cli):
    """One pelscan-cli run per partition; 1 only says some file has an error."""
    done = subprocess.run([cli, "check", "--json", "-0", "--files-from", "-"],
                          input=b"".join(path + b"\0" for path in paths),
                          stdout=subprocess.PIPE, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError(f"{cli} check ended with {done.returncode}")
    return done.stdout.splitlines(keepends=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", help="address of a running Dask scheduler")
    where.add_argument("--local-workers", type=int, help="start a cluster of N processes here")
    parser.add_argument("--cli", default="pelscan-cli", help="pelscan-cli as the workers name it")
    parser.add_argument("--files-per-task", type=int, default=2000)
    parser.add_argument("roots", nargs="+")
    args = parser.parse_args()

    paths = [path for root in args.roots for path in bmp_paths(root)]
    if args.local_workers:
        cluster = LocalCluster(n_workers=args.local_workers, threads_per_worker=1,
                               processes=True, dashboard_address=None)
        client = Client(cluster)
    else:
        client = Client(args.scheduler)
    with client:
        partitions = max(1, -(-len(paths) // args.files_per_task))
        bag = dask.bag.from_sequence(paths, npartitions=partitions)
        # compute() joins the partitions in the bag's order, which is the paths' order.
        for line in bag.map_partitions(check_partition, args.cli).compute():
            sys.stdout.buffer.write(line)
    if args.local_workers:
        cluster.close()


if __name__ == "__main__":
    main()
