// The log a run writes where /LOG names none: its name, the first free number of the day, and a
// search that never opens a log another run has taken.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/os_error.h"
#include "log/daily_log.h"

namespace velmora::log {
namespace {

const LocalTime kToday{2026, 12, 16, 9, 30, 0};

TEST(DailyLog, TheNameSaysWhatItIsTheLocalDateAndTheRunsNumber) {
    EXPECT_EQ(dailyLogName(kToday, 1), "Velmora Setup Log 2026-12-16 #001.txt");
    EXPECT_EQ(dailyLogName(LocalTime{2027, 1, 2, 0, 0, 0}, 42), "Velmora Setup Log 2027-01-02 #042.txt");
    EXPECT_EQ(dailyLogName(kToday, kDailyLogsPerDay), "Velmora Setup Log 2026-12-16 #999.txt");
}

// A folder where some names are taken (by earlier logs, or by a run that created one a moment
// ago): each creation is recorded, and only a free name is created.
struct TempFolder {
    std::set<std::string> taken;
    OsError otherFailure = os_error::kSuccess;  // what creating a free name fails with, if anything
    OsError takenAnswer = os_error::kFileExists;
    std::vector<std::string> tried;

    OsError createNew(const std::string& path) {
        tried.push_back(path);
        if (taken.count(path)) return takenAnswer;
        if (otherFailure != os_error::kSuccess) return otherFailure;
        taken.insert(path);
        return os_error::kSuccess;
    }
};

std::string inTemp(int number) { return "C:\\users\\tester\\Temp\\" + dailyLogName(kToday, number); }

TEST(DailyLog, TheFirstFreeNumberIsCreatedAndNoTakenNameIsEverOpened) {
    struct Case {
        const char* what;
        std::string folder;
        std::vector<int> taken;
        OsError takenAnswer;
        OsError otherFailure;
        OsResult<std::string> expected;
        std::size_t tries;
    };
    std::vector<int> allTaken;
    for (int number = 1; number <= kDailyLogsPerDay; ++number) allTaken.push_back(number);
    const Case cases[] = {
        {"the day's first run", "C:\\users\\tester\\Temp\\", {}, os_error::kFileExists, 0, inTemp(1), 1},
        {"a folder without its trailing backslash",
         "C:\\users\\tester\\Temp",
         {},
         os_error::kFileExists,
         0,
         inTemp(1),
         1},
        {"two earlier runs that day", "C:\\users\\tester\\Temp\\", {1, 2}, os_error::kFileExists, 0, inTemp(3), 3},
        {"a gap is filled", "C:\\users\\tester\\Temp\\", {1, 3}, os_error::kFileExists, 0, inTemp(2), 2},
        {"a taken name answered with 183", "C:\\users\\tester\\Temp\\", {1}, os_error::kAlreadyExists, 0, inTemp(2), 2},
        {"every name of the day taken", "C:\\users\\tester\\Temp\\", allTaken, os_error::kFileExists, 0,
         osFailure(os_error::kFileExists), std::size_t(kDailyLogsPerDay)},
        {"the folder refuses: the search ends at once",
         "C:\\users\\tester\\Temp\\",
         {1},
         os_error::kFileExists,
         os_error::kAccessDenied,
         osFailure(os_error::kAccessDenied),
         2},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        for (int number : c.taken) temp.taken.insert(inTemp(number));
        temp.takenAnswer = c.takenAnswer;
        temp.otherFailure = c.otherFailure;

        const OsResult<std::string> created = createDailyLog(
            c.folder, kToday, [&temp](const std::string& path) { return temp.createNew(path); });

        ASSERT_EQ(created.ok(), c.expected.ok()) << c.what;
        if (created) {
            EXPECT_EQ(*created, *c.expected) << c.what;
        } else {
            EXPECT_EQ(created.error(), c.expected.error()) << c.what;
        }
        EXPECT_EQ(temp.tried.size(), c.tries) << c.what;
        for (std::size_t i = 0; i < temp.tried.size(); ++i)
            EXPECT_EQ(temp.tried[i], inTemp(static_cast<int>(i) + 1)) << c.what << ": in order, from #001";
    }
}

}  // namespace
}  // namespace velmora::log
