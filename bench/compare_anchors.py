#!/usr/bin/python3
"""Times pelscan's kernels and command beside the libraries people would use instead.

Runs on one picture, an 8192 x 8192 8-bit BMP written here, the same work with
  - pelscan's Google Benchmark (bench/pelscan_bench): rotate_matrix at 30 and 90
    degrees, the frequency count;
  - OpenCV warpAffine (nearest neighbour, one thread), cv2.calcHist, numpy.bincount;
  - whole processes under hyperfine: pelscan-cli rotate, ImageMagick convert
    -distort SRT, a Pillow one-liner;
and prints one table of medians and ratios (anchor time / pelscan time, so a
ratio above 1 means pelscan is faster). Needs Debian's python3-opencv,
python3-numpy, python3-pil, imagemagick and hyperfine; run it with /usr/bin/python3.
"""

import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import cv2
import numpy as np

from bench_common import MAGICK_POLICY, cpu_model, photo_like_8, write_8bit_bmp

SIDE = 8192


# Wall time by default; --cpu-time counts only the time this process ran, for a
# machine shared with other work (it includes the kernel's page faults).
CLOCK = time.perf_counter


def median_ms(work, runs):
    times = []
    for _ in range(runs):
        start = CLOCK()
        work()
        times.append((CLOCK() - start) * 1e3)
    return statistics.median(times)


def opencv_rotation(pixels, degrees):
    """warpAffine with the same backward mapping: source = M * destination."""
    height, width = pixels.shape
    d = (degrees * -3.1415926) / 180
    c, s = math.cos(d), math.sin(d)
    a, b = round(width / 2), round(height / 2)
    m = np.array([[c, -s, a - c * a + s * b], [s, c, b - s * a - c * b]])
    flags = cv2.INTER_NEAREST | cv2.WARP_INVERSE_MAP
    return lambda: cv2.warpAffine(pixels, m, (width, height), flags=flags,
                                  borderMode=cv2.BORDER_CONSTANT, borderValue=0)


def google_benchmark(binary, picture, runs, field="real_time"):
    """Median real time in ms of each pelscan benchmark on the picture."""
    env = dict(os.environ, PELSCAN_BENCH_PICTURE=picture)
    out = subprocess.run(
        [binary, "--benchmark_filter=^BM_(Rotate|Frequency)/8192",
         f"--benchmark_repetitions={runs}", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        capture_output=True, text=True, check=True, env=env).stdout
    result = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[entry["time_unit"]]
            result[entry["run_name"]] = entry[field] * scale
    return result




def hyperfine_medians(commands, runs, folder):
    """Median wall time in ms of each whole command."""
    report = os.path.join(folder, "hyperfine.json")
    with open(os.path.join(folder, "policy.xml"), "w") as f:
        f.write(MAGICK_POLICY)
    env = dict(os.environ, MAGICK_CONFIGURE_PATH=folder)
    subprocess.run(["hyperfine", "--style", "none", "--warmup", "1", "--runs", str(runs),
                    "--export-json", report] + list(commands.values()),
                   check=True, stdout=subprocess.DEVNULL, env=env)
    with open(report) as f:
        results = json.load(f)["results"]
    return {name: r["median"] * 1e3 for name, r in zip(commands, results)}


def imagemagick_convert():
    # The real ImageMagick 6 program, not any wrapper placed earlier on PATH.
    for candidate in ("/usr/bin/convert-im6.q16", "/usr/bin/convert"):
        if os.path.exists(candidate):
            return candidate
    return shutil.which("convert")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench",
                        help="build folder with bench/pelscan_bench and pelscan-cli")
    parser.add_argument("--runs", type=int, default=7, help="runs per measurement")
    parser.add_argument("--kernels-only", action="store_true",
                        help="leave out the whole-command rows (ImageMagick alone takes minutes)")
    parser.add_argument("--cpu-time", action="store_true",
                        help="time the kernels by CPU time instead of wall time, on a busy machine")
    args = parser.parse_args()
    global CLOCK
    if args.cpu_time:
        CLOCK = time.process_time

    bench = os.path.join(args.build, "bench", "pelscan_bench")
    cli = os.path.join(args.build, "pelscan-cli")
    if not os.path.exists(bench):
        sys.exit(f"{bench} is missing: configure with -DPELSCAN_BUILD_BENCH=ON and build it")
    cv2.setNumThreads(1)  # the kernels run on one thread

    with tempfile.TemporaryDirectory() as folder:
        pixels = photo_like_8(SIDE)
        picture = os.path.join(folder, "in.bmp")
        write_8bit_bmp(picture, pixels)
        python = "/usr/bin/python3"

        ours = google_benchmark(bench, picture, args.runs,
                                "cpu_time" if args.cpu_time else "real_time")
        rows = []  # (what, anchor, anchor ms, pelscan ms)
        for degrees in (30, 90):
            rows.append((f"rotate {SIDE}^2 at {degrees} deg, one thread",
                         "OpenCV warpAffine NEAREST",
                         median_ms(opencv_rotation(pixels, degrees), args.runs),
                         ours[f"BM_Rotate/{SIDE}/{degrees}"]))
        calc_hist = median_ms(lambda: cv2.calcHist([pixels], [0], None, [256], [0, 256]), args.runs)
        bincount = median_ms(lambda: np.bincount(pixels.ravel(), minlength=256), args.runs)
        rows.append((f"frequency {SIDE}^2", "cv2.calcHist", calc_hist,
                     ours[f"BM_Frequency/{SIDE}"]))
        rows.append((f"frequency {SIDE}^2", "numpy.bincount", bincount,
                     ours[f"BM_Frequency/{SIDE}"]))

        if args.kernels_only:
            pass
        elif os.path.exists(cli):
            out = os.path.join(folder, "out.bmp")
            commands = {
                "pelscan": f"{cli} rotate {picture} 30 {out}",
                "magick": f"{imagemagick_convert()} {picture} -filter point -virtual-pixel black "
                          f"-distort SRT 30 {out}",
                "pillow": f"{python} -c \"from PIL import Image; "
                          f"Image.open('{picture}').rotate(30, Image.NEAREST).save('{out}')\"",
            }
            whole = hyperfine_medians(commands, args.runs, folder)
            rows.append(("whole command, rotate 30", "ImageMagick convert -distort SRT",
                         whole["magick"], whole["pelscan"]))
            rows.append(("whole command, rotate 30", "Pillow rotate NEAREST + save",
                         whole["pillow"], whole["pelscan"]))
        else:
            print(f"{cli} is missing: the whole-command rows are left out", file=sys.stderr)

    print(f"CPU: {cpu_model()}, {os.cpu_count()} logical CPUs; medians of {args.runs} runs")
    print(f"{'work':34} {'anchor':34} {'anchor ms':>10} {'pelscan ms':>10} {'ratio':>7}")
    for what, anchor, theirs, mine in rows:
        print(f"{what:34} {anchor:34} {theirs:10.1f} {mine:10.1f} {theirs / mine:7.2f}")


if __name__ == "__main__":
    main()
