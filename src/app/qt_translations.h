#pragma once

#include <QTranslator>

// Qt's own texts (the buttons of message boxes, the file choosers, the editors' context menus, network
// errors) in the interface language, from the translations installed with Qt.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Qt's texts in language (0 English, 1 French, 2 German; any other code: Qt's English). False when
    // Qt's translation of that language is not installed: Qt's texts are then English.
    bool Use(int language);

private:
    QTranslator translator_;
    bool installed_ = false;
};
