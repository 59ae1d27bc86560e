// The temp folder cleanup as one table of cases, run on the in-memory file system and, under
// Wine, on the real one with real attribute bits and Unix links. The Sandbox type is the one the
// FileSystem contracts use (support/file_system_contract.h, support/file_system_link_contract.h).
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
    static install::TempCleanupOutcome run(const TempCleanupCase& c) {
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

        const install::TempCleanupOutcome outcome = install::ClearTempFolder(sandbox.fileSystem(), installDir);

        FileSystem& fs = sandbox.fileSystem();
        for (const TempEntry& entry : c.entries)
            EXPECT_EQ(fs.exists(temp + "\\" + entry.name), entry.stays) << c.what << ": " << entry.name;
        EXPECT_EQ(fs.isDirectory(temp), c.tempFolderStays) << c.what;
        EXPECT_EQ(outcome.removed, c.tempFolderExists && !c.tempFolderStays) << c.what;
        EXPECT_TRUE(fs.isFile(installDir + "\\Velmora.exe")) << c.what;
        return outcome;
    }
};

TYPED_TEST_SUITE_P(TempCleanupContract);

// A setup run puts only the manifest's copy there: that goes, in any letter case and with the
// bits an archive may store, and the folder goes when nothing else is in it.
TYPED_TEST_P(TempCleanupContract, TheManifestsCopyGoesAndTheFolderGoesWhenEmpty) {
    using namespace file_attr;
    const std::vector<TempCleanupCase> cases = {
        {"only the extracted manifest", true, {{"MainProgramList.txt", false, kArchive, false}}, false},
        {"the manifest hidden and system", true, {{"MainProgramList.txt", false, kHidden | kSystem, false}}, false},
        {"the manifest in other letters", true, {{"MAINPROGRAMLIST.txt", false, 0, false}}, false},
        {"an empty temp folder", true, {}, false},
        {"no temp folder at all", false, {}, false},
    };
    for (const TempCleanupCase& c : cases) this->run(c);
}

// Whatever else is there stays, and so does the folder: a clinic's own temp folder (the install
// directory typed as an existing folder, or a drive's root) loses nothing.
TYPED_TEST_P(TempCleanupContract, EverythingElseStaysAndKeepsTheFolder) {
    using namespace file_attr;
    const std::vector<TempCleanupCase> cases = {
        {"files the setup did not put there",
         true,
         {{"MainProgramList.txt", false, 0, false},
          {"patients-2026.csv", false, 0, true},
          {"notes.txt", false, kHidden, true},
          {".dotted", false, 0, true}},
         true},
        {"a read-only manifest", true, {{"MainProgramList.txt", false, kReadOnly, true}}, true},
        {"a subfolder, never entered",
         true,
         {{"sub", true, 0, true},
          {"sub\\MainProgramList.txt", false, 0, true},
          {"MainProgramList.txt", false, 0, false}},
         true},
        {"a folder named as the manifest", true, {{"MainProgramList.txt", true, 0, true}}, true},
    };
    for (const TempCleanupCase& c : cases) this->run(c);
}

// A temp folder that is a link is not entered, and a manifest's copy that is one is not deleted
// (under Wine that deletes the file it leads to): what they lead to loses nothing.
TYPED_TEST_P(TempCleanupContract, LinksAreNeverCleanedThrough) {
    TypeParam sandbox;
    const std::string precious = sandbox.root() + "\\precious";
    const std::vector<std::string> names = {"precious.docx", "notes.txt", "MainProgramList.txt", "Invoices.rpt"};
    sandbox.makeFolder(precious);
    for (const std::string& name : names) sandbox.writeFile(precious + "\\" + name, name);
    FileSystem& fs = sandbox.fileSystem();
    auto expectPreciousIntact = [&](const char* what) {
        for (const std::string& name : names) EXPECT_TRUE(fs.exists(precious + "\\" + name)) << what << ": " << name;
    };

    const std::string linkedTempDir = sandbox.root() + "\\linked";
    sandbox.makeFolder(linkedTempDir);
    sandbox.makeLink(linkedTempDir + "\\temp", precious, true);
    const install::TempCleanupOutcome linkedTemp = install::ClearTempFolder(fs, linkedTempDir);
    ASSERT_TRUE(linkedTemp.link.has_value());
    EXPECT_EQ(linkedTemp.link->path, linkedTempDir + "\\temp");
    EXPECT_TRUE(fs.isDirectory(linkedTempDir + "\\temp")) << "the link itself stays too";
    expectPreciousIntact("a temp folder that is a link");

    const std::string linkedCopyDir = sandbox.root() + "\\copy";
    sandbox.makeFolder(linkedCopyDir);
    sandbox.makeFolder(linkedCopyDir + "\\temp");
    sandbox.makeLink(linkedCopyDir + "\\temp\\MainProgramList.txt", precious + "\\MainProgramList.txt", false);
    const install::TempCleanupOutcome linkedCopy = install::ClearTempFolder(fs, linkedCopyDir);
    ASSERT_EQ(linkedCopy.kept.size(), 1u);
    EXPECT_EQ(linkedCopy.kept[0].why, "it is a link");
    EXPECT_FALSE(linkedCopy.removed);
    expectPreciousIntact("a manifest's copy that is a link");
}

REGISTER_TYPED_TEST_SUITE_P(TempCleanupContract, TheManifestsCopyGoesAndTheFolderGoesWhenEmpty,
                            EverythingElseStaysAndKeepsTheFolder, LinksAreNeverCleanedThrough);

}  // namespace velmora::testing
