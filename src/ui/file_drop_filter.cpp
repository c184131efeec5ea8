/*
 * Opens local files dropped on the widgets it is installed on, before those widgets see the drag.
 * first_file decides at each stage whether the drag is of interest. A drag must be accepted on
 * entering and moving for Qt to deliver the drop, which then calls open_.
 */
#include "ui/file_drop_filter.hpp"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <utility>

namespace pelscan::ui {

FileDropFilter::FileDropFilter(std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

QString FileDropFilter::first_file(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (first_file(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString file = first_file(drop->mimeData());
            if (file.isEmpty()) break;
            drop->acceptProposedAction();
            // Runs inside the drop event, which ends only when the callback returns.
            open_(file);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pelscan::ui
