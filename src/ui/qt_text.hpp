#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace pelscan::ui {

// The core speaks UTF-8 with CR LF line breaks; Qt's text controls want
// QString with plain LF (a lone CR would show as a box).
inline QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString to_display_text(std::string_view utf8) {
    QString text = to_qstring(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

inline std::string to_utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace pelscan::ui
