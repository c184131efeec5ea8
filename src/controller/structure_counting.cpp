/*
 * Makes a large file's structure model in two steps, so that its headers can be shown before its
 * pixels are counted. The first model comes from the headers alone and carries a
 * StructureCounting, whose run() decodes the rows and builds a second, whole model from the same
 * file. The mutex guards the result and the changed flag, which other threads may ask for
 * meanwhile.
 */
#include "controller/structure_counting.hpp"

#include "controller/structure_model_builder.hpp"
#include "reports/check_input.hpp"
#include "reports/check_report.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// Rows between two questions to `progress`.
constexpr std::int64_t kRowsBetweenReports = 64;

struct Stopped {};

}  // namespace

StructureModel build_file_structure_model(std::shared_ptr<const ReadOnlyFile> file,
                                          std::shared_ptr<const FilePictureRows> picture,
                                          std::string file_name) {
    // The headers, masks, colour table and profile; the plain rows stay unread.
    const CheckInput input(*file, PixelFindings::decoded_apart);
    const std::span<const std::uint8_t> bytes = input.bytes();
    const BmpLayout layout = read_bmp_layout(bytes);
    FileAnalysis analysis;
    analysis.byte_map = map_bytes(bytes, layout);
    const bool findings_now = !pixels_can_hold_fault(layout);
    if (findings_now) analysis.check = check_bmp(bytes);
    StructureModel model = build_structure_model(bytes, analysis, std::move(file_name));
    if (!findings_now) model.check_summary = std::string(messages::kCountingPixels);
    // The statistics are still empty here, so a count of 0 would wrongly read as an unused colour.
    for (StructureSwatch& swatch : model.swatches) swatch.counted = false;
    model.bytes = FileBytes(file);
    model.file_picture = std::move(picture);
    // The counting keeps a copy of the model, so bytes and file_picture must be set before this.
    // In that copy `counting` is still null, which keeps the two from owning each other.
    model.counting = std::make_shared<StructureCounting>(std::move(file), model);
    return model;
}

StructureCounting::StructureCounting(std::shared_ptr<const ReadOnlyFile> file, StructureModel first)
    : file_(std::move(file)), first_(std::move(first)) {}

std::shared_ptr<const StructureModel> StructureCounting::run(
    const std::function<bool(double)>& progress) {
    // A stopped pass leaves no result, so the next run starts again at the first row.
    if (auto done = result()) return done;
    FileSource source(file_);
    PictureCounter counter;
    std::int64_t rows = 0;
    std::int64_t height = 1;
    DecodeReport report;
    try {
        report = decode_bmp_rows(
            source,
            [&](const DecodeReport& start) { height = std::max<std::int64_t>(1, start.height); },
            [&](const DecodedRow& row) {
                counter.take(row);
                // For 200 rows this reports 0.32, 0.64 and 0.96; the 1.0 follows once the model is
                // stored.
                if (++rows % kRowsBetweenReports == 0 &&
                    !progress(static_cast<double>(rows) / static_cast<double>(height))) {
                    // Leaves the decoder from inside its row callback; caught just below.
                    throw Stopped{};
                }
            },
            RowColours::indices_if_indexed);
    } catch (const Stopped&) {
        return nullptr;
    }
    FileAnalysis analysis;
    analysis.statistics = counter.finish(report);
    const CheckInput input(*file_, PixelFindings::decoded_apart);
    const std::span<const std::uint8_t> bytes = input.bytes();
    analysis.byte_map = map_bytes(bytes, read_bmp_layout(bytes));
    analysis.check = check_bmp(bytes, report, analysis.byte_map);
    // Asked after the last read, so that counts mixed from two states of the file are not handed
    // out.
    if (!file_->unchanged()) {
        const std::lock_guard lock(mutex_);
        changed_ = true;
        return nullptr;
    }
    auto model =
        std::make_shared<StructureModel>(build_structure_model(bytes, analysis, first_.file_name));
    // The builder set bytes from the local input's view; the first model's read from the file
    // instead.
    model->bytes = first_.bytes;
    model->file_picture = first_.file_picture;
    {
        const std::lock_guard lock(mutex_);
        result_ = model;
    }
    progress(1.0);
    return model;
}

std::shared_ptr<const StructureModel> StructureCounting::result() const {
    const std::lock_guard lock(mutex_);
    return result_;
}

bool StructureCounting::file_changed() const {
    const std::lock_guard lock(mutex_);
    return changed_;
}

}  // namespace pelscan
