#include "ui/window_icon.hpp"

#include <QPixmap>

// The icon's pictures are kept as XPM text in data/, shared with the install rules.
#include "pelscan-16.xpm"
#include "pelscan-32.xpm"

namespace pelscan::ui {

QIcon window_icon() {
    QIcon icon;
    icon.addPixmap(QPixmap(pelscan_32_xpm));
    icon.addPixmap(QPixmap(pelscan_16_xpm));
    return icon;
}

}  // namespace pelscan::ui
