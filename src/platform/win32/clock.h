// The clock port on Windows: the local time as the system shows it.
#pragma once

#include "platform/clock.h"

namespace velmora::win32 {

class LocalClock : public Clock {
public:
    LocalTime now() override;
};

}  // namespace velmora::win32
