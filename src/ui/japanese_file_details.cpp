/*
 * Formats the size and date cells from the source model's raw values with the default QLocale, and
 * forwards every other request unchanged.
 */
#include "ui/japanese_file_details.hpp"

#include <QFileSystemModel>
#include <QLocale>

namespace pelscan::ui {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

}  // namespace

QVariant JapaneseFileDetails::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
        return QIdentityProxyModel::data(index, role);
    }
    // The file system model accepts only its own indexes, so the proxy's index is mapped before
    // isDir(), size() or lastModified() is asked.
    const QModelIndex source = mapToSource(index);
    if (index.column() == kSizeColumn && !files->isDir(source)) {
        return QLocale().formattedDataSize(files->size(source));
    }
    if (index.column() == kDateColumn) {
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
}

}  // namespace pelscan::ui
