#include "l10n/tamsel_basic.h"

#include "patcher/brisvane_ii_module.h"
#include "selfupdate/sparkle_module.h"

namespace TamselBasic {

void SetLangage() {
    // The catalogue tables are not filled in yet; only the fixed values are set.
    OKPressed = 1;
    CancelPressed = 2;
    AbortPressed = 3;
    RetryPressed = 4;
    IgnorePressed = 5;
    YesPressed = 6;
    NoPressed = 7;
    PBHeight = 20;
    StrPlistKey = QStringLiteral("   <key>SUFeedURL</key>");
    StrPlistPath = QStringLiteral("https://aaa/");
    SparkleModule::SetLangageSparkle();
    StrAAA = QStringLiteral("mySite/");
    Brisvane_II_Module::SetLangageBrisvane_II();
}

}  // namespace TamselBasic
