#include "reports/format_identity.hpp"

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"

namespace pelscan {

namespace {

// The identifiers are those of PRONOM, The National Archives' registry of
// formats: fmt/115 "Windows Bitmap 2.0" (its record says OS/2 Bitmap 1.0 is
// the same format, so x-fmt/25 "OS/2 Bitmap 1.0" is deprecated in its
// favour), fmt/116 "Windows Bitmap 3.0", fmt/117 "Windows Bitmap 3.0 NT",
// fmt/118 "Windows Bitmap 4.0", fmt/119 "Windows Bitmap 5.0" and x-fmt/270
// "OS/2 Bitmap 2.0". fmt/114 "Windows Bitmap 1.0" has no file header and so
// never starts with a signature. The 52- and 56-byte headers and OS/2 bitmap
// arrays have no record of their own.
struct VersionRow {
    const char* name;
    const char* version;
    const char* puid;
};

VersionRow version_row(const BmpLayout& layout) {
    const bool bit_fields = layout.compression_is(bmp::Compression::bitfields) ||
                            layout.compression_is(bmp::Compression::alpha_bitfields);
    switch (layout.kind) {
        case HeaderKind::core:
            return {"Windows Bitmap", "Windows 2.x or OS/2 1.x (PRONOM has one record for both)",
                    "fmt/115"};
        case HeaderKind::os2:
            return {"OS/2 Bitmap", "OS/2 2.x", "x-fmt/270"};
        case HeaderKind::info:
            if (bit_fields) return {"Windows Bitmap", "Windows NT 3.x bit fields", "fmt/117"};
            return {"Windows Bitmap", "Windows 3.x", "fmt/116"};
        case HeaderKind::v2:
            return {"Windows Bitmap", "bit fields in a 52-byte header (no PRONOM record)", ""};
        case HeaderKind::v3:
            return {"Windows Bitmap", "bit fields in a 56-byte header (no PRONOM record)", ""};
        case HeaderKind::v4:
            return {"Windows Bitmap", "Windows 95 V4", "fmt/118"};
        case HeaderKind::v5:
            return {"Windows Bitmap", "Windows 98 V5", "fmt/119"};
        case HeaderKind::unknown:
            break;
    }
    return {"Windows Bitmap", "", ""};
}

FormatIdentity from_layout(const BmpLayout& layout) {
    const VersionRow row = version_row(layout);
    FormatIdentity identity{row.name, row.version, row.puid, "image/bmp", ""};
    if (layout.kind != HeaderKind::unknown) identity.header = header_kind_name(layout.kind);
    return identity;
}

}  // namespace

FormatIdentity identify_format(std::span<const std::uint8_t> head, std::int64_t file_size) {
    if (starts_os2_bitmap_array(head)) {
        FormatIdentity identity{"OS/2 Bitmap Array", "OS/2 bitmap array (no PRONOM record)", "",
                                "image/bmp", ""};
        const std::int64_t base = picture_base(head);
        if (base < 0 || base >= static_cast<std::int64_t>(head.size())) return identity;
        const FormatIdentity first = from_layout(
            read_bmp_layout(head.subspan(static_cast<std::size_t>(base)), file_size, base));
        if (!first.version.empty()) identity.version = "OS/2 bitmap array of " + first.version;
        identity.header = first.header;
        return identity;
    }
    if (!has_bmp_signature(head)) return {};
    return from_layout(read_bmp_layout(head, file_size));
}

}  // namespace pelscan
