#include <QApplication>
#include <memory>

#include "ui/form1.hpp"
#include "ui/qt_dialog_provider.hpp"
#include "ui/taskbar_hint.hpp"
#include "ui/toolkit_language.hpp"
#include "ui/working_folder.hpp"

int main(int argc, char* argv[]) {
    // The program reads no arguments: the toolkit sees only the program's name.
    int toolkit_argc = argc > 0 ? 1 : 0;
    QApplication app(toolkit_argc, argv);

    pelscan::ui::use_japanese_toolkit_texts();

    pelscan::ui::Form1 window(std::make_unique<pelscan::ui::QtDialogProvider>(),
                              pelscan::ui::working_folder());
    pelscan::ui::skip_taskbar(window);
    window.show();
    return QApplication::exec();
}
