#pragma once

#include <QObject>

namespace l10n {

// Tells the windows that a language has been applied: each window puts its own captions into the new
// language, so the catalogue needs to know none of them.
class LanguageEvents : public QObject {
    Q_OBJECT

public:
    static LanguageEvents& Instance();

    void NotifyLanguageApplied() { emit LanguageApplied(); }

signals:
    void LanguageApplied();

private:
    LanguageEvents() = default;
};

}  // namespace l10n
