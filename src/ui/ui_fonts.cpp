#include "ui/ui_fonts.hpp"

#include <QStringList>

namespace pelscan::ui {

namespace {

// IPA fonts are one em high, so an 11-pixel face fills a 12-pixel label
// without clipping; Noto CJK (about 1.45 em) is only the fallback.
QFont gothic(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

QFont caption_font() {
    return gothic(11);
}

QFont menu_font() {
    return gothic(12);
}

QFont listing_font() {
    QFont font;
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(13.5);
    return font;
}

}  // namespace pelscan::ui
