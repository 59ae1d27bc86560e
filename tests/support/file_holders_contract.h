// The FileHolders contract: whether another program holds a file open, told alike by the
// in-memory machine (natively) and by the Win32 adapter on the real file system (under Wine).
// The Sandbox is the file system contract's (file_system_contract.h), with
//   FileHolders& fileHolders();
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/file_holders.h"
#include "platform/file_system.h"

namespace velmora::testing {

template <typename Sandbox>
class FileHoldersContract : public ::testing::Test {
protected:
    Sandbox sandbox;
    std::string at(const std::string& relative) { return sandbox.root() + "\\" + relative; }
    bool held(const std::string& path) { return sandbox.fileHolders().heldByAnother(path); }
};

TYPED_TEST_SUITE_P(FileHoldersContract);

// Held while another program has it open without sharing, and free again once it lets go; a
// read-only file, a folder and a missing file are not held (the open for writing that a
// read-only file refuses is refused for the bit, not for a holder).
TYPED_TEST_P(FileHoldersContract, AFileIsHeldOnlyWhileAnotherProgramHasItOpen) {
    const std::string file = this->at("Velmora.exe");
    this->sandbox.writeFile(file, "program");
    EXPECT_FALSE(this->held(file));
    {
        const std::shared_ptr<void> holder = this->sandbox.holdOpen(file);
        EXPECT_TRUE(this->held(file));
        EXPECT_TRUE(this->held(this->at("VELMORA.EXE"))) << "names compare as the system compares them";
    }
    EXPECT_FALSE(this->held(file));

    const std::string readOnly = this->at("readonly.dll");
    this->sandbox.writeFile(readOnly, "library");
    this->sandbox.setAttributes(readOnly, file_attr::kReadOnly);
    EXPECT_FALSE(this->held(readOnly));
    this->sandbox.setAttributes(readOnly, file_attr::kArchive);
    this->sandbox.makeFolder(this->at("Reports"));
    EXPECT_FALSE(this->held(this->at("Reports")));
    EXPECT_FALSE(this->held(this->at("missing.exe")));
    EXPECT_FALSE(this->held(this->at("missing\\file.exe")));
}

REGISTER_TYPED_TEST_SUITE_P(FileHoldersContract, AFileIsHeldOnlyWhileAnotherProgramHasItOpen);

}  // namespace velmora::testing
