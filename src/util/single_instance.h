#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <vector>

// Destroys every window made through SingleInstance that still exists, the newest first; the next Get of
// each makes a new one. Runs on its own when Qt's application object goes, before Qt itself does.
inline void DestroySingleInstances();

namespace single_instance_detail {

// How to destroy each instance made, in the order they were made.
inline std::vector<void (*)()>& Destroyers() {
    static std::vector<void (*)()> destroyers;
    static const bool withQt = (qAddPostRoutine(DestroySingleInstances), true);
    (void)withQt;
    return destroyers;
}

}  // namespace single_instance_detail

// Holds the one instance of a window or dialog class: created on first use, destroyed together with
// Qt's application object or by DestroySingleInstances. A window that its parent deletes is made anew
// on the next Get.
template <typename Window>
class SingleInstance {
public:
    template <typename Create>
    static Window& Get(Create create) {
        if (instance_.isNull()) {
            instance_ = create();
            single_instance_detail::Destroyers().push_back(Destroy);
        }
        return *instance_;
    }

    static bool Exists() { return !instance_.isNull(); }

private:
    static void Destroy() { delete instance_.data(); }

    static inline QPointer<Window> instance_;
};

inline void DestroySingleInstances() {
    auto& destroyers = single_instance_detail::Destroyers();
    while (!destroyers.empty()) {
        void (*destroy)() = destroyers.back();
        destroyers.pop_back();
        destroy();
    }
}
