// The processors of the process's affinity mask.
#include "platform/win32/processors.h"

#include <windows.h>

#include <bitset>

namespace velmora::win32 {

unsigned processorsThisProcessMayUse() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
}

}  // namespace velmora::win32
