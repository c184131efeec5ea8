// What the structure window's バイト tab costs on a large file: the first
// paint after the tab is chosen, one Page Down frame at the start, the middle
// and the end of the file, and how much more the process holds once the tab
// has been shown. The file is a 24-bit picture of 64 MiB written beside the
// benchmark's working folder.
//
//   xvfb-run -a build/bench/pelscan_byte_tab_cost [RUNS]
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ui/hex_view.hpp"
#include "ui/main_window.hpp"
#include "ui/structure_window.hpp"
#include "window_bench_support.hpp"

namespace {

using pelscan::bench::median_ms;
using pelscan::bench::OpenOnly;
using pelscan::ui::StructureWindow;

// Builds a synthetic BMP, opens it through the real main window with a dialog that answers with
// its path, then times synchronous repaints of the structure window and its hex view. Order
// matters in main: the fields tab is shown and pending events run before the first memory reading,
// so the second reading differs by the switch to the bytes tab. Memory comes from Linux's
// /proc/self/status, and a key not found there gives -1.
double status_mib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line)) {
        // The colon check keeps a key from matching a longer name that merely starts with it.
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
            // stod skips the blanks before the number and stops at the unit: "  20480 kB" gives
            // 20480, so 20.0 MiB.
            return std::stod(line.substr(n + 1)) / 1024.0;  // kB
        }
    }
    return -1;
}

// Stores v lowest byte first, as BMP headers need on whatever host: 54 becomes 36 00 00 00 in hex.
// The buffer must already reach at + 4.
void put32(std::vector<char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// 4096 x 5461, 24-bit: 12 288 bytes a row, 64 MiB of pixels in all.
std::string write_large_picture(const QTemporaryDir& folder) {
    // 12288 divides by 4, so the rows need none of the padding BMP otherwise requires.
    const std::uint32_t width = 4096, height = 5461, stride = width * 3;
    const std::uint32_t pixels = stride * height;
    std::vector<char> header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    put32(header, 2, 54 + pixels);
    put32(header, 10, 54);
    put32(header, 14, 40);
    put32(header, 18, width);
    put32(header, 22, height);
    // One byte is enough for these two 16-bit fields, since both values are below 256 and the
    // header starts zeroed.
    header[26] = 1;
    header[28] = 24;
    put32(header, 34, pixels);
    const std::string path = folder.filePath(QStringLiteral("large.bmp")).toStdString();
    std::ofstream out(path, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::vector<char> row(stride);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Each row is the one above shifted in value by one; x = 1, y = 2 gives 9. Reusing one row
        // buffer keeps the picture itself out of the process's memory.
        for (std::uint32_t x = 0; x < stride; ++x) row[x] = static_cast<char>((x * 7 + y) & 0xFF);
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return path;
}

// sendEvent runs the handler before it returns, so the press may live on the stack and its work
// falls inside the timed call.
void key(QWidget* target, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(target, &press);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // At least one run, because median_ms indexes into its list of times; text that is no number
    // counts as 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    QTemporaryDir work;
    const std::string path = write_large_picture(work);
    auto dialogs = std::make_unique<OpenOnly>(QString::fromStdString(path));
    pelscan::ui::MainWindow window(std::move(dialogs), work.path().toStdString());
    window.show();
    window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    window.findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    StructureWindow* structure = window.structure_window();
    if (structure == nullptr) return 1;
    structure->resize(760, 520);
    structure->tabs()->setCurrentIndex(StructureWindow::kFieldsTab);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const double before = status_mib("VmRSS");

    // The first paint: choose the tab and paint the window at once.
    const auto start = std::chrono::steady_clock::now();
    structure->tabs()->setCurrentIndex(StructureWindow::kBytesTab);
    // repaint paints before it returns, where update would only queue the work past the end of the
    // timing.
    structure->repaint();
    const double first_paint =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    QApplication::processEvents();
    const double after = status_mib("VmRSS");

    pelscan::ui::HexView* hex = structure->hex_view();
    hex->setFocus();
    // The jump to the offset and its paint stay untimed. Each timed press then goes on from where
    // the previous one left the cursor, so the median covers successive pages.
    const auto page_down_at = [&](std::int64_t offset) {
        hex->move_cursor(offset);
        hex->viewport()->repaint();
        return median_ms(runs, [&] {
            key(hex, Qt::Key_PageDown);
            hex->viewport()->repaint();
        });
    };
    // Must agree with the header and dimensions in write_large_picture: 54 + 67104768 = 67104822
    // bytes.
    const auto size = static_cast<std::int64_t>(54) + 4096 * 3 * 5461;
    const double at_start = page_down_at(0);
    const double in_middle = page_down_at(size / 2);
    const double near_end = page_down_at(size - 64 * 1024);
    std::printf("file %lld bytes, %d rows in view\n", static_cast<long long>(size),
                hex->visible_rows());
    std::printf("first paint after choosing the tab: %.2f ms\n", first_paint);
    std::printf("Page Down frame (median of %d): start %.3f ms, middle %.3f ms, end %.3f ms\n",
                runs, at_start, in_middle, near_end);
    std::printf("memory added by showing the tab: %.2f MiB (RSS %.1f -> %.1f MiB)\n",
                after - before, before, after);
    return 0;
}
