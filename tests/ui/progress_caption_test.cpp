// The row progress caption: at most one repaint per screen frame, and the last
// row's text always on screen when the command ends.
#include <QLabel>
#include <QtTest>
#include <chrono>

#include "bitmap/format/pixel_index_view.hpp"
#include "support/bmp_writer.hpp"
#include "ui/frame_throttle.hpp"
#include "window_fixture.hpp"

using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;
using namespace std::chrono_literals;

namespace {

// Records the progress caption's text at each paint.
class PaintRecorder : public QObject {
  public:
    QStringList painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

class ProgressCaptionTest : public QObject {
    Q_OBJECT

  private slots:
    void throttle_allows_one_repaint_per_frame();
    void last_row_is_painted_when_the_command_ends();
    void rows_within_a_frame_are_not_each_painted();
};

void ProgressCaptionTest::throttle_allows_one_repaint_per_frame() {
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    pelscan::ui::FrameThrottle throttle([&] { return now; });
    QVERIFY(throttle.repaint_due());  // the first caption at once
    now += 5ms;
    QVERIFY(!throttle.repaint_due());
    now += 10ms;
    QVERIFY(!throttle.repaint_due());  // 15 ms after the last repaint
    now += 1ms;
    QVERIFY(throttle.repaint_due());  // a whole frame later
    QVERIFY(!throttle.repaint_due());
    now += 1s;
    QVERIFY(throttle.repaint_due());
}

void ProgressCaptionTest::last_row_is_painted_when_the_command_ends() {
    // The frequency listing of a 4 x 300 picture issues 300 captions quickly;
    // when the command returns the last one has been painted, before any
    // event is handled.
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.dialogs->open_answers.push_back(
        f.user_file(pelscan::testing::make_8bit_bmp(4, 300, Bytes(4 * 300, 9))));
    f.window->controller().open_file();

    auto* label = f.control<QLabel>("Label9");
    PaintRecorder recorder;
    label->installEventFilter(&recorder);
    f.window->findChild<QWidget*>("cmd_hindo")->setFocus();
    QTest::mouseClick(f.control<QWidget>("cmd_hindo"), Qt::LeftButton);

    const QString last = QString::fromStdString(pelscan::row_progress_text(299, 300));
    QCOMPARE(label->text(), last);
    QVERIFY(!recorder.painted.isEmpty());
    QCOMPARE(recorder.painted.last(), last);
    // The caption is wide enough to show it whole.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(last));
}

void ProgressCaptionTest::rows_within_a_frame_are_not_each_painted() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* label = f.control<QLabel>("Label9");
    PaintRecorder recorder;
    label->installEventFilter(&recorder);
    // Far faster than a frame: the first caption paints, the rest wait; the
    // last one is shown as soon as the event loop runs again.
    for (int row = 0; row < 100; ++row) {
        f.window->set_progress_text(pelscan::row_progress_text(row, 100));
    }
    QVERIFY(recorder.painted.size() < 100);
    const QString last = QString::fromStdString(pelscan::row_progress_text(99, 100));
    QTRY_COMPARE(label->text(), last);
    QTRY_COMPARE(recorder.painted.last(), last);
}

}  // namespace

QTEST_MAIN(ProgressCaptionTest)

#include "progress_caption_test.moc"
