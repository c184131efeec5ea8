"""The at-scale recipes of docs/at-scale.md run as written: the Dask one on a
LocalCluster of two worker processes, GNU parallel with --sshlogin : (this
machine). Each merged report --format csv is compared with one
check --format csv -r of the same tree.

Usage: at_scale_recipes.py PELSCAN_CLI BMPSUITE_DIR SCRIPTS_DIR   (77: no dask, no parallel)
"""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def make_tree(suite, tree):
    """Suite copies in nested folders; 'b-x.bmp' beside folder 'b' is where a
    sorted list of whole paths and check -r's walk in name order part ways."""
    for group, folder in (("g", "."), ("b", "b"), ("q", "b/q"), ("x", "A x")):
        (tree / folder).mkdir(parents=True, exist_ok=True)
        for picture in sorted((suite / group).glob("*.bmp")):
            shutil.copyfile(picture, tree / folder / picture.name)
    shutil.copyfile(suite / "g/pal8.bmp", tree / "b-x.bmp")
    shutil.copyfile(suite / "g/pal8.bmp", tree / "b/UPPER.BMP")


def rows_by_file(report):
    header, *rows = list(csv.reader(io.StringIO(report.decode())))
    return header, sorted(rows, key=lambda row: row[0])


def main():
    cli, suite, scripts = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    have_dask = subprocess.run([sys.executable, "-c", "import dask.bag, distributed"],
                               capture_output=True).returncode == 0
    have_parallel = shutil.which("parallel") is not None
    if not (have_dask and have_parallel):
        print(f"skipped: dask {have_dask}, GNU parallel {have_parallel}")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as scratch:
        tree = Path(scratch) / "tree"
        make_tree(suite, tree)
        checked = subprocess.run([cli, "check", "--format", "csv", "-r", str(tree)],
                                 capture_output=True)
        one_run = checked.stdout

        def report(lines):
            done = subprocess.run([cli, "report", "--format", "csv"], input=lines,
                                  capture_output=True)
            assert done.returncode == checked.returncode == 1, "the suite's b/ has errors"
            return done.stdout

        # Small partitions, so both workers get several.
        dask_lines = subprocess.run(
            [sys.executable, scripts / "check_with_dask.py", "--local-workers", "2",
             "--cli", cli, "--files-per-task", "7", str(tree)],
            capture_output=True, check=True).stdout
        assert report(dask_lines) == one_run, "Dask: the report differs from check -r"

        # find | sort names whole paths in byte order, not -r's walk: the same rows
        # once both are sorted by file.
        parallel_lines = subprocess.run(
            ["bash", scripts / "check_with_parallel.sh", ":", str(tree)],
            env={**os.environ, "PELSCAN_CLI": cli, "FILES_PER_JOB": "7"},
            capture_output=True, check=True).stdout
        parallel_report = report(parallel_lines)
        assert parallel_report != one_run, "the tree should show the order differ"
        assert rows_by_file(parallel_report) == rows_by_file(one_run), "GNU parallel differs"
    print("at-scale recipes: ok")


if __name__ == "__main__":
    main()
