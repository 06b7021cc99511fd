#include "selfupdate/sparkle_module.h"

namespace SparkleModule {

void SetLangageSparkle() {}

// The program does not check for updates of itself yet.
void InitSparkle() {}

}  // namespace SparkleModule
