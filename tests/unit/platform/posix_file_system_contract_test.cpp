// The FileSystem contract on the POSIX adapter, against this machine's file system.
#include "support/file_system_contract.h"
#include "unit/platform/posix_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemOnPosix, FileSystemContract, PosixSandbox);

}  // namespace velmora::testing
