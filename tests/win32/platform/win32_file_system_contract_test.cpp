// The FileSystem contracts (links included) on the Win32 adapter, against the real file system.
#include "support/file_system_contract.h"
#include "support/file_system_link_contract.h"
#include "win32/platform/win32_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemOnWin32, FileSystemContract, Win32Sandbox);
INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemLinksOnWin32, FileSystemLinkContract, Win32Sandbox);

}  // namespace velmora::testing
