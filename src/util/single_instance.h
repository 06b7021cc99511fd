#pragma once

#include <QCoreApplication>

// Holds the one instance of a window or dialog class: created on first use, destroyed together
// with Qt's application object, before Qt itself goes away.
template <typename Window>
class SingleInstance {
public:
    template <typename Create>
    static Window& Get(Create create) {
        if (instance_ == nullptr) {
            instance_ = create();
            qAddPostRoutine([] {
                delete instance_;
                instance_ = nullptr;
            });
        }
        return *instance_;
    }

    static bool Exists() { return instance_ != nullptr; }

private:
    static inline Window* instance_ = nullptr;
};
