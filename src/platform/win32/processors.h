// How many processors this process may run on (its affinity), to judge work on a second thread.
#pragma once

namespace velmora::win32 {

// The processors in the process's affinity mask (of its processor group); 1 when it cannot be read.
unsigned processorsThisProcessMayUse();

}  // namespace velmora::win32
