#include "reports/header_reading.hpp"

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/colour_space.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

BmpLayout read_headers_and_table(PartialFile& file, HeaderReading reading) {
    file.read(0, kLayoutHeadSize);
    if (starts_os2_bitmap_array(file.bytes())) {
        // Arrays hold small icons and pointers; their elements lie anywhere.
        file.read(0, file.size());
        return read_bmp_layout(file.bytes());
    }
    BmpLayout layout = read_bmp_layout(file.bytes());
    file.read(layout.table_offset, layout.table_end() - layout.table_offset);
    // A linked profile's name or an embedded profile, as far as the file holds it.
    const ProfilePlace profile = read_colour_space(layout).profile;
    if (profile.in_file) file.read(profile.offset, profile.size);
    if (reading == HeaderReading::with_coded_pixels && layout.pixel_offset < file.size()) {
        std::int64_t end = layout.pixel_offset;
        const PixelForm codes = run_length_form(layout);
        if (codes != PixelForm::none) {
            FileSource source(file.path());
            end = rle_stream_extent(source, layout.pixel_offset, pixel_form_traits(codes)).end;
        } else if (layout.is_os2_huffman()) {
            end = file.size();
        }
        file.read(layout.pixel_offset, end - layout.pixel_offset);
    }
    return layout;
}

}  // namespace pelscan
