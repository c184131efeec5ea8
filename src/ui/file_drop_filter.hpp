#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;

namespace pelscan::ui {

// Takes the drops of files off the widgets it watches and hands the first
// dropped file to `open`; every other drag goes on to the widget as before,
// so a text box takes a dropped file's name as text no more.
class FileDropFilter : public QObject {
  public:
    FileDropFilter(std::function<void(const QString&)> open, QObject* parent);

    // The first local file among the dragged data's addresses, or empty.
    static QString first_file(const QMimeData* data);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const QString&)> open_;
};

}  // namespace pelscan::ui
