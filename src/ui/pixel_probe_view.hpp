#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/picture_rows.hpp"
#include "controller/file_diff_result.hpp"

namespace pelscan::ui {

// The decoded picture, zoomed with the mouse wheel around the pointer and
// moved by dragging. Enlarged pixels show as squares; undefined pixels show a
// checkerboard. Only the visible part is sampled for each paint, so a frame
// costs the same at any zoom and for any picture size.
class PixelProbeView : public QWidget {
    Q_OBJECT
  public:
    explicit PixelProbeView(QWidget* parent = nullptr);

    void set_image(std::shared_ptr<const DecodedImage> image);
    // A picture read a row at a time (a large file's, read as it is shown):
    // only the rows a frame shows are asked for.
    void set_rows(std::shared_ptr<PictureRows> rows);
    // The same picture drawn another way (its alpha taken otherwise): the
    // view, its zoom and its marks stay.
    void replace_image(std::shared_ptr<const DecodedImage> image);
    void replace_rows(std::shared_ptr<PictureRows> rows);
    // The rows shown; null without a picture.
    PictureRows* rows() const { return rows_.get(); }
    // Dims every pixel whose palette index is not `index`; -1 shows them all.
    void set_highlight(int index);
    int highlight() const { return highlight_; }
    // The pixels that differ from another file (over this picture), and
    // whether to mark them: red, the others dimmed. A mask of another size
    // than the picture is never shown.
    void set_difference_mask(std::shared_ptr<const DifferenceMask> mask);
    void set_show_differences(bool show);
    bool showing_differences() const { return show_differences_ && mask_fits(); }

    // Zoom: widget pixels per picture pixel.
    double zoom() const { return zoom_; }
    void set_zoom(double zoom, QPointF anchor);
    // Fits the whole picture into the view.
    void fit();
    // The picture pixel under a widget position; (-1, -1) outside the picture.
    QPoint pixel_at(QPointF position) const;

    // Frames these pixels (the bytes tab's cursor); empty: none.
    void set_marked(std::vector<QRect> pixels);
    const std::vector<QRect>& marked() const { return marked_; }

    // Draws the visible part into `target` (the widget's size); public for benchmarks.
    void render_visible(QImage& target) const;

  signals:
    // The status line for the pixel under the pointer (empty outside the picture).
    void probe_changed(const QString& text);
    // A click that did not drag, or Enter, on the pixel under the pointer.
    void pixel_chosen(int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void report_probe(QPointF position);
    bool mask_fits() const;
    // Paints the differing pixels of the visible part red and dims the others.
    void mark_differences(QImage& target, const std::vector<std::int64_t>& column) const;

    const DecodedImage* picture() const { return rows_ ? &rows_->picture() : nullptr; }

    std::shared_ptr<PictureRows> rows_;
    int highlight_ = -1;
    std::shared_ptr<const DifferenceMask> mask_;
    bool show_differences_ = false;
    double zoom_ = 1.0;
    QPointF origin_;              // widget position of the picture's top-left corner
    bool following_size_ = true;  // refitted on resize until the user zooms or drags
    bool dragging_ = false;
    QPointF drag_from_;
    QImage frame_;
    std::vector<QRect> marked_;
    bool dragged_ = false;
    QPointF last_pointer_{-1, -1};
};

}  // namespace pelscan::ui
