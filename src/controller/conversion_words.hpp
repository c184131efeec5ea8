#pragma once

#include <string>

#include "conversions/form_choice.hpp"

namespace pelscan {

// The window's words for a form and for what a picture would lose in it:
// "40 バイト (Windows 3.x)・8 ビット・RLE8".
std::string form_words(const BmpForm& form);
std::string loss_words(const FormLoss& loss);
// The dialog's line for a choice: lossless and the form, or why not.
std::string choice_words(const FormChoice& choice);

}  // namespace pelscan
