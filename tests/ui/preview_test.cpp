// The preview box: what it shows for good, broken and truncated pictures.
#include <QDir>
#include <QImageReader>
#include <QtTest>

#include "support/bmp_writer.hpp"
#include "texts/messages.hpp"
#include "ui/preview_box.hpp"
#include "ui/preview_decoder.hpp"
#include "window_fixture.hpp"

using pelscan::testing::BmpFields;
using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;

Q_DECLARE_METATYPE(Bytes)

namespace {

const QString kCannotShow = QString::fromUtf8(pelscan::messages::kCannotShowPreview.data(),
                                              pelscan::messages::kCannotShowPreview.size());

Bytes eight_bit(int width, int height) {
    return pelscan::testing::make_8bit_bmp(width, height,
                                           Bytes(static_cast<std::size_t>(width) * height, 3));
}

Bytes truncated(Bytes bytes, std::size_t cut) {
    bytes.resize(bytes.size() - cut);
    return bytes;
}

// A 12-byte (OS/2) header: 16-bit width and height, three-byte colour entries.
Bytes core_header_bmp(int width, int height, int bits) {
    const int entries = bits <= 8 ? 1 << bits : 0;
    const std::int64_t stride = pelscan::testing::row_stride(width, bits);
    const std::size_t off = 14 + 12 + 3 * entries;
    Bytes bytes(off + stride * height, 0x11);
    bytes[0] = 'B';
    bytes[1] = 'M';
    pelscan::testing::put_i32(bytes, 2, static_cast<std::int32_t>(bytes.size()));
    pelscan::testing::put_i32(bytes, 6, 0);
    pelscan::testing::put_i32(bytes, 10, static_cast<std::int32_t>(off));
    pelscan::testing::put_i32(bytes, 14, 12);
    pelscan::testing::put_i16(bytes, 18, static_cast<std::int16_t>(width));
    pelscan::testing::put_i16(bytes, 20, static_cast<std::int16_t>(height));
    pelscan::testing::put_i16(bytes, 22, 1);
    pelscan::testing::put_i16(bytes, 24, static_cast<std::int16_t>(bits));
    return bytes;
}

Bytes bit_fields_32(int width, int height) {
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 32;
    bmp.compression = 3;
    // The three masks follow a 40-byte header like a short colour table.
    bmp.palette = {{0, 0, 0xFF, 0}, {0, 0xFF, 0, 0}, {0xFF, 0, 0, 0}};
    bmp.pixels = Bytes(static_cast<std::size_t>(width) * height * 4, 0x40);
    return pelscan::testing::make_bmp(bmp);
}

class PreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void shows_what_the_file_defines_data();
    void shows_what_the_file_defines();
    void shows_text_for_pictures_it_cannot_show_data();
    void shows_text_for_pictures_it_cannot_show();
    void empty_picture_blanks_the_box();
    void every_good_bmpsuite_picture_shows();
    void allocation_limit_takes_largest_8bit_picture();
    void run_length_pictures_show_only_the_file();
    void large_pictures_are_reduced_to_the_box();
    void embedded_pictures_show_through_qt();
    void unusual_variants_show_in_the_window_data();
    void unusual_variants_show_in_the_window();
};

// Short and odd files show what their bytes define, with the pixels the file
// does not reach transparent; a file that defines no pixel shows nothing.
void PreviewTest::shows_what_the_file_defines_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("shown");

    const Bytes whole = eight_bit(5, 3);  // rows of 5 pixels + 3 padding bytes
    QTest::newRow("8-bit whole") << whole << true;
    QTest::newRow("8-bit one byte short") << truncated(whole, 1) << true;
    QTest::newRow("8-bit last row missing") << truncated(whole, 8) << true;
    QTest::newRow("8-bit top-down whole")
        << pelscan::testing::make_8bit_bmp(5, -3, Bytes(15, 1)) << true;
    Bytes past_end = whole;
    pelscan::testing::put_i32(past_end, 10, static_cast<std::int32_t>(whole.size()) + 1);
    QTest::newRow("bfOffBits past the end") << past_end << false;
    // The pixels start at the table, so the table has no room: every index is black.
    Bytes small_gap = whole;
    pelscan::testing::put_i32(small_gap, 10, 54);
    small_gap.resize(1078 + 8);
    QTest::newRow("bfOffBits at the table") << small_gap << true;
    Bytes huge_width = whole;
    pelscan::testing::put_i32(huge_width, 18, 0x7FFFFFFF);
    QTest::newRow("width 0x7FFFFFFF") << huge_width << false;
    Bytes huge_height = whole;
    pelscan::testing::put_i32(huge_height, 22, -100000);
    QTest::newRow("height -100000") << huge_height << false;

    BmpFields rgb;
    rgb.width = 3;
    rgb.height = 2;
    rgb.bits = 24;
    rgb.pixels = Bytes(2 * 12, 0x55);
    QTest::newRow("24-bit whole") << pelscan::testing::make_bmp(rgb) << true;
    QTest::newRow("24-bit short padding of the last row")
        << truncated(pelscan::testing::make_bmp(rgb), 3) << true;
    QTest::newRow("32-bit bit fields whole") << bit_fields_32(4, 2) << true;
    QTest::newRow("32-bit bit fields short") << truncated(bit_fields_32(4, 2), 4) << true;
    QTest::newRow("OS/2 1-bit whole") << core_header_bmp(9, 2, 1) << true;
    QTest::newRow("OS/2 8-bit short") << truncated(core_header_bmp(9, 2, 8), 1) << true;

    BmpFields rle = {};
    rle.width = 4;
    rle.height = 4;
    rle.compression = 1;
    rle.palette = pelscan::testing::sample_palette(256);
    rle.pixels = {0, 1};  // end of picture at once
    QTest::newRow("RLE8 that defines no pixel") << pelscan::testing::make_bmp(rle) << false;
    QTest::newRow("ten bytes") << Bytes(10, 'B') << false;
}

void PreviewTest::shows_what_the_file_defines() {
    QFETCH(Bytes, bytes);
    QFETCH(bool, shown);
    QCOMPARE(!pelscan::ui::decode_preview(bytes).isNull(), shown);
}

void PreviewTest::shows_text_for_pictures_it_cannot_show_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("shown");
    const Bytes whole = eight_bit(5, 3);
    QTest::newRow("whole 8-bit picture") << whole << true;
    QTest::newRow("truncated pixel rows") << truncated(whole, 5) << true;
    QTest::newRow("text, not a picture") << Bytes{'h', 'e', 'l', 'l', 'o'} << false;
    Bytes bad_bits = whole;
    pelscan::testing::put_i16(bad_bits, 28, 7);
    QTest::newRow("7 bits per pixel") << bad_bits << false;
    QTest::newRow("headers only") << Bytes(whole.begin(), whole.begin() + 54) << false;
}

void PreviewTest::shows_text_for_pictures_it_cannot_show() {
    QFETCH(Bytes, bytes);
    QFETCH(bool, shown);
    WindowFixture f;
    f.window->show();
    f.dialogs->open_answers.push_back(f.user_file(bytes));
    f.window->controller().open_file();
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    QCOMPARE(!preview->pixmap().isNull(), shown);
    QCOMPARE(preview->text(), shown ? QString() : kCannotShow);
    QVERIFY(f.dialogs->messages.empty());  // never a message box
    if (!shown) {
        // The text is drawn in the middle of the box, not only remembered.
        const QImage drawn = preview->grab().toImage();
        const QColor ground = drawn.pixelColor(5, 5);
        int ink = 0;
        for (int y = drawn.height() / 2 - 6; y < drawn.height() / 2 + 6; ++y) {
            for (int x = 0; x < drawn.width(); ++x) ink += drawn.pixelColor(x, y) != ground;
        }
        QVERIFY(ink > 20);
    }
}

void PreviewTest::empty_picture_blanks_the_box() {
    WindowFixture f;
    f.window->show_preview(pelscan::PreviewPicture{eight_bit(4, 4)});
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    QVERIFY(!preview->pixmap().isNull());
    f.window->show_preview(pelscan::PreviewPicture{});
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(preview->text().isEmpty());
}

void PreviewTest::every_good_bmpsuite_picture_shows() {
    // Every good picture decodes.
    const QDir good(QStringLiteral(PELSCAN_BMPSUITE_DIR "/g"));
    const QStringList names = good.entryList({"*.bmp"}, QDir::Files);
    QVERIFY2(!names.isEmpty(), qPrintable(good.path()));
    for (const QString& name : names) {
        QFile file(good.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const Bytes bytes(data.begin(), data.end());
        QVERIFY2(!pelscan::ui::decode_preview(bytes).isNull(), qPrintable(name));
    }
}

void PreviewTest::allocation_limit_takes_largest_8bit_picture() {
    WindowFixture f;
    const qint64 limit_bytes = qint64{QImageReader::allocationLimit()} * 1024 * 1024;
    QVERIFY(limit_bytes >= qint64{16384} * 16384);
}

void PreviewTest::run_length_pictures_show_only_the_file() {
    // Good pictures look as Qt's own decoder draws them.
    for (const char* name : {"g/pal8rle.bmp", "g/pal4rle.bmp"}) {
        QFile file(QStringLiteral(PELSCAN_BMPSUITE_DIR "/") + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const Bytes bytes(data.begin(), data.end());
        const QImage ours = pelscan::ui::decode_preview(bytes);
        const QImage qt = QImage::fromData(data, "BMP");
        QVERIFY2(!ours.isNull(), name);
        QCOMPARE(ours.convertToFormat(QImage::Format_RGB32),
                 qt.convertToFormat(QImage::Format_RGB32));
    }
    // A stream that ends after one run leaves the other pixels transparent,
    // where Qt alone would show whatever its memory held.
    BmpFields bmp;
    bmp.width = 64;
    bmp.height = 64;
    bmp.compression = 1;
    bmp.palette = pelscan::testing::sample_palette(256);
    bmp.pixels = {4, 7, 0, 1};
    const QImage image = pelscan::ui::decode_preview(pelscan::testing::make_bmp(bmp));
    QVERIFY(!image.isNull());
    // Entry 7 of the sample table: blue 7, green 248, red 3.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor expected =
                (y == 63 && x < 4) ? QColor(3, 248, 7, 255) : QColor(0, 0, 0, 0);
            QCOMPARE(image.pixelColor(x, y), expected);
        }
    }
}

// Whether two images have the same size and the same ARGB pixels, whatever
// their formats and colour spaces.
bool same_pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
        }
    }
    return true;
}

// Reads a bmpsuite file, e.g. "g/rgb24.bmp".
Bytes suite_file(const QString& name) {
    QFile file(QStringLiteral(PELSCAN_BMPSUITE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

void PreviewTest::large_pictures_are_reduced_to_the_box() {
    // 1000 x 500: the left half index 0, the right half index 200.
    Bytes indices;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) indices.push_back(x < 500 ? 0 : 200);
    }
    const Bytes bytes = pelscan::testing::make_8bit_bmp(1000, 500, indices);
    const QImage image = pelscan::ui::decode_preview(bytes, QSize(238, 118));
    QCOMPARE(image.size(), QSize(238, 118));
    // Entries 0 and 200 of the sample table (blue i, green 255 - i, red i / 2).
    QCOMPARE(image.pixelColor(3, 50), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(230, 100), QColor(100, 55, 200));

    // The window reduces to the inside of its box, so no scaling is left.
    WindowFixture f;
    f.window->show();
    f.dialogs->open_answers.push_back(f.user_file(bytes));
    f.window->controller().open_file();
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    QCOMPARE(preview->pixmap().size(), preview->contentsRect().size());
    const QImage shown = preview->pixmap().toImage();
    QCOMPARE(shown.pixelColor(3, 50), QColor(0, 255, 0));
    QCOMPARE(shown.pixelColor(shown.width() - 3, 50), QColor(100, 55, 200));
}

void PreviewTest::embedded_pictures_show_through_qt() {
    // The PNG inside q/rgb24png.bmp is the picture of g/rgb24.bmp, without loss.
    const QImage png = pelscan::ui::decode_preview(suite_file(QStringLiteral("q/rgb24png.bmp")));
    const QImage bmp = pelscan::ui::decode_preview(suite_file(QStringLiteral("g/rgb24.bmp")));
    QVERIFY(!png.isNull());
    QVERIFY(same_pixels(png, bmp));
    const QImage jpeg = pelscan::ui::decode_preview(suite_file(QStringLiteral("q/rgb24jpeg.bmp")));
    QVERIFY(!jpeg.isNull());
    QCOMPARE(jpeg.size(), QSize(127, 64));
}

void PreviewTest::unusual_variants_show_in_the_window_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"g/pal8os2.bmp", "q/pal2.bmp", "q/pal8os2v2.bmp", "q/rgba32h56.bmp",
                             "q/rgb24png.bmp", "g/pal4rle.bmp", "q/pal8os2v2-16.bmp",
                             "q/rgba16-5551.bmp", "q/rgb24rle24.bmp", "q/rgba64.bmp"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void PreviewTest::unusual_variants_show_in_the_window() {
    QFETCH(QString, name);
    const Bytes bytes = suite_file(name);
    QVERIFY(!bytes.empty());
    WindowFixture f;
    f.window->show();
    f.dialogs->open_answers.push_back(f.user_file(bytes));
    f.window->controller().open_file();
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    QVERIFY(!preview->pixmap().isNull());
    QVERIFY(preview->text().isEmpty());
    // The box shows the decoded picture, reduced to the box where it is larger
    // and stretched by Qt where it is smaller.
    const QSize box = preview->contentsRect().size();
    // A pixmap keeps its colours premultiplied by alpha.
    const auto premultiplied = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage expected = pelscan::ui::decode_preview(bytes, box)
                                .scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QVERIFY(same_pixels(premultiplied(preview->pixmap().toImage()), premultiplied(expected)));
}

}  // namespace

QTEST_MAIN(PreviewTest)

#include "preview_test.moc"
