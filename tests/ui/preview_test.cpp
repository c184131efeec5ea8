// The preview box: what it shows for good, broken and truncated pictures.
#include <QDir>
#include <QImageReader>
#include <QtTest>

#include "controller/messages.hpp"
#include "support/bmp_writer.hpp"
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
    void pixel_rows_inside_data();
    void pixel_rows_inside();
    void shows_text_for_pictures_it_cannot_show_data();
    void shows_text_for_pictures_it_cannot_show();
    void empty_picture_blanks_the_box();
    void every_good_bmpsuite_picture_shows();
    void allocation_limit_takes_largest_8bit_picture();
    void run_length_pictures_show_only_the_file();
};

void PreviewTest::pixel_rows_inside_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("inside");

    const Bytes whole = eight_bit(5, 3);  // rows of 5 pixels + 3 padding bytes
    QTest::newRow("8-bit whole") << whole << true;
    QTest::newRow("8-bit one byte short") << truncated(whole, 1) << false;
    QTest::newRow("8-bit last row missing") << truncated(whole, 8) << false;
    QTest::newRow("8-bit top-down whole") << pelscan::testing::make_8bit_bmp(5, -3, Bytes(15, 1)) << true;
    Bytes past_end = whole;
    pelscan::testing::put_i32(past_end, 10, static_cast<std::int32_t>(whole.size()) + 1);
    QTest::newRow("bfOffBits past the end") << past_end << false;
    // Qt starts the rows after the colour table when bfOffBits points into it.
    Bytes small_gap = whole;
    pelscan::testing::put_i32(small_gap, 10, 54);
    small_gap.resize(1078 + 8);
    QTest::newRow("bfOffBits inside the table, rows short after it") << small_gap << false;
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
        << truncated(pelscan::testing::make_bmp(rgb), 3) << false;
    QTest::newRow("32-bit bit fields whole") << bit_fields_32(4, 2) << true;
    QTest::newRow("32-bit bit fields short") << truncated(bit_fields_32(4, 2), 4) << false;
    QTest::newRow("OS/2 1-bit whole") << core_header_bmp(9, 2, 1) << true;
    QTest::newRow("OS/2 8-bit short") << truncated(core_header_bmp(9, 2, 8), 1) << false;

    BmpFields rle = {};
    rle.width = 4;
    rle.height = 4;
    rle.compression = 1;
    rle.palette = pelscan::testing::sample_palette(256);
    rle.pixels = {0, 1};  // end of picture at once
    QTest::newRow("RLE8 is Qt's own business") << pelscan::testing::make_bmp(rle) << true;
    QTest::newRow("ten bytes") << Bytes(10, 'B') << true;
}

void PreviewTest::pixel_rows_inside() {
    QFETCH(Bytes, bytes);
    QFETCH(bool, inside);
    QCOMPARE(pelscan::ui::qt_pixel_rows_inside(bytes), inside);
}

void PreviewTest::shows_text_for_pictures_it_cannot_show_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<bool>("shown");
    const Bytes whole = eight_bit(5, 3);
    QTest::newRow("whole 8-bit picture") << whole << true;
    QTest::newRow("truncated pixel rows") << truncated(whole, 5) << false;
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
    // The check for rows inside the file must not refuse a good picture.
    const QDir good(QStringLiteral(PELSCAN_BMPSUITE_DIR "/g"));
    const QStringList names = good.entryList({"*.bmp"}, QDir::Files);
    QVERIFY2(!names.isEmpty(), qPrintable(good.path()));
    for (const QString& name : names) {
        QFile file(good.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const Bytes bytes(data.begin(), data.end());
        QVERIFY2(pelscan::ui::qt_pixel_rows_inside(bytes), qPrintable(name));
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
        QVERIFY(pelscan::ui::run_length_encoded(bytes));
        const QImage ours = pelscan::ui::decode_preview(bytes);
        const QImage qt = QImage::fromData(data, "BMP");
        QVERIFY2(!ours.isNull(), name);
        QCOMPARE(ours.convertToFormat(QImage::Format_RGB32), qt.convertToFormat(QImage::Format_RGB32));
    }
    // A stream that ends after one run leaves the other pixels at index 0,
    // where Qt alone would show whatever its memory held.
    BmpFields bmp;
    bmp.width = 64;
    bmp.height = 64;
    bmp.compression = 1;
    bmp.palette = pelscan::testing::sample_palette(256);
    bmp.pixels = {4, 7, 0, 1};
    const QImage image = pelscan::ui::decode_preview(pelscan::testing::make_bmp(bmp));
    QVERIFY(!image.isNull());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            QCOMPARE(image.pixelIndex(x, y), (y == 63 && x < 4) ? 7 : 0);
        }
    }
}

}  // namespace

QTEST_MAIN(PreviewTest)

#include "preview_test.moc"
