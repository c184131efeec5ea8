#include "cli/png_writer.hpp"

#include <png.h>

#include <csetjmp>
#include <new>

namespace pelscan::cli {

namespace {

// Where libpng's output goes. libpng is C: nothing may throw through it, so a
// failed append is noted and the rest of the output ignored.
struct PngSink {
    std::vector<std::uint8_t>* bytes;
    bool failed;
};

extern "C" void append_to_sink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->failed) return;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
}

extern "C" void flush_nothing(png_structp) {}

// libpng reports errors by longjmp to here; only plain C data lives between
// the setjmp and the end of this function.
bool encode(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height, PngSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, append_to_sink, flush_nothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed over size: the pictures are small or written once.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    const std::size_t row_bytes = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, rgba + y * row_bytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> rgba_png(std::span<const std::uint8_t> rgba,
                                                  std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || rgba.size() != std::size_t{width} * height * 4) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    PngSink sink{&bytes, false};
    if (!encode(rgba.data(), width, height, &sink) || sink.failed) return std::nullopt;
    return bytes;
}

}  // namespace pelscan::cli
