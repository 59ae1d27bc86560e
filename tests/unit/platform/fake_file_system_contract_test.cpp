// The FileSystem contract on the in-memory fake.
#include "support/file_system_contract.h"
#include "unit/platform/fake_sandbox.h"

namespace velmora::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(FileSystemOnFake, FileSystemContract, FakeSandbox);

}  // namespace velmora::testing
