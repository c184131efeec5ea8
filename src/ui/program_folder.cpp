#include "ui/program_folder.hpp"

#include <QCoreApplication>
#include <QDir>

#include "ui/qt_text.hpp"

namespace pelscan::ui {

std::string program_folder() {
    // applicationDirPath() has no trailing separator, except for the root "/".
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    while (folder.size() > 1 && folder.endsWith(QDir::separator())) folder.chop(1);
    return to_utf8(folder);
}

}  // namespace pelscan::ui
