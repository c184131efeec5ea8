#include "ui/preview_box.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace pelscan::ui {

PreviewBox::PreviewBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void PreviewBox::show_picture(const QImage& picture) {
    text_.clear();
    const QSize size = contentsRect().size();
    if (picture.isNull() || size.isEmpty()) {
        pixmap_ = QPixmap();
    } else {
        // Nearest-neighbour keeps an 8-bit picture 8-bit while it shrinks, so a
        // huge picture never becomes a 32-bit copy of itself.
        pixmap_ =
            QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    update();
}

void PreviewBox::show_text(const QString& text) {
    pixmap_ = QPixmap();
    text_ = text;
    update();
}

void PreviewBox::show_nothing() {
    pixmap_ = QPixmap();
    text_.clear();
    update();
}

void PreviewBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    if (!pixmap_.isNull()) {
        // Only when the box was resized after the picture came does a paint scale.
        painter.drawPixmap(area, pixmap_);
    } else if (!text_.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text_);
    }
}

void PreviewBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

// A click is a press and a release of the left button over the box.
void PreviewBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click) emit clicked();
}

}  // namespace pelscan::ui
