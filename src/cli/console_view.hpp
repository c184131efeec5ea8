#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/progress_line.hpp"
#include "controller/viewer_view.hpp"

namespace pelscan::cli {

// The controller's view for a terminal run: dialogs are answered from the
// command line, what the window would show is kept for printing, and every
// message box or beep is kept as the refusal of the run.
class ConsoleView : public ViewerView {
public:
    // `open_path` answers the Open dialog, `angle` is the text of the angle box.
    // Progress captions go to `progress` as one updating line; null prints none.
    ConsoleView(std::string open_path, std::string angle, std::ostream* progress);

    void show_message(const std::string& text, bool critical) override;
    void beep() override;
    std::string ask_open_path() override;
    std::string ask_save_path() override;
    void set_field_text(const std::string& box, const std::string& text) override;
    void set_listing_text(const std::string& text) override;
    void repaint_listing() override {}
    void set_progress_text(const std::string& text) override;
    void set_caption(const std::string&) override {}
    void set_preview_size(double, double) override {}
    void show_preview(const PreviewPicture&) override {}
    std::string angle_text() override;
    void quit() override {}

    // The text of a field box; empty if the box was never set.
    std::string field_text(std::string_view box) const;
    const std::string& listing() const { return listing_; }

    bool refused() const { return beeped_ || !messages_.empty(); }
    // The messages shown, LF line breaks, each ending with LF; for a beep
    // without a message, a short text saying so.
    std::string refusal_text() const;

    // Ends the updating progress line, so later output starts on a line of its own.
    void end_progress();

private:
    std::string open_path_;
    std::string angle_;
    ProgressLine progress_;
    std::map<std::string, std::string, std::less<>> fields_;
    std::string listing_;
    std::vector<std::string> messages_;
    bool beeped_ = false;
};

// CR LF becomes LF; lone CR and LF stay.
std::string lf_line_breaks(std::string_view text);
// The text with LF line breaks and a final LF.
std::string console_lines(std::string_view text);

}  // namespace pelscan::cli
