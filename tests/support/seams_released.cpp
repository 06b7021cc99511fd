/*
 * Checks after a case that no test double is still installed in any platform seam, with one
 * template instance and one flag per interface.
 */
#include "support/seams_released.h"

#include <gtest/gtest.h>

#include "platform/network.h"
#include "platform/page_setup.h"
#include "platform/shell.h"
#include "platform/system_information.h"
#include "platform/system_log.h"
#include "platform/timer.h"
#include "platform/user_interaction.h"

namespace support {

namespace {

// A scope left in force stays so: only the case that left it fails.
template <class Interface>
void ExpectReleased(const char* seam) {
    // Each Interface has its own static flag, so each seam reports at most once in the process; a
    // scope left installed would otherwise fail every following case.
    static bool leftBefore = false;
    if (leftBefore || !platform::Seam<Interface>::Installed()) return;
    leftBefore = true;
    ADD_FAILURE() << "the case left its " << seam << " installed";
}

}  // namespace

// The calls are independent, so the order only sets the order of the failure messages.
void ExpectSeamsReleased() {
    ExpectReleased<platform::UserInteraction>("user interaction");
    ExpectReleased<platform::Shell>("shell");
    ExpectReleased<platform::LocalNetwork>("network");
    ExpectReleased<platform::Clock>("clock");
    ExpectReleased<platform::SystemInformation>("system information");
    ExpectReleased<platform::SystemLog>("system log");
    ExpectReleased<platform::PageSetupFactory>("page set-up factory");
}

}  // namespace support
