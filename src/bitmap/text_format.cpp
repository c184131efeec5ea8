#include "bitmap/text_format.hpp"

namespace pelscan {

std::string decimal_text(std::int64_t value) { return std::to_string(value); }

std::string spaced_decimal_text(std::int64_t value) {
    std::string text = decimal_text(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

std::string right_aligned(std::string_view text, std::size_t n) {
    std::string out;
    if (text.size() < n) out.assign(n - text.size(), ' ');
    out.append(text);
    return out;
}

}  // namespace pelscan
