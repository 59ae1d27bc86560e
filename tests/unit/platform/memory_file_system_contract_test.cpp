// The FileSystem contracts (links included) on the in-memory machine.
#include "support/file_system_contract.h"
#include "support/file_system_link_contract.h"
#include "unit/platform/memory_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemOnMemory, FileSystemContract, MemorySandbox);
INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemLinksOnMemory, FileSystemLinkContract, MemorySandbox);

}  // namespace velmora::testing
