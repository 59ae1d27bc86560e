// The install-directory step on the real file system under Wine.
#include "support/install_dir_contract.h"
#include "win32/platform/win32_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(InstallDirOnWin32, InstallDirContract, Win32Sandbox);

}  // namespace velmora::testing
