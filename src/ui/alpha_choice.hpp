#pragma once

#include <QWidget>

#include "bitmap/decoding/alpha_mode.hpp"

class QComboBox;

namespace pelscan::ui {

// The 画素 tab's choice of how alpha is drawn: アルファ: ファイルどおり / 無視 / 使う / 乗算済み.
class AlphaChoice : public QWidget {
    Q_OBJECT
  public:
    explicit AlphaChoice(QWidget* parent = nullptr);

    AlphaMode mode() const;
    QComboBox* combo() const { return combo_; }

  signals:
    void mode_changed(pelscan::AlphaMode mode);

  private:
    QComboBox* combo_ = nullptr;
};

}  // namespace pelscan::ui
