#pragma once

#include <QIdentityProxyModel>

namespace pelscan::ui {

// Over the file dialog's file system model: shows the sizes and dates of the
// files in the program's default locale (Japanese, see toolkit_language.hpp),
// where the toolkit would use the system's locale.
class JapaneseFileDetails : public QIdentityProxyModel {
    Q_OBJECT
  public:
    explicit JapaneseFileDetails(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}

    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace pelscan::ui
