#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <span>

#include "bitmap/files/byte_source.hpp"

namespace pelscan::ui {

// Raises Qt's image allocation limit so that an embedded JPEG or PNG picture
// of up to 16384 x 16384 can be decoded.
void allow_large_previews();

// The picture the preview shows for a file's bytes: the BMP decoder's picture,
// reduced while it is decoded so that it is no larger than `box` (a side
// longer than the box's becomes as long; an empty box keeps the full size),
// with undefined pixels transparent; or an embedded JPEG or PNG picture as
// Qt's readers decode it. A null image when there is nothing to show: the
// file cannot be decoded, or the file defines none of its pixels.
QImage decode_preview(std::span<const std::uint8_t> bytes, QSize box = {});

// The same from a file read as it is decoded (a window at a time), so that a
// large file is never held whole: only an embedded stream is read whole.
QImage decode_preview(ByteSource& source, QSize box = {});

}  // namespace pelscan::ui
