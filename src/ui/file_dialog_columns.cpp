#include "ui/file_dialog_columns.hpp"

#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace pelscan::ui {

namespace {

constexpr int kNarrowestName = 160;

void fit_columns(QTreeView& view) {
    QHeaderView* header = view.header();
    // The view's own size hint covers the rows on screen, as wide as their values.
    const auto& items = static_cast<const QAbstractItemView&>(view);
    int details = 0;
    for (int column = 1; column < header->count(); ++column) {
        const int width = std::max({header->sectionSize(column), items.sizeHintForColumn(column),
                                    header->sectionSizeHint(column)});
        header->resizeSection(column, width);
        details += width;
    }
    header->resizeSection(0, std::max(kNarrowestName, view.viewport()->width() - details));
}

}  // namespace

void fit_file_dialog_columns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    const auto* proxy = dialog.proxyModel();
    auto* files =
        qobject_cast<QFileSystemModel*>(proxy != nullptr ? proxy->sourceModel() : nullptr);
    if (view == nullptr || files == nullptr) return;
    // The rows are laid out after the folder is read: fit them once they are.
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view,
                     [view] { QTimer::singleShot(0, view, [view] { fit_columns(*view); }); });
}

}  // namespace pelscan::ui
