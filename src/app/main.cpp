#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "ui/form1.hpp"
#include "ui/program_folder.hpp"
#include "ui/qt_dialog_provider.hpp"
#include "ui/taskbar_hint.hpp"

int main(int argc, char* argv[]) {
    // The program reads no arguments: the toolkit sees only the program's name.
    int toolkit_argc = argc > 0 ? 1 : 0;
    QApplication app(toolkit_argc, argv);

    // The toolkit's own dialogs (Open, Save As) speak Japanese like the window.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }

    pelscan::ui::Form1 window(std::make_unique<pelscan::ui::QtDialogProvider>(),
                              pelscan::ui::program_folder());
    pelscan::ui::skip_taskbar(window);
    window.show();
    return QApplication::exec();
}
