// The window and the window manager: the focus after each dialog, no way to
// lose the window by minimising it, and a closed menu drawn over before a
// command starts.
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "window_fixture.hpp"

using pelscan::testing::WindowFixture;

namespace {

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class MainWindowFocusTest : public QObject {
    Q_OBJECT

  private slots:
    void focus_comes_back_after_each_dialog();
    void minimising_does_not_hide_the_window();
    void menu_is_drawn_over_before_the_command_starts();
};

void MainWindowFocusTest::focus_comes_back_after_each_dialog() {
    // Each dialog is a real window that takes the focus and then closes, as
    // the toolkit's do; then, like openbox, the window manager gives the
    // focus to nobody.
    struct Case {
        const char* name;
        std::function<void(WindowFixture&)> command;
    };
    const Case cases[] = {
        {"Open", [](WindowFixture& f) { f.window->controller().open_file(); }},
        {"message box", [](WindowFixture& f) { f.window->controller().show_about(); }},
        {"Save As", [](WindowFixture& f) { f.window->ask_save_path(); }},
    };
    for (const Case& c : cases) {
        WindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.dialogs->while_open = [&f] {
            QDialog dialog(f.window.get());
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.hide();
            QApplication::setActiveWindow(nullptr);
        };
        c.command(f);
        QVERIFY2(QTest::qWaitFor([&] { return f.window->isActiveWindow(); }), c.name);
    }
}

void MainWindowFocusTest::minimising_does_not_hide_the_window() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->showMinimized();
    QTRY_VERIFY(!f.window->isMinimized());
    QVERIFY(f.window->isVisible());
    QTRY_VERIFY(f.window->isActiveWindow());
}

void MainWindowFocusTest::menu_is_drawn_over_before_the_command_starts() {
    // ヘルプ(&H) → ヘルプ from the keyboard. When the command shows its message,
    // the menu has closed and the window has been drawn again.
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto* menu = f.window->findChild<QMenu*>("mnu_help");
    auto* entry = f.window->findChild<QAction*>("mnu_help_help");
    PaintCounter counter;
    f.window->centralWidget()->installEventFilter(&counter);
    bool menu_open = true;
    int paints = -1;
    f.dialogs->while_open = [&] {
        menu_open = menu->isVisible();
        paints = counter.paints;
    };

    f.window->menuBar()->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(50);  // the window's own repaints after the menu opened
    counter.paints = 0;
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);

    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
    QVERIFY(!menu_open);
    QVERIFY(paints > 0);
}

}  // namespace

QTEST_MAIN(MainWindowFocusTest)

#include "main_window_focus_test.moc"
