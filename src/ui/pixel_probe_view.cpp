/*
 * Shows a picture placed by zoom_ and origin_ and reports the pixel under the pointer. Painting
 * and hit testing both go from widget to picture with floor((position - origin_) / zoom_), so the
 * pixel reported is the one drawn there. Setters only store state and ask for a repaint;
 * paintEvent then renders the visible part into frame_ and draws marks and messages over it. Mouse
 * events change the zoom and the origin, and the first zoom or drag ends the automatic fitting on
 * resize.
 */
#include "ui/pixel_probe_view.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "controller/structure_texts.hpp"
#include "texts/messages.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

// Small enough that the largest pictures fit whole: a frame samples the
// pixels it shows, whatever the zoom.
constexpr double kMinZoom = 1.0 / 4096;
constexpr double kMaxZoom = 64.0;
constexpr double kWheelStep = 1.25;
constexpr int kCheckerCell = 8;

// The pattern is tied to widget coordinates, so it stands still while the picture is dragged. (7,
// 0) is white, (8, 0) grey and (8, 8) white again, as 1 + 1 is even.
QRgb checker(int x, int y) {
    return ((x / kCheckerCell + y / kCheckerCell) & 1) ? 0xFFCCCCCC : 0xFFFFFFFF;
}

// Straight alpha over an opaque background.
QRgb over(const std::uint8_t* rgba, QRgb background) {
    const unsigned a = rgba[3];
    const auto mix = [a](unsigned top, unsigned bottom) {
        // Adding 127 rounds to the nearest value. Alpha 0 gives exactly the background and 255
        // exactly the top colour; 200 over 255 at alpha 128 gives 58112 / 255 = 227.
        return (top * a + bottom * (255 - a) + 127) / 255;
    };
    return qRgb(static_cast<int>(mix(rgba[0], qRed(background))),
                static_cast<int>(mix(rgba[1], qGreen(background))),
                static_cast<int>(mix(rgba[2], qBlue(background))));
}

// One quarter of the colour and three quarters white: 0 becomes 191 and 255 stays 255.
QRgb dimmed(QRgb c) {
    return qRgb((qRed(c) + 3 * 255) / 4, (qGreen(c) + 3 * 255) / 4, (qBlue(c) + 3 * 255) / 4);
}

}  // namespace

PixelProbeView::PixelProbeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pixel_probe_view"));
    // Without tracking, Qt sends moves only while a button is held, and the probe text would not
    // follow a hovering pointer.
    setMouseTracking(true);
    // Tells Qt not to clear the background first, so each paint has to cover the whole widget;
    // render_visible writes every pixel of the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setFocusPolicy(Qt::StrongFocus);  // Enter chooses the pixel under the pointer
}

namespace {

std::shared_ptr<PictureRows> rows_of(std::shared_ptr<const DecodedImage> image) {
    // No picture means null rows, not a wrapper around null: picture() tests only rows_ before it
    // dereferences.
    if (!image) return nullptr;
    return std::make_shared<WholePictureRows>(std::move(image));
}

}  // namespace

void PixelProbeView::set_image(std::shared_ptr<const DecodedImage> image) {
    set_rows(rows_of(std::move(image)));
}

void PixelProbeView::replace_image(std::shared_ptr<const DecodedImage> image) {
    replace_rows(rows_of(std::move(image)));
}

void PixelProbeView::set_rows(std::shared_ptr<PictureRows> rows) {
    rows_ = std::move(rows);
    // Highlight and marks belong to the previous picture. The difference mask stays, and mask_fits
    // decides whether it applies to the new one.
    highlight_ = -1;
    marked_.clear();
    following_size_ = true;
    fit();
    update();
}

void PixelProbeView::replace_rows(std::shared_ptr<PictureRows> rows) {
    rows_ = std::move(rows);
    update();
}

void PixelProbeView::set_difference_mask(std::shared_ptr<const DifferenceMask> mask) {
    mask_ = std::move(mask);
    update();
}

void PixelProbeView::set_show_differences(bool show) {
    show_differences_ = show;
    update();
}

bool PixelProbeView::mask_fits() const {
    // Checked at each use and not when the mask is set, so mask and picture may arrive in either
    // order.
    const DecodedImage* image = picture();
    return mask_ && image != nullptr && image->decoded && mask_->width == image->width &&
           mask_->height == image->height;
}

void PixelProbeView::mark_differences(QImage& target,
                                      const std::vector<std::int64_t>& column) const {
    // Works on colours already painted, with the column table render_visible made for the same
    // frame, where -1 stands for outside the picture.
    if (!showing_differences()) return;
    for (int y = 0; y < target.height(); ++y) {
        const double py = std::floor((y + 0.5 - origin_.y()) / zoom_);
        if (py < 0 || py >= static_cast<double>(mask_->height)) continue;
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const std::int64_t px = column[static_cast<std::size_t>(x)];
            if (px < 0) continue;
            line[x] = mask_->differs(px, static_cast<std::int64_t>(py)) ? qRgb(255, 0, 0)
                                                                        : dimmed(line[x]);
        }
    }
}

void PixelProbeView::set_marked(std::vector<QRect> pixels) {
    marked_ = std::move(pixels);
    update();
}

void PixelProbeView::set_highlight(int index) {
    highlight_ = index;
    update();
}

// Takes the smaller of the two ratios so that both sides fit, then centres the picture. A 300 x
// 200 picture in an 800 x 600 view gives min(2.67, 3), floored to 2, and the origin (100, 100).
// With an empty view or picture the old zoom and origin stay. It asks for no repaint, which is
// left to the caller.
void PixelProbeView::fit() {
    const DecodedImage* image = picture();
    if (image == nullptr || image->width <= 0 || image->height <= 0 || width() <= 0 ||
        height() <= 0) {
        return;
    }
    const double zx = static_cast<double>(width()) / static_cast<double>(image->width);
    const double zy = static_cast<double>(height()) / static_cast<double>(image->height);
    zoom_ = std::clamp(std::min(zx, zy), kMinZoom, kMaxZoom);
    if (zoom_ > 1.0) zoom_ = std::floor(zoom_);  // whole squares when enlarged
    origin_ = QPointF((width() - zoom_ * static_cast<double>(image->width)) / 2,
                      (height() - zoom_ * static_cast<double>(image->height)) / 2);
}

void PixelProbeView::set_zoom(double zoom, QPointF anchor) {
    // The lower bound keeps zoom_ above zero, which every division by it relies on.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    following_size_ = false;
    // Keep the picture point under `anchor` where it is.
    const QPointF picture_point = (anchor - origin_) / zoom_;
    // The picture point has to be taken with the old zoom, before this line. With origin 0, zoom 2
    // and anchor 100 the point is 50; at zoom 4 the origin becomes 100 - 200 = -100, and (100 +
    // 100) / 4 is 50 again.
    zoom_ = zoom;
    origin_ = anchor - picture_point * zoom_;
    update();
}

QPoint PixelProbeView::pixel_at(QPointF position) const {
    const DecodedImage* image = picture();
    if (image == nullptr) return {-1, -1};
    // floor and not a plain cast: a position just left of the picture gives, say, -0.3, which a
    // cast would turn into pixel 0.
    const double px = std::floor((position.x() - origin_.x()) / zoom_);
    const double py = std::floor((position.y() - origin_.y()) / zoom_);
    if (px < 0 || py < 0 || px >= static_cast<double>(image->width) ||
        py >= static_cast<double>(image->height)) {
        return {-1, -1};
    }
    return {static_cast<int>(px), static_cast<int>(py)};
}

void PixelProbeView::render_visible(QImage& target) const {
    const int w = target.width();
    const int h = target.height();
    const QRgb outside = palette().window().color().rgb();
    const DecodedImage* shown = picture();
    if (shown == nullptr || !shown->decoded || shown->pixel_count() == 0) {
        target.fill(outside);
        return;
    }
    const DecodedImage& image = *shown;
    // A non-null picture() implies non-null rows_, so this needs no test of its own.
    PictureRows& rows = *rows_;
    // The picture column of every target column, once per frame.
    std::vector<std::int64_t> column(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Adding 0.5 samples at the centre of the target pixel. At zoom 0.5 and origin 0, targets
        // 0 and 1 show picture columns 1 and 3.
        const double px = std::floor((x + 0.5 - origin_.x()) / zoom_);
        column[static_cast<std::size_t>(x)] =
            px < 0 || px >= static_cast<double>(image.width) ? -1 : static_cast<std::int64_t>(px);
    }
    // Indexed pictures: the screen colour of every index, once per frame, dimmed
    // but for the highlighted index (the table's colours are opaque).
    std::array<QRgb, 256> colours{};
    const bool indexed = rows.indexed();
    const bool highlight = highlight_ >= 0 && indexed;
    if (indexed) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::uint8_t c[4];
            std::memcpy(c, &image.palette[i], 4);
            colours[i] = qRgb(c[0], c[1], c[2]);
            if (highlight && static_cast<int>(i) != highlight_) colours[i] = dimmed(colours[i]);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        const double py = std::floor((y + 0.5 - origin_.y()) / zoom_);
        if (py < 0 || py >= static_cast<double>(image.height)) {
            std::fill(line, line + w, outside);
            continue;
        }
        // Rows read from a file are read once, while they are kept.
        const PictureRow row = rows.row(static_cast<std::int64_t>(py));
        for (int x = 0; x < w; ++x) {
            const std::int64_t px = column[static_cast<std::size_t>(x)];
            if (px < 0 || row.empty()) {
                line[x] = outside;
                continue;
            }
            const auto i = static_cast<std::size_t>(px);
            // Tested before the indices or colours are read, so an undefined pixel shows the
            // checkerboard whatever is stored for it. With a highlight it is dimmed like the other
            // indices.
            if (!row.defined(px)) {
                line[x] = highlight ? dimmed(checker(x, y)) : checker(x, y);
            } else if (indexed) {
                line[x] = colours[row.indices[i]];
            } else {
                line[x] = over(&row.rgba[4 * i], checker(x, y));
            }
        }
    }
    // Has to come last, as it dims the colours the loop above has written.
    mark_differences(target, column);
}

void PixelProbeView::paintEvent(QPaintEvent*) {
    // The frame is kept between paints and made anew only when the size changes. RGB32 stores one
    // QRgb per pixel, which the scan line casts rely on.
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    render_visible(frame_);
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
    painter.setPen(QPen(Qt::red, 2));
    for (const QRect& r : marked_) {
        const QRectF shown(origin_ + QPointF(r.x(), r.y()) * zoom_,
                           QSizeF(r.width(), r.height()) * zoom_);
        // Widened by one pixel on each side so that the two pixel pen runs around the marked
        // pixels: at zoom 8 a single pixel gets a 10 x 10 frame.
        painter.drawRect(shown.adjusted(-1, -1, 1, 1));
    }
    if (const DecodedImage* image = picture(); image != nullptr && !image->decoded) {
        painter.drawText(rect(), Qt::AlignCenter, to_qstring(decode_outcome_text(*image)));
    } else if (rows_ && rows_->file_changed()) {
        painter.setPen(palette().windowText().color());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         to_qstring(messages::kFileChanged));
    }
}

void PixelProbeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The first view shows the whole picture at the size the view finally
    // gets (a tab is laid out after it was filled), until the user zooms or drags.
    if (following_size_) fit();
}

void PixelProbeView::wheelEvent(QWheelEvent* event) {
    // Qt counts 120 units to a wheel notch. Two notches zoom by 1.25 * 1.25 = 1.5625, and finer
    // devices give fractions of a step; purely sideways scrolling gives 0 and changes nothing.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    set_zoom(zoom_ * std::pow(kWheelStep, steps), event->position());
    report_probe(event->position());
    event->accept();
}

void PixelProbeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Cleared at each press and read at the release, where it tells a click from a drag.
    dragged_ = false;
    drag_from_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void PixelProbeView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        following_size_ = false;
        // Any movement makes it a drag, and returning to the starting point does not undo that.
        if (event->position() != drag_from_) dragged_ = true;
        origin_ += event->position() - drag_from_;
        // Moves the reference on, so that each event adds only its own step to the origin.
        drag_from_ = event->position();
        update();
    }
    report_probe(event->position());
}

void PixelProbeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    unsetCursor();
    if (!dragged_) {
        const QPoint p = pixel_at(event->position());
        // pixel_at gives -1 for both coordinates or for neither, so testing x is enough.
        if (p.x() >= 0) emit pixel_chosen(p.x(), p.y());
    }
    // Some window managers send no move after the button is let go.
    report_probe(event->position());
}

void PixelProbeView::leaveEvent(QEvent*) {
    emit probe_changed(QString());
}

void PixelProbeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A key event carries no pointer position, so this uses the one report_probe stored last.
        const QPoint p = pixel_at(last_pointer_);
        if (p.x() >= 0) emit pixel_chosen(p.x(), p.y());
        return;
    }
    QWidget::keyPressEvent(event);
}

void PixelProbeView::report_probe(QPointF position) {
    // Stored before the early return, so positions off the picture count too and Enter then
    // chooses nothing.
    last_pointer_ = position;
    const QPoint p = pixel_at(position);
    if (p.x() < 0 || !rows_) {
        emit probe_changed(QString());
        return;
    }
    emit probe_changed(to_qstring(pixel_probe_text(*rows_, p.x(), p.y())));
}

}  // namespace pelscan::ui
