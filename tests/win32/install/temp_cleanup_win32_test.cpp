// The temp folder cleanup on the real file system under Wine, with real attribute bits.
#include "support/temp_cleanup_contract.h"
#include "win32/platform/win32_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(TempCleanupOnWin32, TempCleanupContract, Win32Sandbox);

}  // namespace velmora::testing
