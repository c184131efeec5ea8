#pragma once

#include <string>

#include "controller/file_diff_result.hpp"

namespace pelscan {

// ファイルと比較's report as the listing box shows it: in Japanese, the
// regions named as the structure window names them, the two files by their
// names, laid out for a box `columns` half-width characters wide with every
// arrow whole. Lines end with CR LF.
std::string diff_listing_text(const FileDiffResult& result, int columns);

}  // namespace pelscan
