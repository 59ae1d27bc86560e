// The FileHolders contract on the in-memory machine.
#include "support/file_holders_contract.h"
#include "unit/platform/memory_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileHoldersOnMemory, FileHoldersContract, MemorySandbox);

}  // namespace velmora::testing
