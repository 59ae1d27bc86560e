// The clock port on Windows: GetLocalTime, which cannot fail.
#include "platform/win32/clock.h"

#include <windows.h>

namespace velmora::win32 {

LocalTime LocalClock::now() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace velmora::win32
