"""What several benchmark scripts share: the processor's name for their
headings and the ImageMagick policy that lets it hold large pictures."""

import platform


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
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
</policymap>
"""
