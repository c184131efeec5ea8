"""Pictures of the public collection that Pillow 9.4 decodes wrongly, and the
picture Pillow gives for a file with a stand-in where it is at fault.
Import it after the caller has found Pillow."""

import os

from PIL import Image

# Each with a file of the collection that holds the same picture in a form
# Pillow reads correctly. RLE4: Pillow puts index 0 in every second pixel of
# literal runs.
PILLOW_FAULTS = {"pal4rle.bmp": "pal4.bmp"}


def pillow_image(path):
    """The picture as Pillow decodes it, from the stand-in where Pillow is at fault."""
    name = os.path.basename(path)
    image = Image.open(os.path.join(os.path.dirname(path), PILLOW_FAULTS.get(name, name)))
    image.load()
    return image
