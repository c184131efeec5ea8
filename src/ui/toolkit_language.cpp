#include "ui/toolkit_language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace pelscan::ui {

namespace {

// Qt 6 asks for the file dialog's type words ("Folder", "Drive", ...) under
// the context QAbstractFileIconProvider, while its Japanese translation still
// holds them under QFileDialog, where Qt 5 asked: look them up there.
class FileTypeWords : public QTranslator {
  public:
    FileTypeWords(const QTranslator& qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (context == nullptr || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return qt_.translate("QFileDialog", source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

  private:
    const QTranslator& qt_;
};

}  // namespace

void use_japanese_toolkit_texts() {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* app = QCoreApplication::instance();
    auto* qt = new QTranslator(app);
    if (!qt->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return;  // no translations installed: the toolkit's words stay English
    }
    QCoreApplication::installTranslator(qt);
    QCoreApplication::installTranslator(new FileTypeWords(*qt, app));
}

}  // namespace pelscan::ui
