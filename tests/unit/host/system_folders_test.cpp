// The system folders from the two system-information lists.
#include <gtest/gtest.h>

#include "host/system_folders.h"
#include "platform/fakes/fake_ports.h"
#include "support/system_folders_cases.h"

namespace velmora {
namespace {

// Gathers the folders from a fake host for every shared case and compares them with the expected
// ones. Each case gets a fresh fake, so the count also proves that one gathering refreshes the
// lists exactly once.
TEST(SystemFolders, FieldsComeFromTheirExactEntriesAndTheLastOccurrenceWins) {
    for (const testing::SystemFoldersCase& c : testing::systemFoldersCases()) {
        fakes::FakeSystemInfo systemInfo;
        systemInfo.lists = {c.environment, c.folders};
        testing::expectFolders(GatherSystemFolders(systemInfo), c);
        EXPECT_EQ(systemInfo.refreshes, 1) << c.what;
    }
}

}  // namespace
}  // namespace velmora
