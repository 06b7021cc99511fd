#pragma once

#include <QObject>

namespace l10n {

// Tells the windows that a language has been applied: each window puts its own captions into the new
// language, so the catalogue needs to know none of them.
class LanguageEvents : public QObject {
    Q_OBJECT

public:
    static LanguageEvents& Instance();

    void NotifyLanguageApplied() {
        applied = true;
        emit LanguageApplied();
    }
    // True once a language has been applied.
    bool applied = false;

signals:
    void LanguageApplied();

private:
    LanguageEvents() = default;
};

// Calls apply now when a language has been applied already, and again after every later application, for as
// long as receiver lives: how a window keeps its captions in the language of the interface.
template <typename Apply>
void FollowLanguage(QObject* receiver, Apply apply) {
    QObject::connect(&LanguageEvents::Instance(), &LanguageEvents::LanguageApplied, receiver, apply);
    if (LanguageEvents::Instance().applied) apply();
}

}  // namespace l10n
