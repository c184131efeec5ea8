#include <QApplication>
#include <QTimer>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "texts/messages.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_dialog_provider.hpp"
#include "ui/taskbar_hint.hpp"
#include "ui/toolkit_language.hpp"
#include "ui/working_folder.hpp"

int main(int argc, char* argv[]) {
    using pelscan::app::CommandLine;
    // The command line is read before any window exists: help, the version
    // and a usage error need none.
    const CommandLine line = pelscan::app::read_command_line(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (line.action) {
        case CommandLine::Action::help:
            std::cout << pelscan::messages::kWindowUsage << std::flush;
            return 0;
        case CommandLine::Action::version:
            std::cout << pelscan::messages::version_text() << '\n' << std::flush;
            return 0;
        case CommandLine::Action::usage_error:
            std::cerr << line.error << std::flush;
            return 2;
        case CommandLine::Action::open_window:
            break;
    }

    // The toolkit sees only the program's name.
    int toolkit_argc = argc > 0 ? 1 : 0;
    QApplication app(toolkit_argc, argv);

    pelscan::ui::use_japanese_toolkit_texts();

    pelscan::ui::MainWindow window(std::make_unique<pelscan::ui::QtDialogProvider>(),
                                   pelscan::ui::working_folder());
    pelscan::ui::skip_taskbar(window);
    window.show();
    // A named file opens once the window is up, so a message about it has the window behind it.
    if (!line.file.empty()) {
        QTimer::singleShot(0, &window, [&window, &line] { window.open_path(line.file); });
    }
    return QApplication::exec();
}
