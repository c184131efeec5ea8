#pragma once

#include <QSettings>
#include <QString>

#include "support/temp_folder.hpp"

namespace pelscan::testing {

// Points the user's settings (the window's and the toolkit's file dialog's)
// at a fresh temporary folder for as long as it lives, so that a test never
// reads or writes the settings of whoever runs it.
class PrivateSettings {
  public:
    PrivateSettings() {
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope,
                               QString::fromStdString(folder_.path()));
        }
    }

  private:
    TempFolder folder_;
};

}  // namespace pelscan::testing
