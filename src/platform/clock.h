// Port: the local date and time, for the names and stamps the install run gives what it writes.
#pragma once

namespace velmora {

// A moment in local time, as the system's clock shows it to the user.
struct LocalTime {
    int year = 0;
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() = 0;
};

}  // namespace velmora
