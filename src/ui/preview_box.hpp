#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace pelscan::ui {

// The main window's preview: shows a picture stretched to its own size, or a
// short centred text when there is a picture it cannot show. A click is
// reported as clicked().
class PreviewBox : public QFrame {
    Q_OBJECT
  public:
    explicit PreviewBox(QWidget* parent = nullptr);

    // Scales the picture to the box once, here; paints reuse the result. Only
    // the scaled picture is kept.
    void show_picture(const QImage& picture);
    void show_text(const QString& text);
    void show_nothing();

    const QPixmap& pixmap() const { return pixmap_; }
    const QString& text() const { return text_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap pixmap_;
    QString text_;
    bool pressed_ = false;
};

}  // namespace pelscan::ui
