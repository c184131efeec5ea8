#pragma once

#include <QDialog>

#include "controller/viewer_view.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace pelscan::ui {

// 変換して保存's dialog: header, bit count, compression, top-down and
// 互換性重視. Each choice the picture or the format does not allow is greyed,
// and a line says what the chosen form comes to: lossless, or what the
// picture would lose. OK only for a form that holds the picture.
class ConvertDialog : public QDialog {
  public:
    ConvertDialog(QWidget* parent, ViewerView::FormEvaluator evaluate);

    FormRequest request() const;
    // The line under the choices.
    QString verdict() const;

  private:
    void refresh();
    void grey_items(QComboBox* box, const std::function<void(FormRequest&, int)>& set);

    ViewerView::FormEvaluator evaluate_;
    QComboBox* header_;
    QComboBox* bits_;
    QComboBox* compression_;
    QCheckBox* top_down_;
    QCheckBox* compatible_;
    QLabel* verdict_;
    QPushButton* ok_;
};

}  // namespace pelscan::ui
