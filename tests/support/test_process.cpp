/*
 * Prepares each test process and runs its cases, giving every case a fresh configuration folder in
 * XDG_CONFIG_HOME. After each case, a listener runs the layer's resets and then replaces the
 * folder. PrepareProcess must run before the application object exists, and RunTests removes the
 * last folder when the cases are done.
 */
#include "support/test_process.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace support {

namespace {

std::unique_ptr<QTemporaryDir> g_configuration;

void UseFreshConfiguration() {
    auto configuration = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", configuration->path().toLocal8Bit());
    // The new folder exists before the old one is removed, so the variable never names a folder
    // that is gone.
    g_configuration = std::move(configuration);  // the previous case's folder goes
}

class CaseResets final : public ::testing::EmptyTestEventListener {
public:
    explicit CaseResets(std::vector<std::function<void()>> resets) : resets_(std::move(resets)) {}

    // Still inside the case: what a reset finds wrong fails it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // The resets run in the order they were given, before the configuration is swapped.
        for (const auto& reset : resets_) reset();
        UseFreshConfiguration();
    }

private:
    std::vector<std::function<void()>> resets_;
};

}  // namespace

void PrepareProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANGUAGE", "en");
    UseFreshConfiguration();
}

int RunTests(int& argc, char** argv, std::vector<std::function<void()>> resets) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseResets(std::move(resets)));
    const int result = RUN_ALL_TESTS();
    // The last case's configuration folder is removed before the result is returned.
    g_configuration.reset();
    return result;
}

}  // namespace support
