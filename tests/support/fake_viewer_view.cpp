/*
 * Plays the window in controller tests: the operations defined here pass through record(), which
 * appends them to `calls`, and what they are handed stays in public members for the test to read.
 * Dialogs take their answers from queues that the test fills beforehand, front first, one per
 * call; an empty queue answers as a cancelled dialog. Listings are built with the report
 * formatters, so a test compares finished text.
 */
#include "support/fake_viewer_view.hpp"

#include <algorithm>
#include <new>
#include <utility>

#include "controller/diff_listing.hpp"
#include "reports/check_report_text.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/index_frequency.hpp"

namespace pelscan::testing {

std::vector<std::string> FakeViewerView::ops() const {
    std::vector<std::string> out;
    for (const ViewCall& call : calls) out.push_back(call.op);
    return out;
}

std::vector<std::string> FakeViewerView::messages() const {
    std::vector<std::string> out;
    for (const ViewCall& call : calls) {
        if (call.op == "show_message") out.push_back(call.text);
    }
    return out;
}

int FakeViewerView::count(const std::string& op) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const ViewCall& c) { return c.op == op; }));
}

// The call is stored before the throw, so a test finds the failing operation as the last entry of
// `calls`. The throw repeats on every later call of that operation until bad_alloc_at is changed.
// Operations that record first and assign afterwards keep their old members when it throws, as a
// window that failed to draw would.
void FakeViewerView::record(ViewCall call) {
    calls.push_back(std::move(call));
    // Reads the stored entry because `call` has been moved from.
    if (!bad_alloc_at.empty() && calls.back().op == bad_alloc_at) throw std::bad_alloc();
}

void FakeViewerView::show_message(const std::string& text, bool critical) {
    record({"show_message", text, critical});
}

void FakeViewerView::beep() {
    record({"beep", ""});
}

std::string FakeViewerView::ask_open_path() {
    std::string answer;
    if (!open_answers.empty()) {
        answer = open_answers.front();
        open_answers.pop_front();
    }
    // The answer has already left the queue here, so a throw from record() still uses up one
    // scripted answer.
    record({"ask_open_path", answer});
    return answer;
}

std::string FakeViewerView::ask_save_path() {
    std::string answer;
    if (!save_answers.empty()) {
        answer = save_answers.front();
        save_answers.pop_front();
    }
    record({"ask_save_path", answer});
    return answer;
}

std::optional<FormRequest> FakeViewerView::ask_conversion_form(const FormEvaluator& evaluate) {
    // Recorded before the queue is touched: a throw here leaves form_answers whole, unlike in the
    // path dialogs.
    record({"ask_conversion_form", ""});
    if (form_answers.empty()) return std::nullopt;
    FormRequest answer = form_answers.front();
    form_answers.pop_front();
    // Only a picked form is evaluated, so form_verdicts gains one entry per answer used and none
    // for a cancelled dialog.
    form_verdicts.push_back(evaluate(answer));
    return answer;
}

std::string FakeViewerView::ask_conversion_path(const std::string& suggested) {
    // Kept in a member of its own because the recorded text holds the answer.
    suggested_conversion_path = suggested;
    std::string answer;
    if (!conversion_path_answers.empty()) {
        answer = conversion_path_answers.front();
        conversion_path_answers.pop_front();
    }
    record({"ask_conversion_path", answer});
    return answer;
}

// Shares save_answers with ask_save_path, so a test that reaches both dialogs must queue the
// answers in the order of the calls.
std::string FakeViewerView::ask_repair_path(const std::string& suggested) {
    std::string answer;
    if (!save_answers.empty()) {
        answer = save_answers.front();
        save_answers.pop_front();
    }
    record({"ask_repair_path", suggested});
    return answer;
}

void FakeViewerView::show_header(const BitmapHeaderInfo& shown_header) {
    record({"show_header", ""});
    header = shown_header;
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        // Keyed by name, so a second header overwrites the texts of the first.
        fields[std::string(kHeaderFields[i].name)] = header_field_text(header, i);
    }
}

void FakeViewerView::clear_listing() {
    record({"clear_listing", ""});
    // Only the text goes; colour_table, index_counts and check_report still hold the values last
    // handed over.
    listing.clear();
}

void FakeViewerView::show_colour_table(const ListedColourTable& table) {
    record({"show_colour_table", ""});
    colour_table = table;
    listing = colour_table_listing(table);
}

void FakeViewerView::show_index_frequency(const IndexCounts& counts) {
    record({"show_index_frequency", ""});
    index_counts = counts;
    listing = format_frequency_listing(counts);
}

void FakeViewerView::show_check_report(const CheckReport& report) {
    record({"show_check_report", ""});
    check_report = report;
    listing = check_summary_text(report.findings, kListingColumns) +
              check_listing_text(report.findings, kListingColumns);
}

void FakeViewerView::set_progress_text(const std::string& text) {
    record({"set_progress_text", text});
    progress = text;
}

void FakeViewerView::set_caption(const std::string& text) {
    record({"set_caption", text});
    caption = text;
}

void FakeViewerView::set_preview_size(double width, double height) {
    // The empty text and false fill the members that precede width and height in ViewCall.
    record({"set_preview_size", "", false, width, height});
    preview_width = width;
    preview_height = height;
}

void FakeViewerView::show_preview(const PreviewPicture& picture) {
    // The text is the picture's size in bytes, so 1078 bytes are recorded as "1078".
    record({"show_preview", std::to_string(picture.bytes.size())});
    shown = picture;
    shown_file.clear();
}

void FakeViewerView::show_file_preview(const std::string& path) {
    record({"show_file_preview", path});
    // A picture and a file exclude each other: show_preview empties shown_file, and this empties
    // `shown`.
    shown = PreviewPicture{};
    shown_file = path;
    // Runs last, so the callback already sees the new shown_file; an empty std::function would
    // throw if called.
    if (while_drawing_file) while_drawing_file();
}

std::string FakeViewerView::angle_text() {
    record({"angle_text", angle});
    return angle;
}

void FakeViewerView::quit() {
    record({"quit", ""});
    quit_called = true;
}

// Replaces the model but leaves structure_open as it was; only show_structure opens the window.
void FakeViewerView::refresh_structure(const StructureModel& model) {
    record({"refresh_structure", model.file_name});
    structure = model;
}

void FakeViewerView::show_structure(const StructureModel& model) {
    record({"show_structure", model.file_name});
    structure_open = true;
    structure = model;
}

void FakeViewerView::show_file_diff(const FileDiffResult& result) {
    record({"show_file_diff", result.b_path});
    file_diff = result;
    listing = diff_listing_text(result, kListingColumns);
}

ViewerView::PaletteExportChoice FakeViewerView::ask_palette_export_path() {
    PaletteExportChoice answer;
    if (!export_answers.empty()) {
        answer = export_answers.front();
        export_answers.pop_front();
    }
    // Only the path of the choice is recorded.
    record({"ask_palette_export_path", answer.path});
    return answer;
}

}  // namespace pelscan::testing
