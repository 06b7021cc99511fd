/*
 * Logs each updater event it overrides as a debug line in the system log; for a found update it
 * also logs the title, the version and the signature.
 */
#include "logic/selfupdate/tsu_updater.h"

#include "platform/system_log.h"

void TSUUpdater::Event_didFindValidUpdate(const UpdaterItem& item) {
    log(QStringLiteral("didFindValidUpdate"));
    log("Title: " + item.title());
    log("Version: " + item.displayVersionString());
    log("DSA Signature: " + item.signature());
}

void TSUUpdater::Event_didFinishLoadingAppcast() { log(QStringLiteral("didFinishLoadingAppcast")); }

void TSUUpdater::Event_updaterDidNotFindUpdate() { log(QStringLiteral("updaterDidNotFindUpdate")); }

void TSUUpdater::Event_willInstallUpdate(const UpdaterItem&) { log(QStringLiteral("willInstallUpdate")); }

void TSUUpdater::log(const QString& message) { platform::SystemLogger().Debug(message); }
