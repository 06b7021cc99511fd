// The entry point that the program looks up after loading the component.
#include "logic/selfupdate/updater_interface.h"
#include "updater/update_driver.h"

extern "C" __attribute__((visibility("default"))) updater::Updater* feedsmith_create_updater_v1(
    const updater::UpdaterSetup& setup, QString* error) {
    if (setup.ui == nullptr || setup.bundlePath.isEmpty()) {
        if (error != nullptr) *error = QStringLiteral("The updater needs a bundle and a user interface.");
        return nullptr;
    }
    return new updater::UpdateDriver(setup);
}
