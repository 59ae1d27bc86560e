// The archive password's variable taken out of the process's environment under Wine: read once,
// then gone from the block that every program started from here inherits.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/scoped_handle.h"
#include "setup/taken_variable.h"

namespace velmora {
namespace {

constexpr const wchar_t* kName = L"VELMORA_TEST_TAKEN";

// Whether the environment block CreateProcess would hand on holds the variable.
bool inTheEnvironmentBlock() {
    const win32::ScopedEnvironmentBlock block(GetEnvironmentStringsW());
    for (const wchar_t* entry = block.get(); entry && *entry; entry += wcslen(entry) + 1)
        if (_wcsnicmp(entry, L"VELMORA_TEST_TAKEN=", 19) == 0) return true;
    return false;
}

TEST(TakenVariable, IsReadOnceAndThenGoneFromTheEnvironment) {
    for (const wchar_t* value : {L"hplm1993wqsdk", L""}) {
        ASSERT_TRUE(SetEnvironmentVariableW(kName, value));
        ASSERT_TRUE(inTheEnvironmentBlock());
        const TextResult<std::optional<std::string>> taken = takeEnvironmentVariable("VELMORA_TEST_TAKEN");
        ASSERT_TRUE(taken) << taken.failure();
        ASSERT_TRUE(taken->has_value());
        EXPECT_EQ(**taken, std::string(value, value + wcslen(value)));
        EXPECT_FALSE(inTheEnvironmentBlock());
        EXPECT_EQ(GetEnvironmentVariableW(kName, nullptr, 0), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
    }
    const TextResult<std::optional<std::string>> unset = takeEnvironmentVariable("VELMORA_TEST_TAKEN");
    ASSERT_TRUE(unset) << unset.failure();
    EXPECT_FALSE(unset->has_value());
}

}  // namespace
}  // namespace velmora
