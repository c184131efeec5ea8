// 変換して保存 in the window: the dialog greys the choices the picture or
// the format does not allow and says what the chosen form comes to; the menu
// entry runs it with the dialogs answered by the script.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "conversions/picture_census.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"
#include "ui/convert_dialog.hpp"
#include "window_fixture.hpp"

using pelscan::FormChoice;
using pelscan::FormRequest;
using pelscan::SourcePicture;
using pelscan::testing::Bytes;
using pelscan::testing::clean_8bit;
using pelscan::testing::make_bmp;
using pelscan::testing::read_bytes;
using pelscan::testing::WindowFixture;
using pelscan::ui::ConvertDialog;

namespace {

// The texts of the items of a box that can be chosen.
QStringList enabled_items(QComboBox* box) {
    // An item's enabled flag lives in the box's model and not in the box itself. The cast relies
    // on the box using the QStandardItemModel that QComboBox makes by default.
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        if (model->item(i)->isEnabled()) items << box->itemText(i);
    }
    return items;
}

class ConvertDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void greys_what_the_picture_does_not_allow();
    void compatible_chooses_the_form_itself();
    void menu_entry_converts_the_opened_file();
};

// Stands in for the program's judging of a request. The census is taken once, after the picture
// has been read, and each call judges another request against the same picture.
struct Evaluator {
    SourcePicture source;
    pelscan::PictureCensus census;
    explicit Evaluator(const Bytes& file) : source(pelscan::read_source_picture(file)) {
        census = pelscan::take_census(source.image, false);
    }
    FormChoice operator()(const FormRequest& r) const {
        return pelscan::choose_form(r, source, census);
    }
};

void ConvertDialogTest::greys_what_the_picture_does_not_allow() {
    const Evaluator evaluate(make_bmp(clean_8bit()));  // 4 colours
    // std::cref hands over a reference instead of a copy of the picture. The evaluator must
    // therefore outlive the dialog, which the order of these two declarations ensures.
    ConvertDialog dialog(nullptr, std::cref(evaluate));
    auto* bits = dialog.findChild<QComboBox*>(QStringLiteral("convert_bits"));
    auto* compression = dialog.findChild<QComboBox*>(QStringLiteral("convert_compression"));
    auto* header = dialog.findChild<QComboBox*>(QStringLiteral("convert_header"));
    // findChild gives null for a name it does not find, so this check has to come before the first
    // use of the boxes.
    QVERIFY(bits && compression && header);
    // Its colours lie off the 5-bit levels of 16-bit pixels.
    QCOMPARE(enabled_items(bits), (QStringList{"自動", "2", "4", "8", "24", "32", "64"}));
    // With every box at its first entry the four colours get 4 bits, although 2 bits can also be
    // chosen.
    QCOMPARE(dialog.verdict(), QStringLiteral("損失なし: 40 バイト (Windows 3.x)・4 ビット・なし"));

    // RLE: only 4 and 8 bits; the core header stores no compression.
    compression->setCurrentIndex(2);
    QCOMPARE(enabled_items(bits), (QStringList{"自動", "4", "8"}));
    QVERIFY(!qobject_cast<QStandardItemModel*>(header->model())->item(1)->isEnabled());
    // The bits box is still at 自動, so the dialog settles on 4 bits and names the compression RLE4.
    QCOMPARE(dialog.verdict(), QStringLiteral("損失なし: 40 バイト (Windows 3.x)・4 ビット・RLE4"));

    // A form the picture does not fit: named, and OK cannot be pressed.
    compression->setCurrentIndex(0);
    // setCurrentIndex also takes a greyed item, which a user could not pick. One bit gives two
    // colours and the picture has four, so the verdict must refuse.
    bits->setCurrentIndex(1);  // 1 bit
    QCOMPARE(dialog.verdict(),
             QStringLiteral("この形では保存できません: 40 バイト (Windows "
                            "3.x)・1 ビット・なし\n画像には 4 色あり、2 色までです。"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(!buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

void ConvertDialogTest::compatible_chooses_the_form_itself() {
    const Evaluator evaluate(make_bmp(clean_8bit()));
    ConvertDialog dialog(nullptr, std::cref(evaluate));
    auto* compatible = dialog.findChild<QCheckBox*>(QStringLiteral("convert_compatible"));
    auto* bits = dialog.findChild<QComboBox*>(QStringLiteral("convert_bits"));
    compatible->setChecked(true);
    // The whole box is disabled here, not single items as with RLE.
    QVERIFY(!bits->isEnabled());
    QVERIFY(dialog.request().compatible);
    // The same picture comes to 4 bits in the test above; with the compatible box ticked it comes
    // to 8.
    QCOMPARE(dialog.verdict(), QStringLiteral("損失なし: 40 バイト (Windows 3.x)・8 ビット・なし"));
}

void ConvertDialogTest::menu_entry_converts_the_opened_file() {
    WindowFixture f;
    const Bytes file = make_bmp(clean_8bit());
    const QString in = f.user_file(file, "picture.bmp");
    // The scripted answers must be queued before the entry that uses them is triggered, since
    // trigger() runs the command before it returns.
    f.dialogs->open_answers.push_back(in);
    f.window->findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    const std::string out = f.files.file("out.bmp");
    FormRequest rle;
    rle.compression = pelscan::FormCompression::rle;
    f.dialogs->form_answers.push_back(rle);
    f.dialogs->conversion_path_answers.push_back(QString::fromStdString(out));
    auto* entry = f.window->findChild<QAction*>(QStringLiteral("mnu_file_convert"));
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), QStringLiteral("変換して保存(&E)..."));
    entry->trigger();
    // The suggestion puts "-converted" before the extension, in the folder of the test's files.
    // The scripted answer then overrides it with out.bmp.
    QCOMPARE(f.dialogs->suggested_path,
             QString::fromStdString(f.files.file("picture-converted.bmp")));
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
    QVERIFY(f.dialogs->messages[0].text.startsWith(QStringLiteral("変換して保存しました: ")));
    const pelscan::DecodedImage back = pelscan::decode_bmp(read_bytes(out));
    // The request named only RLE and left the bits open, so this value also shows that 4 bits were
    // picked.
    QCOMPARE(back.layout.compression, 2u);  // RLE4: four colours
    // The conversion writes a new file and must leave the opened one unchanged, byte for byte.
    QVERIFY(read_bytes(in.toStdString()) == file);
}

}  // namespace

QTEST_MAIN(ConvertDialogTest)
#include "convert_dialog_test.moc"
