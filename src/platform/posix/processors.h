// How many processors this process may run on (its affinity), to judge work on a second thread.
#pragma once

namespace velmora::posix {

// The processors in the process's affinity set (taskset narrows it); 1 when it cannot be read.
unsigned processorsThisProcessMayUse();

}  // namespace velmora::posix
