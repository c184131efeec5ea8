// The 検査 menu's commands through the window, and the structure window's four
// tabs: the field tree, the byte map drawn to scale, the swatches with their
// counts and the pixel probe.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>

#include <QComboBox>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "support/alpha_bmp.hpp"
#include "support/bmp_writer.hpp"
#include "support/icc_fixtures.hpp"
#include "texts/messages.hpp"
#include "ui/alpha_choice.hpp"
#include "ui/byte_map_bar.hpp"
#include "ui/palette_grid.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/preview_box.hpp"
#include "ui/structure_window.hpp"
#include "window_fixture.hpp"

using pelscan::testing::BmpFields;
using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;

namespace {

// 8 x 2 8-bit, a 4-entry table whose bfOffBits leaves a 16-byte gap before the pixels.
Bytes picture_with_gap() {
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 2;
    bmp.clr_used = 4;
    bmp.palette = pelscan::testing::sample_palette(4);
    bmp.gap = 16;
    bmp.pixels = Bytes{0, 1, 2, 3, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    return pelscan::testing::make_bmp(bmp);
}

void trigger(WindowFixture& f, const char* name) {
    auto* action = f.window->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY(action != nullptr);
    action->trigger();
}

pelscan::ui::StructureWindow* open_structure(WindowFixture& f, const Bytes& bytes,
                                             const char* name = "gap.bmp") {
    f.dialogs->open_answers.push_back(f.user_file(bytes, name));
    trigger(f, "mnu_file_open");
    trigger(f, "mnu_chk_struct");
    return f.window->structure_window();
}

class StructureWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void check_fills_the_listing_box();
    void structure_window_shows_the_opened_file();
    void byte_map_is_drawn_to_scale();
    void first_pixel_view_fits_and_is_centred();
    void drag_refreshes_the_probe_line();
    void swatches_carry_their_counts_and_highlight_pixels();
    void highlight_is_drawn_from_the_indices();
    void probe_names_the_pixel_under_the_pointer();
    void export_writes_the_chosen_format();
    void escape_closes_and_open_follows();
    void colour_managed_toggle_shows_the_converted_picture();
    void alpha_choice_redraws_the_pixels();
    void new_forms_show_in_the_pixel_tab_data();
    void new_forms_show_in_the_pixel_tab();
};

void StructureWindowTest::check_fills_the_listing_box() {
    WindowFixture f;
    trigger(f, "mnu_chk_check");
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});  // no file yet
    QVERIFY(f.dialogs->messages[0].critical);
    f.dialogs->open_answers.push_back(f.user_file(picture_with_gap()));
    trigger(f, "mnu_file_open");
    trigger(f, "mnu_chk_check");
    const QString listing = f.control<QPlainTextEdit>("Text7")->toPlainText();
    QVERIFY2(listing.contains(QStringLiteral("[gap]")), qPrintable(listing));
    QVERIFY(listing.contains(QStringLiteral("情報")));
}

void StructureWindowTest::structure_window_shows_the_opened_file() {
    WindowFixture f;
    auto* window = open_structure(f, picture_with_gap());
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("gap.bmp の構造 - pelscan"));
    QCOMPARE(window->tabs()->count(), 6);  // and バイト, 検査
    QCOMPARE(window->tabs()->tabText(0), QStringLiteral("フィールド"));
    QCOMPARE(window->tabs()->tabText(3), QStringLiteral("画素"));
    QTreeWidget* tree = window->field_tree();
    QCOMPARE(tree->topLevelItemCount(), 3);  // file header, information header, colour table
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("bfType"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(1), QStringLiteral("0 (0x0)"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(3), QStringLiteral("42 4D"));
    QCOMPARE(tree->topLevelItem(2)->childCount(), 4);
    // The 意味 column and the region names speak Japanese.
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(5), QStringLiteral("Windows ビットマップ"));
    QCOMPARE(window->region_table()->item(0, 0)->text(), QStringLiteral("ファイルヘッダ"));
}

// The first 画素 view shows the whole picture, centred, at the size the tab
// finally gets, even when the window was filled before it was laid out.
void StructureWindowTest::first_pixel_view_fits_and_is_centred() {
    WindowFixture f;
    BmpFields square;
    square.width = 480;
    square.height = 480;
    square.bits = 24;
    square.pixels = Bytes(480 * 480 * 3, 0x80);
    auto* window = open_structure(f, pelscan::testing::make_bmp(square), "square.bmp");
    window->resize(760, 520);
    window->tabs()->setCurrentIndex(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    QVERIFY(view->height() < 480);
    const double shown = view->zoom() * 480;
    QVERIFY2(shown <= view->height() && shown <= view->width(), qPrintable(QString::number(shown)));
    QCOMPARE(view->pixel_at(QPointF(view->width() / 2.0, (view->height() - shown) / 2 + 0.25)).y(),
             0);
    QCOMPARE(view->pixel_at(QPointF(view->width() / 2.0, (view->height() + shown) / 2 - 0.25)).y(),
             479);
    QCOMPARE(view->pixel_at(QPointF((view->width() - shown) / 2 + 0.25, view->height() / 2.0)).x(),
             0);
    QCOMPARE(view->pixel_at(QPointF((view->width() + shown) / 2 - 0.25, view->height() / 2.0)).x(),
             479);
}

// After a drag the status line names the pixel now under the pointer.
void StructureWindowTest::drag_refreshes_the_probe_line() {
    WindowFixture f;
    auto* window = open_structure(f, picture_with_gap());
    window->resize(640, 480);
    window->tabs()->setCurrentIndex(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    const QPoint centre = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, {}, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(3000, 0)),
                     view->mapToGlobal(QPointF(centre + QPoint(3000, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    window->probe_line()->setText(QStringLiteral("stale"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre);
    // The picture moved away from the centre: nothing under the pointer.
    QCOMPARE(window->probe_line()->text(), QString());
}

void StructureWindowTest::byte_map_is_drawn_to_scale() {
    WindowFixture f;
    // A table that claims more entries than fit before the pixels runs into them.
    BmpFields overlapping;
    overlapping.width = 200;
    overlapping.height = 50;
    overlapping.palette = pelscan::testing::sample_palette(256);
    overlapping.pixels = Bytes(200 * 50, 1);
    overlapping.off_bits = 54 + 512;
    const Bytes bytes = pelscan::testing::make_bmp(overlapping);
    auto* window = open_structure(f, bytes, "over.bmp");
    window->resize(800, 500);
    window->tabs()->setCurrentIndex(1);
    pelscan::ui::ByteMapBar* bar = window->byte_map();
    bar->resize(800, bar->height());
    // The bar's x axis is the file offset: the pixels start where their
    // offset lies on it and take their share of the file, however many
    // bytes the table and the pixels both claim.
    QRect pixels;
    QRect header;
    QRect colours;
    const auto named = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    const QTableWidget* table = window->region_table();
    for (int i = 0; i < table->rowCount(); ++i) {
        const QString kind = table->item(i, 0)->text();
        if (kind.contains(QLatin1Char('+'))) continue;  // an overlap, listed after the regions
        const auto at = static_cast<std::size_t>(i);
        if (kind == named(pelscan::messages::kRegionPixels)) pixels = bar->region_rect(at);
        if (kind == named(pelscan::messages::kRegionFileHeader)) header = bar->region_rect(at);
        if (kind == named(pelscan::messages::kRegionColourTable)) colours = bar->region_rect(at);
    }
    QVERIFY(pixels.isValid());
    const auto file_size = static_cast<double>(bytes.size());
    const double bar_width = bar->width() - 2 * pelscan::ui::ByteMapBar::kMargin;
    const double share = pixels.width() / bar_width;
    QVERIFY2(std::abs(share - 10000 / file_size) < 0.02,
             qPrintable(QString::number(share) + " of " + QString::number(10000 / file_size)));
    const double start = (pixels.left() - pelscan::ui::ByteMapBar::kMargin) / bar_width;
    QVERIFY2(std::abs(start - 566 / file_size) < 0.02, qPrintable(QString::number(start)));
    QVERIFY(header.width() >= pelscan::ui::ByteMapBar::kMinRegionWidth);
    QVERIFY(header.right() < pixels.left());
    QVERIFY(bar->overlap_rect(0).isValid());
    // The bytes the table and the pixels both claim are hatched over the table.
    QVERIFY(colours.intersects(bar->overlap_rect(0)));
}

void StructureWindowTest::swatches_carry_their_counts_and_highlight_pixels() {
    WindowFixture f;
    auto* window = open_structure(f, picture_with_gap());
    pelscan::ui::PaletteGrid* grid = window->palette_grid();
    QCOMPARE(grid->swatches().size(), std::size_t{4});
    // Index 3 takes 10 of 16 pixels, the others 2 each.
    QCOMPARE(grid->swatches()[3].count, std::int64_t{10});
    QCOMPARE(grid->swatches()[0].count, std::int64_t{2});
    window->tabs()->setCurrentIndex(2);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cell_rect(3).center());
    QCOMPARE(window->pixel_view()->highlight(), 3);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cell_rect(3).center());
    QCOMPARE(window->pixel_view()->highlight(), -1);
}

// The 画素 tab draws an indexed picture from its indices through the table:
// the highlighted index keeps its colour, every other one is dimmed.
void StructureWindowTest::highlight_is_drawn_from_the_indices() {
    WindowFixture f;
    auto* window = open_structure(f, picture_with_gap());
    window->resize(640, 480);
    window->tabs()->setCurrentIndex(3);
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    view->resize(400, 300);
    view->fit();  // 50 screen pixels to a picture pixel
    // Where pixel (x, y) shows, and its colour in a rendered frame.
    const auto shown = [view](int x, int y) {
        QImage frame(view->size(), QImage::Format_RGB32);
        view->render_visible(frame);
        for (int v = 0; v < frame.height(); ++v) {
            for (int u = 0; u < frame.width(); ++u) {
                if (view->pixel_at(QPointF(u + 0.5, v + 0.5)) == QPoint(x, y)) {
                    return frame.pixel(u, v);
                }
            }
        }
        return QRgb{0};
    };
    // Entry i of the sample table is red i / 2, green 255 - i, blue i; the
    // bottom row holds indices 0 1 2 3 0 1 2 3, the top row index 3.
    const auto entry = [](int i) { return qRgb(i / 2, 255 - i, i); };
    const auto dim = [](QRgb c) {
        return qRgb((qRed(c) + 765) / 4, (qGreen(c) + 765) / 4, (qBlue(c) + 765) / 4);
    };
    for (int x = 0; x < 4; ++x) QCOMPARE(shown(x, 1), entry(x));
    view->set_highlight(2);
    for (int x = 0; x < 8; ++x) QCOMPARE(shown(x, 1), x % 4 == 2 ? entry(2) : dim(entry(x % 4)));
    QCOMPARE(shown(0, 0), dim(entry(3)));
    view->set_highlight(-1);
    QCOMPARE(shown(0, 0), entry(3));
}

void StructureWindowTest::probe_names_the_pixel_under_the_pointer() {
    WindowFixture f;
    auto* window = open_structure(f, picture_with_gap());
    window->resize(640, 480);
    window->tabs()->setCurrentIndex(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    // Enlarged around the view's centre, then the pointer on the widget
    // position that shows pixel (1, 0).
    view->set_zoom(20, QPointF(view->width() / 2.0, view->height() / 2.0));
    QPoint target(-1, -1);
    for (int y = 0; y < view->height() && target.x() < 0; ++y) {
        for (int x = 0; x < view->width(); ++x) {
            if (view->pixel_at(QPointF(x + 0.5, y + 0.5)) == QPoint(1, 0)) {
                target = QPoint(x + 5, y + 5);
                break;
            }
        }
    }
    QVERIFY(target.x() >= 0);
    QCOMPARE(view->pixel_at(QPointF(target) + QPointF(0.5, 0.5)), QPoint(1, 0));
    QTest::mouseMove(view, target);
    // The top row is the file's second row: indices 3 3 3 ..., the byte at 86 + 8 + 1.
    const QString text = window->probe_line()->text();
    QVERIFY2(text.startsWith(QStringLiteral("x 1, y 0  番号 3  ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("オフセット 95 (0x5F)")), qPrintable(text));
    QVERIFY(view->pixel_at(QPointF(-1e6, -1e6)).x() < 0);
}

void StructureWindowTest::export_writes_the_chosen_format() {
    WindowFixture f;
    f.dialogs->open_answers.push_back(f.user_file(picture_with_gap()));
    trigger(f, "mnu_file_open");
    const std::string out = f.files.file("out.gpl");
    f.dialogs->export_answers.push_back({QString::fromStdString(out), 0});
    trigger(f, "mnu_chk_export");
    QCOMPARE(f.dialogs->export_filters.size(), 5);
    const Bytes written = pelscan::testing::read_bytes(out);
    const std::string text(written.begin(), written.end());
    QVERIFY2(text.rfind("GIMP Palette\nName: picture.bmp\nColumns: 16\n", 0) == 0, text.c_str());
    QVERIFY(f.dialogs->messages.empty());
}

void StructureWindowTest::escape_closes_and_open_follows() {
    WindowFixture f;
    auto* window = open_structure(f, picture_with_gap());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    f.dialogs->open_answers.push_back(
        f.user_file(pelscan::testing::make_8bit_bmp(2, 2, Bytes{1, 2, 3, 4}), "next.bmp"));
    trigger(f, "mnu_file_open");
    QCOMPARE(window->windowTitle(), QStringLiteral("next.bmp の構造 - pelscan"));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    trigger(f, "mnu_chk_struct");  // back, with what it showed
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("next.bmp の構造 - pelscan"));
}

void StructureWindowTest::new_forms_show_in_the_pixel_tab_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alpha");  // what the probe line shows after the colour
    QTest::newRow("OS/2 RLE24") << QStringLiteral("q/rgb24rle24.bmp") << QString();
    QTest::newRow("64-bit") << QStringLiteral("q/rgba64.bmp") << QStringLiteral(" α");
}

// The suite's RLE24 and 64-bit files open, preview, and show their decoded
// pixels in the 画素 tab, as the decoder makes them.
void StructureWindowTest::new_forms_show_in_the_pixel_tab() {
    QFETCH(QString, name);
    QFETCH(QString, alpha);
    const Bytes bytes =
        pelscan::testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/" + name.toStdString());
    WindowFixture f;
    f.window->show();
    auto* window = open_structure(f, bytes, "new.bmp");
    QVERIFY(window != nullptr);
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    QVERIFY(!preview->pixmap().isNull());
    QVERIFY(preview->text().isEmpty());
    window->resize(640, 480);
    window->tabs()->setCurrentIndex(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    QVERIFY(view->rows() != nullptr);
    const pelscan::DecodedImage decoded = pelscan::decode_bmp(bytes);
    QVERIFY(decoded.decoded);
    QCOMPARE(view->rows()->picture().width, decoded.width);
    QCOMPARE(view->rows()->picture().height, decoded.height);
    // The probe on the pixel at the view's centre names it with its colour.
    view->fit();
    const QPoint centre(view->width() / 2, view->height() / 2);
    const QPoint pixel = view->pixel_at(QPointF(centre) + QPointF(0.5, 0.5));
    QVERIFY(pixel.x() >= 0);
    // From elsewhere first: a pointer already there makes no move.
    QTest::mouseMove(view, centre - QPoint(7, 7));
    QTest::mouseMove(view, centre);
    const QString text = window->probe_line()->text();
    const std::array<std::uint8_t, 4> c = decoded.colour(decoded.pixel_index(pixel.x(), pixel.y()));
    const QString colour = QString::asprintf("#%02X%02X%02X", c[0], c[1], c[2]);
    QVERIFY2(
        text.startsWith(
            QStringLiteral("x %1, y %2  %3%4").arg(pixel.x()).arg(pixel.y()).arg(colour, alpha)),
        qPrintable(text));
}

}  // namespace

// 8 x 2 8-bit in a V5 header declaring calibrated RGB whose red is sRGB's
// green and the other way round, gamma 1: 色管理 swaps red and green and
// encodes each channel as sRGB does (1 -> 13, 252 -> 254, 3 -> 28).
void StructureWindowTest::colour_managed_toggle_shows_the_converted_picture() {
    WindowFixture f;
    auto* plain = open_structure(f, picture_with_gap());
    QVERIFY(!plain->colour_managed_toggle()->isEnabled());
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 2;
    bmp.header_size = 124;
    bmp.palette = pelscan::testing::sample_palette(4);
    bmp.pixels = Bytes(16, 3);
    Bytes bytes = pelscan::testing::make_bmp(bmp);
    const auto& primaries = pelscan::testing::kSrgbPrimaries;
    pelscan::testing::put_calibrated(bytes, primaries[1], primaries[0], primaries[2], 1.0);
    auto* window = open_structure(f, bytes, "calibrated.bmp");
    QCheckBox* toggle = window->colour_managed_toggle();
    QVERIFY(toggle->isEnabled());
    window->resize(640, 480);
    window->tabs()->setCurrentIndex(3);
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    view->resize(400, 300);
    view->fit();
    const auto centre = [view] {
        QImage frame(view->size(), QImage::Format_RGB32);
        view->render_visible(frame);
        return frame.pixel(frame.width() / 2, frame.height() / 2);
    };
    // Entry 3 of the sample table: red 1, green 252, blue 3.
    QCOMPARE(centre(), qRgb(1, 252, 3));
    toggle->setChecked(true);
    const QRgb managed = centre();
    QVERIFY2(std::abs(qRed(managed) - 254) <= 1 && std::abs(qGreen(managed) - 13) <= 1 &&
                 std::abs(qBlue(managed) - 28) <= 1,
             qPrintable(QString::number(managed, 16)));
    toggle->setChecked(false);
    QCOMPARE(centre(), qRgb(1, 252, 3));
}

// アルファ: ファイルどおり keeps the decoder's opaque BI_RGB picture; 使う takes
// the fourth byte as alpha, so a pixel whose fourth byte is 0 shows the
// checkerboard; 無視 draws it opaque again.
void StructureWindowTest::alpha_choice_redraws_the_pixels() {
    WindowFixture f;
    // Red with fourth byte 0, blue with fourth byte 255.
    const Bytes bytes = pelscan::testing::bgra_row_bmp(pelscan::testing::AlphaHeader::info_rgb,
                                                       {{0, 0, 255, 0}, {255, 0, 0, 255}});
    auto* window = open_structure(f, bytes, "alpha.bmp");
    QVERIFY(window != nullptr);
    QComboBox* combo = window->alpha_choice()->combo();
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), QStringLiteral("ファイルどおり"));
    QCOMPARE(combo->itemText(1), QStringLiteral("無視"));
    QCOMPARE(combo->itemText(2), QStringLiteral("使う"));
    QCOMPARE(combo->itemText(3), QStringLiteral("乗算済み"));
    window->tabs()->setCurrentIndex(pelscan::ui::StructureWindow::kPixelsTab);
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    view->resize(80, 40);
    view->fit();
    // The colour drawn at the middle of picture pixel (x, 0).
    const auto drawn = [view](int x) {
        QImage frame(view->size(), QImage::Format_RGB32);
        view->render_visible(frame);
        for (int wx = 0; wx < frame.width(); ++wx) {
            for (int wy = 0; wy < frame.height(); ++wy) {
                if (view->pixel_at(QPointF(wx + 0.5, wy + 0.5)) == QPoint(x, 0)) {
                    return frame.pixel(wx, wy);
                }
            }
        }
        return QRgb{0};
    };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QCOMPARE(drawn(0), red);
    combo->setCurrentIndex(2);  // 使う
    QVERIFY(drawn(0) == qRgb(255, 255, 255) || drawn(0) == qRgb(0xCC, 0xCC, 0xCC));
    QCOMPARE(drawn(1), blue);
    combo->setCurrentIndex(1);  // 無視
    QCOMPARE(drawn(0), red);
    combo->setCurrentIndex(0);
    QCOMPARE(drawn(0), red);
}

QTEST_MAIN(StructureWindowTest)
#include "structure_window_test.moc"
