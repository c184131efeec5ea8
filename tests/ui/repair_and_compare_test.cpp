// The 検査 menu's 修復して保存 and ファイルと比較 through the window, their
// dialogs answered by the script: the message after a repair, the comparison
// in the listing box, and the differing pixels marked in the 画素 tab.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>

#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/structure_window.hpp"
#include "window_fixture.hpp"

using pelscan::testing::BmpFields;
using pelscan::testing::Bytes;
using pelscan::testing::clean_8bit;
using pelscan::testing::make_bmp;
using pelscan::testing::read_bytes;
using pelscan::testing::WindowFixture;

namespace {

// Fires a menu action by its Qt object name, so the window's own slot runs as if the menu had been
// used. Dialogs opened by that slot take their answers from the script, so push an answer before
// calling this. QVERIFY returns only from this helper: after a missing action the test is marked
// failed, but its next lines still run.
void trigger(WindowFixture& f, const char* name) {
    auto* action = f.window->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY(action != nullptr);
    action->trigger();
}

// The path is queued first because the dialog takes its answer while the action is being
// triggered. Answers leave from the front, so one left over from an earlier step would be used
// instead of this path. The path is returned so that a test can read the file back or offer it to
// another dialog.
QString open_file(WindowFixture& f, const Bytes& bytes, const char* name = "picture.bmp") {
    const QString path = f.user_file(bytes, name);
    f.dialogs->open_answers.push_back(path);
    trigger(f, "mnu_file_open");
    return path;
}

// clean_8bit with its table entry 2 made red: its two pixels of index 2 differ.
Bytes red_entry_2() {
    // Palette bytes run blue, green, red, reserved, so {0, 0, 255, 0} reads as #FF0000. The pixel
    // indices stay the same; only the colour they lead to changes.
    BmpFields bmp = clean_8bit();
    bmp.palette[2] = {0, 0, 255, 0};
    return make_bmp(bmp);
}

// Qt Test runs each private slot as one test. Each slot builds its own WindowFixture, so scripted
// answers, counters and messages never carry over from one test to the next.
class RepairAndCompareTest : public QObject {
    Q_OBJECT

  private slots:
    void repair_saves_a_mended_copy();
    void repair_writes_nothing_when_it_should_not();
    void compare_lists_the_differences();
    void pixel_tab_marks_the_differing_pixels();
};

void RepairAndCompareTest::repair_saves_a_mended_copy() {
    WindowFixture f;
    BmpFields short_size = clean_8bit();
    // Only the header's size field is given a wrong value; the picture is otherwise the clean one,
    // 78 bytes long.
    short_size.file_size = 68;
    const QString in = open_file(f, make_bmp(short_size));
    // Read before the repair, to show at the end that the source file kept its bytes.
    const Bytes before = read_bytes(in.toStdString());
    const std::string out = f.files.file("mended.bmp");
    f.dialogs->save_answers.push_back(QString::fromStdString(out));
    trigger(f, "mnu_chk_repair");
    QCOMPARE(f.dialogs->save_asked, 1);
    // The name offered is the opened file's with -repaired before the extension, in the same
    // folder.
    QCOMPARE(f.dialogs->repair_suggested,
             QString::fromStdString(f.files.file("picture-repaired.bmp")));
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs->messages[0].text,
             QStringLiteral("次の箇所を直して保存しました。\n"
                            "  bfSize (位置 2): 68 -> 78 [file-size-mismatch]\n"));
    QVERIFY(!f.dialogs->messages[0].critical);
    // Comparing the whole file shows that the repair changed the size field and nothing else.
    QVERIFY(read_bytes(out) == make_bmp(clean_8bit()));
    QVERIFY(read_bytes(in.toStdString()) == before);
}

// Five attempts share one window, so save_asked and messages add up from step to step: each check
// is on the running total, not on a fresh count.
void RepairAndCompareTest::repair_writes_nothing_when_it_should_not() {
    WindowFixture f;
    trigger(f, "mnu_chk_repair");  // no file yet
    QCOMPARE(f.dialogs->save_asked, 0);
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});

    BmpFields short_size = clean_8bit();
    short_size.file_size = 68;
    open_file(f, make_bmp(short_size), "short.bmp");
    const std::string out = f.files.file("mended.bmp");
    trigger(f, "mnu_chk_repair");  // the Save dialog cancelled
    // The dialog was shown, but with save_answers empty it returned an empty path. That counts as
    // a cancel: no second message joins the one from the first attempt.
    QCOMPARE(f.dialogs->save_asked, 1);
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});

    // Nothing to repair: said at once, before any dialog.
    open_file(f, make_bmp(clean_8bit()));
    // An answer is queued although no dialog should appear. If one did, the window would have a
    // path to write to, and the checks on save_asked and on the file would catch it.
    f.dialogs->save_answers.push_back(QString::fromStdString(out));
    trigger(f, "mnu_chk_repair");
    QCOMPARE(f.dialogs->messages.back().text,
             QStringLiteral("直す必要のある箇所はありません。保存しませんでした。"));
    QCOMPARE(f.dialogs->save_asked, 1);
    // Drops the unused answer. Left in the queue, it would be taken in the last step in place of
    // the opened file's path.
    f.dialogs->save_answers.clear();
    QVERIFY(!std::filesystem::exists(out));

    BmpFields wide = clean_8bit();
    wide.planes = 2;
    wide.bits = 7;
    const QString broken = open_file(f, make_bmp(wide), "broken.bmp");
    const Bytes before = read_bytes(broken.toStdString());
    trigger(f, "mnu_chk_repair");  // an error remains: no dialog either
    QCOMPARE(f.dialogs->save_asked, 1);
    const QString message = f.dialogs->messages.back().text;
    // Only the opening sentence and the first finding listed as not repaired are pinned; the rest
    // of the message may vary.
    QVERIFY2(message.startsWith(QStringLiteral("直せない誤りが残るため、保存しませんでした。")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("直せなかった指摘:\n  bad-bit-count")),
             qPrintable(message));
    QVERIFY(!std::filesystem::exists(out));
    QVERIFY(read_bytes(broken.toStdString()) == before);

    const QString repairable = open_file(f, make_bmp(short_size), "short.bmp");
    // Here the dialog does appear and its answer is the opened file itself, so the refusal comes
    // after the path is chosen. The file must still hold the wrong size of 68.
    f.dialogs->save_answers.push_back(repairable);
    trigger(f, "mnu_chk_repair");  // never over the opened file
    QCOMPARE(f.dialogs->messages.back().text,
             QStringLiteral("開いているファイルには保存できません。別の名前を選んでください。"));
    QVERIFY(read_bytes(repairable.toStdString()) == make_bmp(short_size));
}

void RepairAndCompareTest::compare_lists_the_differences() {
    WindowFixture f;
    open_file(f, make_bmp(clean_8bit()));
    trigger(f, "mnu_chk_diff");  // the Open dialog cancelled: nothing changes
    // open_file used up the only queued answer, so the dialog returned an empty path and the
    // listing stays blank.
    QCOMPARE(f.control<QPlainTextEdit>("Text7")->toPlainText(), QString());
    f.dialogs->open_answers.push_back(f.user_file(red_entry_2(), "other.bmp"));
    trigger(f, "mnu_chk_diff");
    // Laid out for the box: the report's words, broken only between them,
    // every line within the box and no arrow split.
    auto* listing = f.control<QPlainTextEdit>("Text7");
    const QString shown = listing->toPlainText();
    // Entry 2 goes from 01 FD 02 to FF 00 00, so the channels differ by 254, 253 and 2, and the
    // largest is 254. The pixels (1, 0) and (2, 1) span columns 1 to 2 and rows 0 to 1, hence the
    // range 1,0 2x2.
    const QString report = QStringLiteral(
        "picture.bmp -> other.bmp: 違いあり\n"
        "  パレット番号 2: #01FD02 -> #FF0000\n"
        "  画素: 2 / 8 が異なる、範囲 1,0 2x2、チャンネルの最大差 254\n"
        "  画素 1,0: #01FD02 -> #FF0000\n"
        "  画素 2,1: #01FD02 -> #FF0000\n");
    // Removing all white space lets the text be compared wherever the lines were broken. It would
    // also hide a break inside an arrow, which is why the arrows are counted separately below.
    const auto words = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    QCOMPARE(words(shown), words(report));
    // More line breaks than the report has proves that at least one long line really was broken.
    QVERIFY2(shown.count("\n") > report.count("\n"), qPrintable(shown));
    QCOMPARE(shown.count("->"), report.count("->"));
    // With wrapping off, the breaks are in the text itself, so each line can be measured against
    // the box.
    QCOMPARE(listing->lineWrapMode(), QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(listing->font());
    for (const QString& line : shown.split('\n')) {
        QVERIFY2(metrics.horizontalAdvance(line) <= listing->viewport()->width(), qPrintable(line));
    }
    QVERIFY(f.dialogs->messages.empty());
}

void RepairAndCompareTest::pixel_tab_marks_the_differing_pixels() {
    WindowFixture f;
    open_file(f, make_bmp(clean_8bit()));
    trigger(f, "mnu_chk_struct");
    auto* window = f.window->structure_window();
    QVERIFY(window != nullptr);
    QCheckBox* toggle = window->difference_toggle();
    QVERIFY(!toggle->isEnabled());  // nothing compared yet
    f.dialogs->open_answers.push_back(f.user_file(red_entry_2(), "other.bmp"));
    trigger(f, "mnu_chk_diff");
    QVERIFY(toggle->isEnabled());
    window->tabs()->setCurrentIndex(3);
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    view->resize(80, 40);
    view->fit();
    // Drawn before the marks are switched on, as the baseline for the dimming check. The view must
    // keep its size and zoom until the second drawing, or the same point would show another pixel.
    QImage plain(view->size(), QImage::Format_RGB32);
    view->render_visible(plain);
    toggle->setChecked(true);
    QVERIFY(view->showing_differences());
    QImage marked(view->size(), QImage::Format_RGB32);
    view->render_visible(marked);
    // Index 2 sits at (1, 0) and (2, 1); every other pixel is dimmed, not red.
    int red = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            // Asks the view which picture pixel lies under the centre of each screen point, so the
            // test needs no zoom or margin figures of its own.
            const QPoint p = view->pixel_at(QPointF(x + 0.5, y + 0.5));
            // A negative x means that no picture pixel lies under this point.
            if (p.x() < 0) continue;
            const bool differs = p == QPoint(1, 0) || p == QPoint(2, 1);
            const QRgb c = marked.pixel(x, y);
            // Compares two booleans, so it fails both for a differing pixel that is not red and
            // for a red one that does not differ.
            QCOMPARE(c == qRgb(255, 0, 0), differs);
            if (differs) ++red;
            if (!differs) QVERIFY(c != plain.pixel(x, y));
        }
    }
    // Without this the loop could pass having met no differing pixel at all.
    QVERIFY(red > 0);
    // Opening another file takes the marks away.
    open_file(f, make_bmp(clean_8bit()), "next.bmp");
    // The toggle was still checked when the new file was opened, so both the control and the view
    // have to drop the old comparison.
    QVERIFY(!toggle->isEnabled());
    QVERIFY(!view->showing_differences());
}

}  // namespace

// Supplies main() with the application object that widgets need and runs the slots in declared
// order. The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(RepairAndCompareTest)
#include "repair_and_compare_test.moc"
