/*
 * Destroys the single-instance windows, then delivers pending deferred deletes so nothing outlives
 * the case.
 */
#include "support/program_windows.h"

#include <QCoreApplication>
#include <QEvent>

#include "util/single_instance.h"

namespace support {

void DestroyProgramWindows() {
    DestroySingleInstances();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace support
