/*
 * Takes the previewed picture through a chosen form into a new file. The bytes are read into a
 * SourcePicture once, and both the dialog's trial choices and the final conversion work from it.
 * Each step can end the command, and the write comes last, so a cancelled dialog or a refused
 * conversion leaves the disk as it was.
 */
#include "bitmap/files/file_access.hpp"
#include "bitmap/text/text_format.hpp"
#include "controller/conversion_words.hpp"
#include "controller/picture_conversion.hpp"
#include "controller/suggested_name.hpp"
#include "controller/viewer_controller.hpp"
#include "conversions/picture_census.hpp"
#include "conversions/source_picture.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// Words a conversion that gave no file. `converted` is listed only to complete the switch and
// would get the not-proven text, so call this after ruling it out.
std::string refusal_words(const ConversionResult& result) {
    switch (result.outcome) {
        case ConversionOutcome::lossy:
            return std::string(messages::kConvertLossy) + form_words(result.choice.form) + "\n" +
                   loss_words(result.choice.loss);
        case ConversionOutcome::mistake:
            return std::string(messages::kConvertNotAForm);
        case ConversionOutcome::too_large:
            return std::string(messages::kConvertTooLarge);
        case ConversionOutcome::unreadable:
            return std::string(messages::kConvertUnreadable);
        case ConversionOutcome::not_proven:
        case ConversionOutcome::converted:
            break;
    }
    return std::string(messages::kConvertNotProven);
}

}  // namespace

// The picture the preview shows (the opened file, or the working copy a
// conversion made) in a form the user chooses, to a new file; never over the
// opened file.
void ViewerController::convert_and_save() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        if (!load_opened_file()) return;
        if (preview_.empty()) return refuse(Refusal::no_file);
        const SourcePicture source = read_source_picture(preview_.bytes);
        if (!source.readable()) {
            view_.show_message(std::string(messages::kConvertUnreadable), false);
            return;
        }
        // Counted once before the dialog opens, so that each form the user tries is judged from
        // the same census.
        const PictureCensus census = take_census(source.image, false);
        // The callback holds `source` and `census` by reference; the view may call it only until
        // ask_conversion_form returns.
        const std::optional<FormRequest> request = view_.ask_conversion_form(
            [&](const FormRequest& r) { return choose_form(r, source, census); });
        if (!request) return;
        const std::string out =
            view_.ask_conversion_path(suggested_name(current_path_, "-converted.bmp"));
        if (out.empty()) return;
        // Checked before converting, so a refused path costs no work, and before the write, which
        // would replace the opened file.
        if (same_file(out, current_path_)) {
            view_.show_message(std::string(messages::kRepairOverOpenedFile), false);
            return;
        }
        const ConversionResult result = convert_picture(source, *request);
        if (result.outcome != ConversionOutcome::converted) {
            view_.show_message(refusal_words(result), false);
            return;
        }
        // The whole result is already in memory here, so an existing file at `out` is touched only
        // after the conversion has succeeded.
        write_file_replacing(out, result.bytes);
        view_.show_message(
            std::string(messages::kConvertSaved) + form_words(result.choice.form) + "・" +
                grouped_decimal_text(static_cast<std::int64_t>(result.bytes.size())) +
                std::string(messages::kConvertBytesUnit),
            false);
    });
}

}  // namespace pelscan
