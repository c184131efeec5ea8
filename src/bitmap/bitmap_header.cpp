#include "bitmap/bitmap_header.hpp"

#include <algorithm>

#include "bitmap/byte_order.hpp"
#include "bitmap/file_access.hpp"
#include "bitmap/text_format.hpp"

namespace pelscan {

namespace {

// U+FFFD: control characters and bytes without a single-byte meaning stay visible.
constexpr std::string_view kPlaceholder = "\xEF\xBF\xBD";

std::string utf8_of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace

std::string magic_byte_text(std::uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
    if (byte >= 0xA1 && byte <= 0xDF) return utf8_of(0xFF61 + (byte - 0xA1));
    return std::string(kPlaceholder);
}

BitmapHeader parse_bitmap_header(std::span<const std::uint8_t> bytes) {
    BitmapHeader header;
    std::array<std::int32_t, kHeaderFields.size()> values{};
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        const HeaderField& field = kHeaderFields[i];
        const auto offset = static_cast<std::size_t>(field.offset);
        if (offset + static_cast<std::size_t>(field.width) > bytes.size()) continue;  // past the end
        if (i == 0) {
            header.texts[i] = magic_byte_text(bytes[offset]) + magic_byte_text(bytes[offset + 1]);
            continue;
        }
        values[i] = field.width == 2 ? read_i16_le(bytes, offset) : read_i32_le(bytes, offset);
        header.texts[i] = decimal_text(values[i]);
    }
    BitmapHeaderInfo& info = header.info;
    info.bfSize = values[1];
    info.bfOffBits = values[4];
    info.biSize = values[5];
    info.biWidth = values[6];
    info.biHeight = values[7];
    info.biBitCount = static_cast<std::int16_t>(values[9]);
    info.biCompression = values[10];
    info.biClrUsed = values[14];
    return header;
}

BitmapHeader read_bitmap_header(const std::string& path) {
    const ReadOnlyFile file(path);
    const auto length = std::min<std::uint64_t>(file.size(), kHeadersSize);
    const std::vector<std::uint8_t> bytes = file.read_at(0, length);
    return parse_bitmap_header(bytes);
}

}  // namespace pelscan
