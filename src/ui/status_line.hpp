#pragma once

#include <QLabel>

namespace pelscan::ui {

// A one-line status text that never widens its window: it takes the width
// its layout gives it, shows as much of the text as fits with "…" where it
// is cut, and keeps the whole text (text()) and a tooltip with all of it.
class StatusLine : public QLabel {
    Q_OBJECT
  public:
    explicit StatusLine(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text is wider than the line.
    bool elided() const;

  public slots:
    void set_status(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pelscan::ui
