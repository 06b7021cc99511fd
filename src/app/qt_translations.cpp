/*
 * Installs Qt's own translation for the interface language, keeping at most one such translator
 * installed at a time.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// Qt speaks English without a translation.
QString QtLanguageName(int language) {
    switch (language) {
        case 1: return QStringLiteral("fr");
        case 2: return QStringLiteral("de");
        default: return {};
    }
}

}  // namespace

QtTranslations::~QtTranslations() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

// The previous translator is removed first, so a switch to English leaves none installed.
bool QtTranslations::Use(int language) {
    if (installed_) {
        QCoreApplication::removeTranslator(&translator_);
        installed_ = false;
    }
    const QString name = QtLanguageName(language);
    if (name.isEmpty()) return true;
    // Looks for a file such as qtbase_fr.qm in Qt's translations folder.
    if (!translator_.load(QLocale(name), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // The result reports whether Qt accepted the translator.
    installed_ = QCoreApplication::installTranslator(&translator_);
    return installed_;
}
