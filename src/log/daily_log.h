// The log a run writes where /LOG names no file: a new file in a folder (the user's temp folder),
// named for the local date and the first number of that day not yet taken.
#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/os_result.h"

namespace velmora::log {

// The numbers a day's logs take, from 1; past the last the search gives up.
inline constexpr int kDailyLogsPerDay = 999;

// "Velmora Setup Log 2026-12-16 #001.txt": what it is, the day, and the run's number that day.
std::string dailyLogName(const LocalTime& today, int number);

// Creates the first free log of `today` in `folder` (with or without a trailing backslash).
// `createNew` creates exactly the path it is given, as a new file, and fails with 80 or 183 when
// the name is taken: an earlier log is never opened, and two runs at once never share one. The
// path created, or the failure that ended the search (80 when every name of the day is taken).
OsResult<std::string> createDailyLog(const std::string& folder, const LocalTime& today,
                                     const std::function<OsError(const std::string& path)>& createNew);

}  // namespace velmora::log
