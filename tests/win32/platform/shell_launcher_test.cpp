// The shell launcher under Wine: it really starts a program with the given parameters, working
// folder and show state; a waited start returns only after the program has ended, any other at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/shell_launcher.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"

namespace velmora {
namespace {

// waiter.exe is built beside this test program (tests/helpers/waiter).
std::string waiterPath() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    const std::wstring full(path, length);
    return win32::narrow(full.substr(0, full.find_last_of(L"\\/"))) + "\\waiter.exe";
}

// Built by push_back: GCC 12 warns falsely (-Wrestrict) on a concatenation with a short literal.
std::string quoted(const std::string& text) {
    std::string result;
    result.push_back('"');
    result += text;
    result.push_back('"');
    return result;
}

std::vector<std::string> recordLines(const std::string& path) {
    std::istringstream file(testing::readTestFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

class LauncherOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::makeFolder(workDir()));
        ASSERT_TRUE(testing::fileExists(waiterPath())) << waiterPath();
    }
    // A space in both paths: the parameters' quotes must keep them one argument each.
    std::string workDir() const { return root.path() + "\\work dir"; }
    std::string record() const { return root.path() + "\\waiter record.txt"; }

    LaunchRequest waiterRequest(const std::string& arguments, bool wait, ShowMode mode = ShowMode::Normal) const {
        LaunchRequest request;
        request.fileName = waiterPath();
        request.parameters = quoted(record()) + " " + arguments;
        request.startDir = workDir();
        request.showMode = mode;
        request.waitUntilFinished = wait;
        return request;
    }

    testing::TempFolder root{"launcher"};
    win32::ShellLauncher launcher;
};

TEST_F(LauncherOnWindows, AWaitedStartReturnsOnlyAfterTheProgramHasEnded) {
    const OsResult<std::uint32_t> started = launcher.start(waiterRequest("300 7", true, ShowMode::Minimized));

    const std::vector<std::string> lines = recordLines(record());
    EXPECT_TRUE(contains(lines, "end")) << "returned before the program ended";
    ASSERT_TRUE(started.ok()) << started.error();
    EXPECT_EQ(started.value(), 7u);  // the program's exit code
    EXPECT_TRUE(contains(lines, "cwd=" + workDir()));
    EXPECT_TRUE(contains(lines, "arg=" + record()));
    EXPECT_TRUE(contains(lines, "arg=300"));
}

TEST_F(LauncherOnWindows, TheShowModeReachesTheProgram) {
    struct Case {
        ShowMode mode;
        int showCommand;
    };
    const std::vector<Case> cases = {{ShowMode::Normal, SW_SHOWNORMAL},
                                     {ShowMode::Maximized, SW_SHOWMAXIMIZED},
                                     {ShowMode::Minimized, SW_SHOWMINIMIZED},
                                     {ShowMode::Hide, SW_HIDE}};
    for (const Case& c : cases) {
        DeleteFileW(win32::widen(record()).c_str());
        ASSERT_EQ(launcher.start(waiterRequest("0 0", true, c.mode)).error(), 0u);
        EXPECT_TRUE(contains(recordLines(record()), "show=" + std::to_string(c.showCommand))) << c.showCommand;
    }
}

TEST_F(LauncherOnWindows, AStartWithoutWaitingReturnsWhileTheProgramStillRuns) {
    // The waiter cannot end before the release file exists, and only this test makes it.
    const std::string release = root.path() + "\\release";
    const OsResult<std::uint32_t> started = launcher.start(waiterRequest("0 0 " + quoted(release), false));
    ASSERT_TRUE(started.ok()) << started.error();
    EXPECT_EQ(started.value(), 0u);  // no exit code yet: nothing was waited for
    EXPECT_FALSE(contains(recordLines(record()), "end"));

    // Let it end, so that no process outlives the test (and the scratch folder can go).
    ASSERT_TRUE(testing::writeTestFile(release, ""));
    for (int waited = 0; !contains(recordLines(record()), "end") && waited < 30000; waited += 50) Sleep(50);
    EXPECT_TRUE(contains(recordLines(record()), "end"));
}

TEST_F(LauncherOnWindows, FailuresAreSilentAndReturnTheirNumber) {
    LaunchRequest missing;
    missing.fileName = root.path() + "\\no such program.exe";
    missing.waitUntilFinished = true;
    const OsResult<std::uint32_t> notStarted = launcher.start(missing);
    EXPECT_FALSE(notStarted.ok());
    EXPECT_NE(notStarted.error(), 0u);

    LaunchRequest empty;  // no file name: nothing is started
    EXPECT_EQ(launcher.start(empty).error(), 2u);
}

}  // namespace
}  // namespace velmora
