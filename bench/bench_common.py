"""What several benchmark scripts share: the processor's name for their
headings, the ImageMagick policy that lets it hold large pictures, the
photo-like 8-bit picture and its BMP writer, and whole-process timing."""

import platform
import re
import statistics
import subprocess
import time


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


# Debian's ImageMagick policy caps its pixel cache at 256 MiB of memory and 1 GiB
# of disk, too little for two 8192 x 8192 pictures at 8 bytes a pixel; a policy
# file in MAGICK_CONFIGURE_PATH raises the caps for the run only.
MAGICK_POLICY = """<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
</policymap>
"""


def photo_like_8(side):
    """Smooth gradients with a little noise, as indices: runs of equal or near
    indices occur as in real pictures."""
    import numpy as np
    rng = np.random.default_rng(2024)
    y, x = np.mgrid[0:side, 0:side]
    smooth = (x // 16 + (y // 24) * 3 + ((x * y) >> 18)) % 256
    noise = rng.integers(0, 8, size=(side, side))
    return ((smooth + noise) % 256).astype(np.uint8)


GREY_PALETTE = bytes(b for v in range(256) for b in (v, v, v, 0))
COLOUR_PALETTE = bytes(b for v in range(256) for b in (v, (v * 3) & 255, 255 - v, 0))


def write_8bit_bmp(path, pixels, palette=GREY_PALETTE):
    """Bottom-up 8-bit BMP with a 256-entry palette; matrix row 0 is the first
    stored row."""
    import numpy as np
    height, width = pixels.shape
    stride = (width + 3) // 4 * 4
    offset = 14 + 40 + len(palette)
    size = offset + stride * height
    header = b"BM" + size.to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little", signed=True) + \
        height.to_bytes(4, "little", signed=True) + (1).to_bytes(2, "little") + \
        (8).to_bytes(2, "little") + bytes(4) + (stride * height).to_bytes(4, "little") + \
        (2835).to_bytes(4, "little") * 2 + (256).to_bytes(4, "little") * 2
    rows = np.zeros((height, stride), np.uint8)
    rows[:, :width] = pixels
    with open(path, "wb") as f:
        f.write(header + info + palette)
        f.write(rows.tobytes())


def median_process_ms(command, runs):
    """The median wall time of RUNS runs of a whole process, after one run that
    warms the page cache and the program."""
    subprocess.run(command, check=True)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True)
        times.append((time.perf_counter() - start) * 1e3)
    return statistics.median(times)


def peak_rss_kb(command, check=True):
    """Peak resident memory of one run, from /usr/bin/time -v; with check=False
    a failing exit status is accepted (check exits 1 when a file has an error)."""
    report = subprocess.run(["/usr/bin/time", "-v"] + command, check=check,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1))
