// The FileHolders contract on the Win32 adapter, against the real file system.
#include "support/file_holders_contract.h"
#include "win32/platform/win32_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileHoldersOnWin32, FileHoldersContract, Win32Sandbox);

}  // namespace velmora::testing
