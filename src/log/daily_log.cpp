// The log a run writes where /LOG names no file: its name and the search for a free one.
#include "log/daily_log.h"

#include <cstdio>

namespace velmora::log {

std::string dailyLogName(const LocalTime& today, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "Velmora Setup Log %04d-%02d-%02d #%03d.txt", today.year, today.month, today.day,
                  number);
    return name;
}

OsResult<std::string> createDailyLog(const std::string& folder, const LocalTime& today,
                                     const std::function<OsError(const std::string& path)>& createNew) {
    const std::string base = !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
    for (int number = 1; number <= kDailyLogsPerDay; ++number) {
        const std::string path = base + dailyLogName(today, number);
        const OsError error = createNew(path);
        if (error == os_error::kSuccess) return path;
        if (error != os_error::kFileExists && error != os_error::kAlreadyExists) return osFailure(error);
    }
    return osFailure(os_error::kFileExists);
}

}  // namespace velmora::log
