/*
 * Reads and writes one settings key, each time through a temporary QSettings whose destructor
 * writes pending changes out.
 */
#include "ui/last_folder.hpp"

#include <QFileInfo>
#include <QSettings>

namespace pelscan::ui {

namespace {

constexpr auto kKey = "dialogs/last_folder";

QSettings settings() {
    return QSettings(QSettings::UserScope, QStringLiteral("pelscan"), QStringLiteral("pelscan"));
}

}  // namespace

QString last_folder() {
    const QString folder = settings().value(QString::fromLatin1(kKey)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void remember_folder_of(const QString& path) {
    if (path.isEmpty()) return;
    // A relative path is resolved against the current directory, so the stored folder still holds
    // when a later run starts elsewhere.
    settings().setValue(QString::fromLatin1(kKey), QFileInfo(path).absolutePath());
}

}  // namespace pelscan::ui
