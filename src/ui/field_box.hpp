#pragma once

#include <QLineEdit>

namespace pelscan::ui {

// The box of one header field. A value can be longer than the box shows (a
// ten-digit bfSize in 57 pixels); the box keeps its size and gives the whole
// value in its tooltip, and selects it all when it takes the focus, however
// it takes it, so that Ctrl+C copies it.
class FieldBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit FieldBox(QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace pelscan::ui
