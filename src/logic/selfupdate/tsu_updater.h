#pragma once

#include "logic/selfupdate/updater_component.h"

// The program's updater: writes the updater's events to the system's debug log.
class TSUUpdater : public UpdaterComponent {
public:
    using UpdaterComponent::UpdaterComponent;

    void Event_didFindValidUpdate(const UpdaterItem& item) override;
    void Event_didFinishLoadingAppcast() override;
    void Event_updaterDidNotFindUpdate() override;
    void Event_willInstallUpdate(const UpdaterItem& item) override;

private:
    void log(const QString& message);
};
