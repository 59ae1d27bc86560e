// One setup at a time under Wine: the first setup holds the machine's setup mutex, a second stands
// aside with its log line, its box and exit code 1618, and a name another kind of object holds
// keeps every setup from starting.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "common/product.h"
#include "log/logging_dialogs.h"
#include "platform/win32/scoped_handle.h"
#include "setup/one_setup_at_a_time.h"
#include "support/scripted_driver.h"

namespace velmora {
namespace {

struct StartingSetup {
    std::vector<std::string> lines;
    log::SetupLog log{[this](const std::string& line) { lines.push_back(line); }};
    testing::ScriptedDriver driver;
    log::LoggingDialogs dialogs{driver, log, false};
};

TEST(OneSetupAtATime, ASecondSetupStandsAsideWhileTheFirstRuns) {
    {
        const SetupMutex first;
        ASSERT_EQ(first.outcome(), SetupMutex::Outcome::ours);
        StartingSetup firstStart;
        EXPECT_EQ(standAsideForAnotherSetup(first, firstStart.log, firstStart.dialogs), std::nullopt);
        EXPECT_TRUE(firstStart.lines.empty());
        // In the global namespace, where a setup of any session finds it.
        EXPECT_TRUE(win32::ScopedKernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, kSetupMutexName)).valid());

        const SetupMutex second;
        EXPECT_EQ(second.outcome(), SetupMutex::Outcome::anotherSetupRuns);
        StartingSetup secondStart;
        EXPECT_EQ(standAsideForAnotherSetup(second, secondStart.log, secondStart.dialogs), kExitAnotherSetupRunning);
        ASSERT_EQ(secondStart.driver.dialogs().size(), 1u);
        const testing::ShownDialog& box = secondStart.driver.dialogs()[0];
        EXPECT_EQ(box.kind, DialogKind::Error);
        EXPECT_EQ(box.caption, product::kApplicationTitle);
        EXPECT_EQ(box.text, "Another Velmora setup is already running. Let it finish, then start this setup again.");
        EXPECT_EQ(secondStart.lines.front(),
                  "cannot start: another setup is running (it holds Global\\Velmora 2006 Standard Edition Setup)");
    }
    // The first has ended: the next setup is the one that runs.
    EXPECT_EQ(SetupMutex().outcome(), SetupMutex::Outcome::ours);
}

TEST(OneSetupAtATime, ANameAnotherKindOfObjectHoldsStartsNoSetup) {
    const win32::ScopedKernelHandle squatter(CreateEventW(nullptr, TRUE, FALSE, kSetupMutexName));
    ASSERT_TRUE(squatter.valid()) << GetLastError();
    const SetupMutex mutex;
    EXPECT_EQ(mutex.outcome(), SetupMutex::Outcome::unknown);
    StartingSetup start;
    EXPECT_EQ(standAsideForAnotherSetup(mutex, start.log, start.dialogs), kExitCannotStart);
    ASSERT_FALSE(start.lines.empty());
    EXPECT_EQ(start.lines.front().rfind("cannot start: Setup cannot tell whether another setup is running: ", 0), 0u)
        << start.lines.front();
    EXPECT_EQ(start.driver.dialogs().size(), 1u);
}

}  // namespace
}  // namespace velmora
