// The structure window over a large file read as it is shown: the 画素 tab's
// frames are the whole decode's at every zoom, the counts arrive from the
// pass off the window's thread, and closing the window stops it.
#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "bitmap/decoding/file_picture_rows.hpp"
#include "controller/structure_model_builder.hpp"
#include "controller/structure_texts.hpp"
#include "support/bmp_writer.hpp"
#include "ui/hex_view.hpp"
#include "ui/palette_grid.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/status_line.hpp"
#include "ui/structure_window.hpp"
#include "window_fixture.hpp"

using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;

namespace {

// Checks that a structure window reading its picture from the file piece by piece shows what a
// decode of the whole file gives: frames, counts, findings, bytes and difference marks.
// open_structure sets the limit to 0 before opening, so that small test files take this route too,
// then goes through the menu actions with a scripted answer for the file dialog. Counts come from
// a background pass, so tests wait for the counting line to hide before reading them.
pelscan::ui::StructureWindow* open_structure(WindowFixture& f, const QString& path) {
    f.window->controller().set_structure_read_as_shown_from(0);
    f.dialogs->open_answers.push_back(path);
    f.window->findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    f.window->findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    return f.window->structure_window();
}

// Draws the view into an image of the view's own size, so the view must be resized first. A new
// QImage has undefined contents, so comparing two frames relies on render_visible filling every
// pixel.
QImage frame_of(const pelscan::ui::PixelProbeView& view) {
    QImage frame(view.size(), QImage::Format_RGB32);
    view.render_visible(frame);
    return frame;
}

class StructureReadAsShownTest : public QObject {
    Q_OBJECT

  private slots:
    void frames_equal_the_whole_decodes_at_three_zooms();
    void counts_arrive_and_are_the_whole_decodes();
    void closing_stops_the_count_and_showing_again_finishes_it();
    void bytes_are_read_from_the_file_as_shown();
    void compare_marks_the_picture_read_as_shown();
};

// Every suite picture of plain rows, at the whole-picture fit, at 1:1 and at
// 8:1 around its middle, highlighted or not.
void StructureReadAsShownTest::frames_equal_the_whole_decodes_at_three_zooms() {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PELSCAN_BMPSUITE_DIR)) {
        if (entry.path().extension() != ".bmp") continue;
        const std::string path = entry.path().string();
        auto rows =
            pelscan::FilePictureRows::open(std::make_shared<const pelscan::ReadOnlyFile>(path));
        // open() gives nothing for a file whose rows it cannot read this way, and such pictures
        // are left out.
        if (!rows) continue;
        ++pictures;
        const Bytes bytes = pelscan::testing::read_bytes(path);
        pelscan::ui::PixelProbeView whole;
        pelscan::ui::PixelProbeView read;
        // Both views need the same size for their frames to be comparable, and 320 x 240 puts the
        // middle at (160, 120), the point zoomed around below.
        for (pelscan::ui::PixelProbeView* view : {&whole, &read}) view->resize(320, 240);
        whole.set_image(std::make_shared<const pelscan::DecodedImage>(pelscan::decode_bmp(bytes)));
        read.set_rows(rows);
        for (const int zoom : {0, 1, 8}) {
            for (const int highlight : {-1, 1}) {
                for (pelscan::ui::PixelProbeView* view : {&whole, &read}) {
                    // Every round starts from the fit, so no zoom or position is left from the
                    // round before. Zoom 0 in the list means staying there.
                    view->fit();
                    if (zoom > 0) view->set_zoom(zoom, QPointF(160, 120));
                    view->set_highlight(highlight);
                }
                QVERIFY2(frame_of(whole) == frame_of(read),
                         qPrintable(QStringLiteral("%1 at zoom %2")
                                        .arg(QString::fromStdString(path))
                                        .arg(zoom)));
                // The position under the mouse must map to the same pixel in both views, not just
                // look the same.
                QCOMPARE(read.pixel_at(QPointF(100, 100)), whole.pixel_at(QPointF(100, 100)));
            }
        }
    }
    // Guards against an empty pass: with a missing suite or with every file refused, the loop
    // would compare nothing and still succeed.
    QVERIFY(pictures > 40);
}

void StructureReadAsShownTest::counts_arrive_and_are_the_whole_decodes() {
    WindowFixture f;
    const std::string suite = std::string(PELSCAN_BMPSUITE_DIR) + "/g/pal8.bmp";
    const Bytes bytes = pelscan::testing::read_bytes(suite);
    auto* window = open_structure(f, f.user_file(bytes, "pal8.bmp"));
    QVERIFY(window != nullptr);
    // Until this line hides, the counts may be incomplete.
    QTRY_VERIFY(window->counting_line()->isHidden());
    // The reference is built from the same bytes in memory, with every pixel decoded at once.
    const pelscan::StructureModel whole = pelscan::build_structure_model(bytes, "pal8.bmp");
    const auto& swatches = window->palette_grid()->swatches();
    // Also keeps the loop within bounds: a failed comparison leaves the test before whole.swatches
    // is indexed.
    QCOMPARE(swatches.size(), whole.swatches.size());
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        QCOMPARE(swatches[i].count, whole.swatches[i].count);
        QCOMPARE(swatches[i].unused, whole.swatches[i].unused);
    }
    QCOMPARE(window->finding_list()->topLevelItemCount(), static_cast<int>(whole.findings.size()));
    QCOMPARE(window->check_summary_line()->text().toStdString(), whole.check_summary);
    // The probe reads its row from the file.
    pelscan::PictureRows* rows = window->pixel_view()->rows();
    QVERIFY(rows != nullptr);
    // No decoded indices are held, which shows that the window did not fall back to decoding the
    // whole picture.
    QVERIFY(rows->picture().indices.empty());
    // Gives the decoded image the same row interface, so one probe function can describe pixel (5,
    // 7) from either source.
    pelscan::WholePictureRows whole_rows(whole.image);
    QCOMPARE(pelscan::pixel_probe_text(*rows, 5, 7), pelscan::pixel_probe_text(whole_rows, 5, 7));
}

void StructureReadAsShownTest::closing_stops_the_count_and_showing_again_finishes_it() {
    WindowFixture f;
    // Large enough that the count is still going when the window closes.
    const int side = 3000;
    // 3000 x 3000 gives 9,000,000 indices, one byte each.
    Bytes indices(static_cast<std::size_t>(side) * side);
    // Uses the indices 0 to 6 in turn, so the count is spread over several swatches.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 7);
    const QString path =
        f.user_file(pelscan::testing::make_8bit_bmp(side, side, indices), "big.bmp");
    auto* window = open_structure(f, path);
    window->close();
    // Checked without waiting: close() itself must have hidden the line and let go of the rows by
    // the time it returns.
    QVERIFY(window->counting_line()->isHidden());
    QVERIFY(window->pixel_view()->rows() == nullptr);
    // The same window is shown again, so the pointer from the first opening is still used below.
    f.window->findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    QVERIFY(window->isVisible());
    // Allows 20 seconds instead of the macro's default 5, as nine million pixels have to be
    // counted.
    QTRY_VERIFY_WITH_TIMEOUT(window->counting_line()->isHidden(), 20000);
    // Each pixel must be counted exactly once. Counts kept from the interrupted pass would push
    // the sum above 9,000,000, and an unfinished pass would leave it below.
    std::int64_t counted = 0;
    for (const auto& swatch : window->palette_grid()->swatches()) counted += swatch.count;
    QCOMPARE(counted, static_cast<std::int64_t>(side) * side);
}

void StructureReadAsShownTest::bytes_are_read_from_the_file_as_shown() {
    WindowFixture f;
    const std::string suite = std::string(PELSCAN_BMPSUITE_DIR) + "/g/rgb24.bmp";
    const Bytes bytes = pelscan::testing::read_bytes(suite);
    auto* window = open_structure(f, f.user_file(bytes, "rgb24.bmp"));
    pelscan::ui::HexView* hex = window->hex_view();
    // A row begins with its offset in eight digits and two spaces, ten characters in all.
    QCOMPARE(hex->row_text(0).left(10), QStringLiteral("00000000  "));
    // 42 4D are the letters BM, with which a BMP file begins.
    QVERIFY(hex->row_text(0).contains(QStringLiteral("42 4D")));
    // A pixel chosen selects its bytes, read from the file.
    emit window->pixel_view()->pixel_chosen(0, 0);
    const std::int64_t at = hex->selection_start();
    // The end is exclusive, and a pixel of 24 bits takes three bytes.
    QCOMPARE(hex->selection_end() - at, std::int64_t{3});
    QString expected;
    // Builds the expected text from the original bytes at the selected offset. Bytes 10, 255 and
    // 16 would give "0A FF 10".
    for (std::int64_t i = at; i < at + 3; ++i) {
        if (!expected.isEmpty()) expected += QLatin1Char(' ');
        expected += QStringLiteral("%1")
                        .arg(bytes[static_cast<std::size_t>(i)], 2, 16, QLatin1Char('0'))
                        .toUpper();
    }
    QCOMPARE(hex->selection_hex(), expected);
}

void StructureReadAsShownTest::compare_marks_the_picture_read_as_shown() {
    WindowFixture f;
    // A 16 x 8 picture in which every pixel has index 1. The second file differs from it in a
    // single pixel.
    Bytes indices(16 * 8, 1);
    auto* window = open_structure(f, f.user_file(pelscan::testing::make_8bit_bmp(16, 8, indices)));
    indices[0] = 2;  // stored row 0: the bottom row
    // Queued before the compare action is triggered, because that action asks for the other file.
    f.dialogs->open_answers.push_back(
        f.user_file(pelscan::testing::make_8bit_bmp(16, 8, indices), "other.bmp"));
    f.window->findChild<QAction*>(QStringLiteral("mnu_chk_diff"))->trigger();
    QVERIFY(window->difference_toggle()->isEnabled());
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    // Brings the whole picture into view, so that each pixel looked up below has a place in the
    // frame.
    view->fit();
    window->difference_toggle()->setChecked(true);
    QVERIFY(view->showing_differences());
    const QImage marked = frame_of(*view);
    // Stored row 0 of an 8-row picture is shown at y = 7, so (0, 7) is the changed pixel. (1, 7)
    // is its neighbour, and (0, 0) is where the mark would land if the rows were taken from the
    // top down.
    for (const QPoint& pixel : {QPoint(0, 7), QPoint(1, 7), QPoint(0, 0)}) {
        // A place in the frame where the pixel shows.
        int u = 0;
        int v = 0;
        // Walks the frame column by column, testing the centre of each frame pixel. If the
        // picture's pixel is nowhere to be found, u ends at the frame's width and the check below
        // fails.
        while (view->pixel_at(QPointF(u + 0.5, v + 0.5)) != pixel && u < marked.width()) {
            if (++v == marked.height()) {
                v = 0;
                ++u;
            }
        }
        QVERIFY(u < marked.width());
        // Compares two truth values: the place must be pure red for the changed pixel and must not
        // be for the other two.
        QVERIFY2((marked.pixel(u, v) == qRgb(255, 0, 0)) == (pixel == QPoint(0, 7)),
                 qPrintable(QStringLiteral("pixel %1,%2 at %3,%4: %5")
                                .arg(pixel.x())
                                .arg(pixel.y())
                                .arg(u)
                                .arg(v)
                                .arg(marked.pixel(u, v), 0, 16)));
    }
}

}  // namespace

QTEST_MAIN(StructureReadAsShownTest)
#include "structure_read_as_shown_test.moc"
