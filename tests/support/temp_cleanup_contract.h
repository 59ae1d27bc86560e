// The temp folder cleanup as one table of cases, run on the in-memory file system and, under
// Wine, on the real one with real attribute bits. The Sandbox type is the one the FileSystem
// contract uses (support/file_system_contract.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/temp_cleanup.h"

namespace velmora::testing {

struct TempEntry {
    const char* name;  // inside the temp folder; "sub\\x" for a file in a subfolder
    bool folder;
    std::uint32_t attributes;  // set after creation; 0 leaves the system's own
    bool stays;
};

struct TempCleanupCase {
    const char* what;
    bool tempFolderExists;
    std::vector<TempEntry> entries;
    bool tempFolderStays;
};

template <typename Sandbox>
class TempCleanupContract : public ::testing::Test {
public:
    // Runs the case in a sandbox of its own, with the install directory <sandbox>\inst.
    static void run(const TempCleanupCase& c) {
        Sandbox sandbox;
        const std::string installDir = sandbox.root() + "\\inst";
        const std::string temp = installDir + "\\temp";
        sandbox.makeFolder(installDir);
        sandbox.writeFile(installDir + "\\Velmora.exe", "beside the temp folder");
        if (c.tempFolderExists) sandbox.makeFolder(temp);
        for (const TempEntry& entry : c.entries) {
            const std::string path = temp + "\\" + entry.name;
            if (entry.folder) sandbox.makeFolder(path);
            else sandbox.writeFile(path, "x");
        }
        // Attributes last, so that a read-only folder does not stop its own filling.
        for (const TempEntry& entry : c.entries)
            if (entry.attributes) sandbox.setAttributes(temp + "\\" + entry.name, entry.attributes);

        ClearTempFolder(sandbox.fileSystem(), installDir);

        FileSystem& fs = sandbox.fileSystem();
        for (const TempEntry& entry : c.entries)
            EXPECT_EQ(fs.exists(temp + "\\" + entry.name), entry.stays) << c.what << ": " << entry.name;
        EXPECT_EQ(fs.isDirectory(temp), c.tempFolderStays) << c.what;
        EXPECT_TRUE(fs.isFile(installDir + "\\Velmora.exe")) << c.what;
    }
};

TYPED_TEST_SUITE_P(TempCleanupContract);

TYPED_TEST_P(TempCleanupContract, FilesWithKnownBitsGoAndTheFolderGoesWhenEmpty) {
    using namespace file_attr;
    const std::vector<TempCleanupCase> cases = {
        {"only the extracted manifest", true, {{"MainProgramList.txt", false, kArchive, false}}, false},
        {"hidden and system files", true,
         {{"hidden.txt", false, kHidden, false},
          {"system.dat", false, kSystem, false},
          {"both.dat", false, kHidden | kSystem | kArchive, false},
          {".dotted", false, 0, false}},
         false},
        {"an empty temp folder", true, {}, false},
        {"no temp folder at all", false, {}, false},
    };
    for (const TempCleanupCase& c : cases) this->run(c);
}

TYPED_TEST_P(TempCleanupContract, ReadOnlyFilesAndSubfoldersStayAndKeepTheFolder) {
    using namespace file_attr;
    const std::vector<TempCleanupCase> cases = {
        {"a read-only file", true,
         {{"locked.txt", false, kReadOnly, true}, {"plain.txt", false, 0, false}}, true},
        {"a subfolder, never entered", true,
         {{"sub", true, 0, true}, {"sub\\inner.txt", false, 0, true}, {"plain.txt", false, 0, false}}, true},
        {"a hidden subfolder", true, {{"hiddensub", true, kHidden, true}}, true},
    };
    for (const TempCleanupCase& c : cases) this->run(c);
}

REGISTER_TYPED_TEST_SUITE_P(TempCleanupContract, FilesWithKnownBitsGoAndTheFolderGoesWhenEmpty,
                            ReadOnlyFilesAndSubfoldersStayAndKeepTheFolder);

}  // namespace velmora::testing
