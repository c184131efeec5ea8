/*
 * Prints the statistics of one picture as text or as a JSON line. run_stats takes the figures from
 * picture_statistics and goes on only when the pixels were decoded; stats_text and stats_json then
 * lay out the same PictureStatistics. Both split on the picture's kind: an indexed picture is told
 * by a count for each index, a direct one by its distinct colours, the top ones and a range for
 * each channel.
 */
#include "cli/stats_command.hpp"

#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/alpha_json.hpp"
#include "cli/console_view.hpp"
#include "cli/json_line.hpp"
#include "reports/alpha_description.hpp"
#include "reports/picture_statistics.hpp"
#include "reports/pixel_channels.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

// Same order as the names in stats_text and the channels of DirectColourSummary, since one index
// picks from all of them.
constexpr const char* kChannelKeys[4] = {"red", "green", "blue", "alpha"};

// Red, green and blue, and alpha when the file gives the pixels one.
int channel_count(const PictureStatistics& stats) {
    // Alpha is the last of the four, so leaving it out only shortens the loops.
    return stats.report.has_alpha ? 4 : 3;
}

std::string line(std::string_view name, std::string_view value) {
    return std::string(name) + '\t' + std::string(value) + '\n';
}

std::string stats_text(const PictureStatistics& stats) {
    const bool indexed = stats.kind == PictureKind::indexed;
    std::string text =
        line(messages::kStatsKind,
             std::string(indexed ? messages::kStatsIndexed : messages::kStatsDirect) + " (" +
                 decimal_text(stats.report.layout.bit_count) + " " +
                 std::string(messages::kStatsBits) + ")");
    const PixelFormTraits& form = pixel_form_traits(stats.report.form);
    // An empty text drops the whole row and not just its value.
    if (const std::string_view channels = pixel_channels_japanese(form); !channels.empty()) {
        text += line(messages::kStatsPixelChannels, channels);
    }
    text += line(messages::kStatsPixels, decimal_text(stats.pixels));
    text += line(messages::kStatsUndefined, decimal_text(stats.undefined));
    if (indexed) {
        text += line(messages::kStatsOutOfRange, decimal_text(stats.out_of_range));
        std::string unused;
        // Indexes 3, 7 and 9 read "3 7 9"; with none unused the row shows kStatsNone, so it is
        // never blank.
        for (const int index : stats.unused) {
            if (!unused.empty()) unused += ' ';
            unused += decimal_text(index);
        }
        text += line(messages::kStatsUnused, unused.empty() ? messages::kStatsNone : unused);
        // The frequency listing's own layout: index and count right-aligned to 4 and 8.
        text += std::string(messages::kStatsCounts) + '\n';
        for (std::size_t i = 0; i < stats.counts.size(); ++i) {
            text += right_aligned(spaced_decimal_text(static_cast<std::int64_t>(i)), 4);
            text += right_aligned(spaced_decimal_text(stats.counts[i]), 8);
            text += '\n';
        }
        // An indexed picture ends here; stats.direct is read for the other kind only.
        return text;
    }
    const DirectColourSummary& direct = stats.direct;
    text += line(messages::kStatsDistinct, decimal_text(direct.distinct));
    text += std::string(messages::kStatsTop) + '\n';
    for (const ColourCount& colour : direct.top) {
        text += line(colour_hex_text(colour.rgb), decimal_text(colour.count));
    }
    // Without a defined pixel there is no least, greatest or mean value, so the table is left out
    // together with its heading.
    if (direct.defined_pixels == 0) return text;
    text += std::string(messages::kStatsChannels) + '\n';
    const std::string_view names[4] = {messages::kStatsRed, messages::kStatsGreen,
                                       messages::kStatsBlue, messages::kStatsAlpha};
    for (int c = 0; c < channel_count(stats); ++c) {
        const ChannelSummary& channel = direct.channels[static_cast<std::size_t>(c)];
        // Four columns, so line() does not fit. A channel from 0 to 255 with a mean of 127.5 gives
        // its name, then 0, 255 and 127.50, with tabs between.
        text += std::string(names[c]) + '\t' + decimal_text(channel.min) + '\t' +
                decimal_text(channel.max) + '\t' + fixed_text(channel.mean, 2) + '\n';
    }
    return text;
}

Json stats_json(const std::string& file, const PictureStatistics& stats) {
    Json object = file_object(file);
    if (stats.kind == PictureKind::indexed) {
        object["kind"] = "indexed";
        // The position in the array is the index itself: the entry at position 3 is the count for
        // index 3.
        object["counts"] = stats.counts;
        object["undefined"] = stats.undefined;
        object["out_of_range"] = stats.out_of_range;
        object["unused"] = stats.unused;
        return object;
    }
    const DirectColourSummary& direct = stats.direct;
    object["kind"] = "direct";
    if (const std::string_view channels = pixel_channels_text(pixel_form_traits(stats.report.form));
        !channels.empty()) {
        object["pixel_channels"] = channels;
    }
    object["undefined"] = stats.undefined;
    object["distinct"] = direct.distinct;
    Json top = Json::array();
    for (const ColourCount& colour : direct.top) {
        top.push_back(Json{{"colour", colour_hex_text(colour.rgb)}, {"count", colour.count}});
    }
    object["top"] = std::move(top);
    // Null tells a reader that the channels have no values, while the key itself stays present.
    // Alpha may still be told, because it comes from the decoding report and not from the channel
    // figures.
    if (direct.defined_pixels == 0) {
        object["channels"] = nullptr;
        if (alpha_worth_telling(stats.report.alpha))
            object["alpha"] = alpha_json(stats.report.alpha);
        return object;
    }
    Json channels = Json::object();
    for (int c = 0; c < channel_count(stats); ++c) {
        const ChannelSummary& channel = direct.channels[static_cast<std::size_t>(c)];
        // The mean is passed on as it is, without the rounding to two decimals that the text form
        // does.
        channels[kChannelKeys[c]] =
            Json{{"min", channel.min}, {"max", channel.max}, {"mean", channel.mean}};
    }
    object["channels"] = std::move(channels);
    if (alpha_worth_telling(stats.report.alpha)) object["alpha"] = alpha_json(stats.report.alpha);
    return object;
}

}  // namespace

int run_stats(const StatsCall& call, const Terminal& terminal) {
    FileSource source(call.file);
    const PictureStatistics stats = picture_statistics(source);
    // Nothing has gone to standard output yet, so a program reading it gets no half-made
    // statistics, only the exit status.
    if (!stats.report.decoded) {
        terminal.err << console_lines(messages::kCannotReadPixels);
        const std::string why = decode_outcome_text(stats.report);
        // The reason is a second message of its own, left out when the outcome has no text.
        if (!why.empty()) terminal.err << console_lines(why);
        terminal.err << std::flush;
        return kExitRefused;
    }
    terminal.out << (call.json ? json_line(stats_json(call.file, stats)) : stats_text(stats))
                 << std::flush;
    // Checked after the flush, because a full disk may show only once the buffer is written out;
    // without this a cut-off result would still exit with success.
    if (!terminal.out) {
        terminal.err << console_lines(messages::file_message(messages::kCannotWrite, "stdout"));
        return kExitRefused;
    }
    return kExitSuccess;
}

}  // namespace pelscan::cli
