#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelscan {

// Columns the UTF-8 character at `at` takes in the listing box's fixed-pitch
// font: ASCII and half-width katakana one, everything else two. `length`
// receives its length in bytes.
std::size_t listing_character_columns(std::string_view text, std::size_t at, std::size_t& length);

// Lays lines of a report (ending in LF) out for a listing box `columns`
// half-width characters wide, for the box not to break them itself. A line
// too long is broken at a space, where Japanese meets other text or after
// Japanese punctuation, and goes on indented two more columns than it
// started; an arrow "->" stays whole at the end of its line, as do numbers,
// names and Japanese words, unless one alone is wider than the box. Lines end
// with CR LF.
std::string lay_out_listing(std::string_view text, int columns);

}  // namespace pelscan
