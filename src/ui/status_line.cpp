/*
 * Leaves a text that fits to QLabel's own painting and draws a longer one itself, cut at the
 * right; the ignored width policy and the small width hints let a layout make the line narrower
 * than its text.
 */
#include "ui/status_line.hpp"

#include <QPainter>
#include <QStyle>

namespace pelscan::ui {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    // Plain text keeps measuring and painting in step: both treat the string as bare characters,
    // never as markup.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize StatusLine::sizeHint() const {
    return {fontMetrics().averageCharWidth() * 20, QLabel::sizeHint().height()};
}

QSize StatusLine::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

bool StatusLine::elided() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void StatusLine::set_status(const QString& text) {
    setText(text);
    setToolTip(text);
}

void StatusLine::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

}  // namespace pelscan::ui
