#!/usr/bin/env python3
"""Counts, per folder of the bmpsuite images, the files each reader pictures.

Usage: python3 bench/suite_readers.py [--cli PATH] [--suite DIR]

  --cli    pelscan-cli to run (default: build/pelscan-cli)
  --suite  the bmpsuite folder holding g/, q/, b/ and x/ (default:
           $PELSCAN_BMPSUITE_DIR, else tests/data/bmpsuite)

Readers, each counted only where it is installed:
  pelscan-cli render   exit status 0 and a PNG written
  Qt                   QImageReader gives an image (bench/qt_image_reader.cpp,
                       built here with the C++ compiler and pkg-config's Qt6Gui)
  Pillow               Image.open(...).load() succeeds (run this script with
                       a python3 that has Pillow)
  ImageMagick          `magick` or `convert` gives width x height RGBA bytes
  thumbnailer          `gdk-pixbuf-thumbnailer -s 128` writes a thumbnail

Prints a Markdown table, the one in docs/benchmarks.md.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

FOLDERS = ['g', 'q', 'b', 'x']
HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)


def suite_files(suite):
    files = {}
    for folder in FOLDERS:
        path = os.path.join(suite, folder)
        names = sorted(n for n in os.listdir(path) if os.path.isfile(os.path.join(path, n)))
        files[folder] = [os.path.join(path, n) for n in names]
    return files


def pelscan(cli, scratch):
    out = os.path.join(scratch, 'pelscan.png')

    def reads(path):
        if os.path.exists(out):
            os.remove(out)
        done = subprocess.run([cli, 'render', path, out], capture_output=True)
        return done.returncode == 0 and os.path.getsize(out) > 0
    return reads


def build_qt_reader(scratch):
    cxx = shutil.which(os.environ.get('CXX', 'c++')) or shutil.which('g++')
    if cxx is None or shutil.which('pkg-config') is None:
        return None
    flags = subprocess.run(['pkg-config', '--cflags', '--libs', 'Qt6Gui'], capture_output=True,
                           text=True)
    if flags.returncode != 0:
        return None
    program = os.path.join(scratch, 'qt_image_reader')
    built = subprocess.run([cxx, '-std=c++17', '-fPIC', '-O1',
                            os.path.join(HERE, 'qt_image_reader.cpp'), '-o', program] +
                           flags.stdout.split(), capture_output=True)
    return program if built.returncode == 0 else None


def qt(program):
    def reads(path):
        done = subprocess.run([program, path], capture_output=True, text=True,
                              env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
        return done.stdout.strip() == '1'
    return reads


def pillow():
    try:
        from PIL import Image
    except ImportError:
        return None

    def reads(path):
        try:
            with Image.open(path) as im:
                im.load()
                return im.width * im.height > 0
        except Exception:  # any refusal or fault of Pillow's counts as no picture
            return False
    return reads


def imagemagick():
    tool = ['magick'] if shutil.which('magick') else ['convert'] if shutil.which('convert') else None
    if tool is None:
        return None

    def reads(path):
        info = subprocess.run(tool + [path, '-format', '%w %h\n', 'info:'], capture_output=True)
        fields = info.stdout.decode(errors='replace').split()
        if len(fields) < 2:
            return False
        raw = subprocess.run(tool + [path, '-depth', '8', 'rgba:-'], capture_output=True)
        size = int(fields[0]) * int(fields[1]) * 4
        return size > 0 and len(raw.stdout) == size
    return reads


def thumbnailer(scratch):
    if shutil.which('gdk-pixbuf-thumbnailer') is None:
        return None
    out = os.path.join(scratch, 'thumb.png')

    def reads(path):
        if os.path.exists(out):
            os.remove(out)
        done = subprocess.run(['gdk-pixbuf-thumbnailer', '-s', '128', path, out],
                              capture_output=True)
        return done.returncode == 0 and os.path.exists(out) and os.path.getsize(out) > 0
    return reads


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', default=os.path.join(PROJECT, 'build', 'pelscan-cli'))
    parser.add_argument('--suite', default=os.environ.get(
        'PELSCAN_BMPSUITE_DIR', os.path.join(PROJECT, 'tests', 'data', 'bmpsuite')))
    args = parser.parse_args()
    files = suite_files(args.suite)
    with tempfile.TemporaryDirectory() as scratch:
        qt_program = build_qt_reader(scratch)
        readers = [
            ('pelscan-cli render', pelscan(args.cli, scratch) if os.access(args.cli, os.X_OK) else None),
            ('Qt (QImageReader)', qt(qt_program) if qt_program else None),
            ('Pillow', pillow()),
            ('ImageMagick', imagemagick()),
            ('gdk-pixbuf-thumbnailer -s 128', thumbnailer(scratch)),
        ]
        print('| reader | ' + ' | '.join('%s/ (%d file%s)' % (f, len(files[f]), '' if len(files[f]) == 1 else 's')
                                         for f in FOLDERS) + ' |')
        print('|---|' + '---:|' * len(FOLDERS))
        for name, reads in readers:
            if reads is None:
                print('| %s | ' % name + ' | '.join('not installed' for _ in FOLDERS) + ' |')
                continue
            counts = [sum(1 for path in files[f] if reads(path)) for f in FOLDERS]
            print('| %s | ' % name + ' | '.join(str(c) for c in counts) + ' |')
            sys.stdout.flush()


if __name__ == '__main__':
    main()
