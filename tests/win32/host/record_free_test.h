// Tests that start and end without the installation record in the real registry.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/registry.h"

namespace velmora::testing {

// The record's key below HKEY_LOCAL_MACHINE, for plain Win32 calls.
inline constexpr const wchar_t* kRecordKeyPathW = L"Software\\Velmora";

// The tests of one build share their Wine prefix: one test's record would reach the next.
class RecordFreeTest : public ::testing::Test {
protected:
    void SetUp() override { removeRecord(); }
    void TearDown() override { removeRecord(); }
    static void removeRecord() {
        const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, kRecordKeyPathW);
        ASSERT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << status;
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRecordKeyPathW);
    }

    win32::Win32Registry registry;
};

}  // namespace velmora::testing
