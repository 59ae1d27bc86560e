// The FileSystem contract on the in-memory fake.
#include "support/file_system_contract.h"
#include "unit/platform/memory_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemOnFake, FileSystemContract, MemorySandbox);

}  // namespace velmora::testing
