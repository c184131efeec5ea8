/*
 * Decodes PNG and JPEG streams held in memory into RGBA rows through libpng and libjpeg. Both
 * libraries report errors by a long jump, so the functions that start a stream and read its rows
 * set their own setjmp first, and the jump lands in a frame that is still live. Decoding builds
 * the stream object, starts it, sizes a buffer from the result and then reads rows. The buffer and
 * the row count belong to the outer decode function, so rows handed out before an error still
 * count.
 */
#include "bitmap/decoding/embedded_stream.hpp"

#include <png.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace pelscan {

using RowFn = std::function<void(std::int64_t, std::span<const std::uint8_t>)>;

namespace {

// ---- PNG ----------------------------------------------------------------

struct PngInput {
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
};

// Compares `n` with what is left rather than adding it to `at`, so the test cannot overflow. With
// 100 bytes and `at` at 96, a request for 8 exceeds the 4 left and jumps out through png_error
// before anything is copied.
void png_read_from_span(png_structp png, png_bytep out, std::size_t n) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (n > input->data.size() - input->at) png_error(png, "stream cut short");
    std::memcpy(out, input->data.data() + input->at, n);
    input->at += n;
}

void png_quiet(png_structp, png_const_charp) {}

// Back to the setjmp of the function that called into libpng, without a word on stderr.
[[noreturn]] void png_fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// libpng's state for one stream; errors long-jump back into the functions
// below, which keep nothing in locals across the jump.
class PngStream {
  public:
    // Each step runs only if the one before gave a pointer, so a non-null info_ means the stream
    // is fully set up, which is all usable() has to test. libpng keeps the address of input_, so
    // the object must stay where it is.
    explicit PngStream(std::span<const std::uint8_t> data) : input_{data, 0} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ != nullptr) png_set_read_fn(png_, &input_, png_read_from_span);
    }
    ~PngStream() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;
    bool usable() const { return info_ != nullptr; }
    png_structp png() { return png_; }
    png_infop info() { return info_; }

  private:
    PngInput input_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Reads the header and sets every picture to 8-bit RGBA rows.
bool png_start(PngStream& s, EmbeddedSize& size, int& passes) {
    // A jump returns here with a nonzero value. The results go through references to the caller's
    // objects, not through locals of this frame.
    if (setjmp(png_jmpbuf(s.png()))) return false;
    png_read_info(s.png(), s.info());
    size.width = png_get_image_width(s.png(), s.info());
    size.height = png_get_image_height(s.png(), s.info());
    // Palettes, grey below 8 bits and transparency chunks are expanded, 16-bit samples are cut to
    // 8, and grey becomes RGB. The 0xFF filler is added only where the picture has no alpha of its
    // own.
    png_set_expand(s.png());
    png_set_strip_16(s.png());
    png_set_gray_to_rgb(s.png());
    png_set_add_alpha(s.png(), 0xFF, PNG_FILLER_AFTER);
    // Must come before png_read_update_info, which fixes the row layout from the settings made so
    // far. The result is 1 for a plain picture and 7 for an interlaced one.
    passes = png_set_interlace_handling(s.png());
    png_read_update_info(s.png(), s.info());
    // Callers size their buffers as four bytes a pixel, so any other row length is refused here: a
    // width of 3 must give 12.
    return png_get_rowbytes(s.png(), s.info()) == static_cast<std::size_t>(size.width) * 4;
}

// Reads every pass into `rows` (one row, or the whole picture when interlaced),
// counting in `done` the rows that are final.
void png_rows(PngStream& s, int passes, std::int64_t height, std::uint8_t* rows,
              std::size_t row_bytes, const RowFn& row, std::int64_t& done) {
    if (setjmp(png_jmpbuf(s.png()))) return;
    // The one row buffer is overwritten by the next read, so `row` has to use its bytes before it
    // returns.
    if (passes == 1) {
        for (std::int64_t y = 0; y < height; ++y) {
            png_read_row(s.png(), rows, nullptr);
            row(y, {rows, row_bytes});
            done = y + 1;
        }
        return;
    }
    // An interlaced pass fills in only some pixels and libpng merges them into what the row
    // already holds, so the whole picture stays in memory. No row is final until the last pass,
    // and an error in any pass leaves `done` at 0.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::int64_t y = 0; y < height; ++y) {
            png_read_row(s.png(), rows + static_cast<std::size_t>(y) * row_bytes, nullptr);
        }
    }
    for (std::int64_t y = 0; y < height; ++y) {
        row(y, {rows + static_cast<std::size_t>(y) * row_bytes, row_bytes});
        done = y + 1;
    }
}

std::int64_t decode_png(std::span<const std::uint8_t> stream, const RowFn& row) {
    PngStream s(stream);
    EmbeddedSize size;
    int passes = 1;
    if (!s.usable() || !png_start(s, size, passes)) return 0;
    const auto row_bytes = static_cast<std::size_t>(size.width) * 4;
    // Allocated here rather than in png_rows, so a jump never passes over the vector's destructor.
    // A 100 by 50 picture takes 400 bytes in one pass and 20000 when interlaced.
    std::vector<std::uint8_t> rows(passes == 1 ? row_bytes
                                               : row_bytes * static_cast<std::size_t>(size.height));
    std::int64_t done = 0;
    png_rows(s, passes, size.height, rows.data(), row_bytes, row, done);
    return done;
}

// ---- JPEG ---------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: jpeg_fail gets a pointer to it and casts that to the whole
    // struct to reach `jump`.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, hence the jump.
void jpeg_fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void jpeg_quiet(j_common_ptr) {}

// Holds the decompressor with the error manager it points to. info_.err is an address inside this
// same object, so a copy would point into the original.
class JpegStream {
  public:
    explicit JpegStream(std::span<const std::uint8_t> data) : data_(data) {
        // jpeg_std_error fills in the whole table, so the two handlers are replaced after it, and
        // `err` must be set before jpeg_create_decompress, which reports through it.
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = jpeg_fail;
        errors_.manager.output_message = jpeg_quiet;
        jpeg_create_decompress(&info_);
    }
    ~JpegStream() { jpeg_destroy_decompress(&info_); }
    JpegStream(const JpegStream&) = delete;
    JpegStream& operator=(const JpegStream&) = delete;
    jpeg_decompress_struct& info() { return info_; }
    std::span<const std::uint8_t> data() const { return data_; }
    std::jmp_buf& jump() { return errors_.jump; }

  private:
    std::span<const std::uint8_t> data_;
    JpegErrors errors_{};
    jpeg_decompress_struct info_{};
};

bool jpeg_header(JpegStream& s, EmbeddedSize& size) {
    if (setjmp(s.jump())) return false;
    // Set here, under the setjmp: libjpeg refuses an empty source by
    // jumping, and before the first setjmp there is nowhere to jump to.
    // The source is only read; libjpeg's signature predates const.
    jpeg_mem_src(&s.info(), const_cast<unsigned char*>(s.data().data()),
                 static_cast<unsigned long>(s.data().size()));
    // TRUE demands a picture: a stream that holds only tables is an error and ends in the false
    // return above.
    jpeg_read_header(&s.info(), TRUE);
    size.width = s.info().image_width;
    size.height = s.info().image_height;
    return true;
}

bool jpeg_start(JpegStream& s) {
    if (setjmp(s.jump())) return false;
    // jpeg_read_header picks a default output colour space, so this is set after it and before
    // decompression starts. A colour space libjpeg cannot turn into RGBA jumps back to the setjmp.
    s.info().out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&s.info());
    return s.info().output_components == 4;
}

void jpeg_rows(JpegStream& s, std::uint8_t* buffer, std::size_t row_bytes, const RowFn& row,
               std::int64_t& done) {
    if (setjmp(s.jump())) return;
    while (s.info().output_scanline < s.info().output_height) {
        JSAMPROW line = buffer;
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const std::int64_t y = s.info().output_scanline;
        if (jpeg_read_scanlines(&s.info(), &line, 1) != 1) return;
        row(y, {buffer, row_bytes});
        done = y + 1;
    }
}

std::int64_t decode_jpeg(std::span<const std::uint8_t> stream, const RowFn& row) {
    JpegStream s(stream);
    EmbeddedSize size;
    // The order matters: jpeg_start needs the header read, and output_width below is set only once
    // decompression has started.
    if (!jpeg_header(s, size) || !jpeg_start(s)) return 0;
    const auto row_bytes = static_cast<std::size_t>(s.info().output_width) * 4;
    std::vector<std::uint8_t> buffer(row_bytes);
    std::int64_t done = 0;
    jpeg_rows(s, buffer.data(), row_bytes, row, done);
    return done;
}

}  // namespace

std::optional<EmbeddedSize> embedded_size(EmbeddedFormat format,
                                          std::span<const std::uint8_t> stream) {
    EmbeddedSize size;
    if (format == EmbeddedFormat::png) {
        PngStream s(stream);
        int passes = 1;
        if (!s.usable() || !png_start(s, size, passes)) return std::nullopt;
    } else {
        JpegStream s(stream);
        // A JPEG is asked for its header only, while a PNG must also pass the row layout check in
        // png_start.
        if (!jpeg_header(s, size)) return std::nullopt;
    }
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

std::int64_t decode_embedded(EmbeddedFormat format, std::span<const std::uint8_t> stream,
                             const RowFn& row) {
    return format == EmbeddedFormat::png ? decode_png(stream, row) : decode_jpeg(stream, row);
}

}  // namespace pelscan
