#!/usr/bin/env python3
"""repair and diff over every fuzz seed, the bmpsuite's broken and odd files and
the fuzz regressions: no crash, nothing written when the exit status says so,
the inputs left as they were.

Usage: repair_diff_seeds.py PELSCAN_CLI SOURCE_DIR BMPSUITE_DIR
"""
import hashlib
import os
import subprocess
import sys
import tempfile


def digest(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()


def run(cli, args, cwd):
    done = subprocess.run([cli] + args, cwd=cwd, capture_output=True, timeout=120)
    return done.returncode


def inputs(source, suite, seeds):
    files = []
    folders = [seeds, os.path.join(source, 'fuzz', 'regressions')]
    folders += [os.path.join(suite, sub) for sub in ('b', 'q', 'x')]
    for folder in folders:
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not name.endswith('.md'):
                files.append(path)
    return files


def check_repair(cli, path, out, work, faults):
    before = digest(path)
    for extra in ([], ['--pad'], ['--dry-run', '--json']):
        status = run(cli, ['repair', path, out] + extra, work)
        written = os.path.exists(out)
        if status not in (0, 1):
            faults.append(f'repair {extra} {path}: exit status {status}')
        elif (status != 0 or '--dry-run' in extra) and written:
            faults.append(f'repair {extra} {path}: exit {status} but OUT written')
        if written:
            os.remove(out)
    if digest(path) != before:
        faults.append(f'repair {path}: the input changed')


def check_diff(cli, a, b, png, work, faults):
    before = (digest(a), digest(b))
    status = run(cli, ['diff', a, b, '--png', png, '--limit', '3'], work)
    written = os.path.exists(png)
    if status not in (0, 1, 2):
        faults.append(f'diff {a} {b}: exit status {status}')
    elif status == 2 and written:
        faults.append(f'diff {a} {b}: trouble but the picture written')
    if written:
        os.remove(png)
    if a == b and status == 1:
        faults.append(f'diff {a} {a}: a file differs from itself')
    if (digest(a), digest(b)) != before:
        faults.append(f'diff {a} {b}: an input changed')


def main():
    cli, source, suite = sys.argv[1:4]
    faults = []
    with tempfile.TemporaryDirectory() as work:
        seeds = os.path.join(work, 'seeds')
        subprocess.run([sys.executable, os.path.join(source, 'fuzz', 'make_seeds.py'), seeds],
                       check=True, capture_output=True)
        files = inputs(source, suite, seeds)
        out = os.path.join(work, 'out.bmp')
        png = os.path.join(work, 'diff.png')
        for i, path in enumerate(files):
            check_repair(cli, path, out, work, faults)
            check_diff(cli, path, files[(i + 1) % len(files)], png, work, faults)
            check_diff(cli, path, path, png, work, faults)
    for fault in faults:
        print(fault)
    print(f'{len(files)} files through repair and diff, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
