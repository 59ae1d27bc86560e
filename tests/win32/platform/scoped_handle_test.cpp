// The handle owner: each handle closed exactly once, moves and releases close nothing, and the
// caller's GetLastError survives every close.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/scoped_handle.h"

namespace velmora {
namespace {

// Handles are small numbers, 0 is none; every close is recorded and, like a real close that
// fails, overwrites the last error.
std::vector<int> closed;
constexpr DWORD kCloseLeavesThisError = ERROR_ACCESS_DENIED;

struct RecordedTraits {
    using Handle = int;
    static Handle invalid() { return 0; }
    static bool isValid(Handle handle) { return handle != 0; }
    static OsError close(Handle handle) {
        closed.push_back(handle);
        SetLastError(kCloseLeavesThisError);
        return handle == 13 ? os_error::kWriteFault : os_error::kSuccess;  // 13: a close that fails
    }
};
using Owner = win32::ScopedHandle<RecordedTraits>;

class ScopedHandleTest : public ::testing::Test {
protected:
    void SetUp() override { closed.clear(); }
};

TEST_F(ScopedHandleTest, ClosesWhatItHoldsOnceWhenItGoesOutOfScope) {
    { const Owner owner(7); }
    { const Owner empty; }
    EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(ScopedHandleTest, AMoveHandsTheHandleOnWithoutClosingIt) {
    {
        Owner first(7);
        Owner second(std::move(first));
        EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_EQ(second.get(), 7);
        EXPECT_TRUE(closed.empty());

        Owner third(8);
        third = std::move(second);  // the handle `third` held is closed now, the moved one kept
        EXPECT_EQ(closed, std::vector<int>{8});
        EXPECT_EQ(third.get(), 7);
    }
    EXPECT_EQ(closed, (std::vector<int>{8, 7}));
}

TEST_F(ScopedHandleTest, ReleaseGivesTheHandleUpAndResetReplacesIt) {
    Owner owner(7);
    EXPECT_EQ(owner.release(), 7);
    EXPECT_FALSE(owner.valid());

    owner.reset(8);
    owner.reset(8);  // the same handle again: still one to close
    owner.reset(9);
    EXPECT_EQ(closed, std::vector<int>{8});
    owner.reset();
    EXPECT_EQ(closed, (std::vector<int>{8, 9}));
    EXPECT_FALSE(owner.valid());
}

TEST_F(ScopedHandleTest, CloseReportsTheClosesOwnErrorAndLeavesTheOwnerEmpty) {
    Owner failing(13);
    EXPECT_EQ(failing.close(), os_error::kWriteFault);
    EXPECT_FALSE(failing.valid());
    Owner closing(7);
    EXPECT_EQ(closing.close(), os_error::kSuccess);
    EXPECT_EQ(closing.close(), os_error::kSuccess);  // nothing left to close
    EXPECT_EQ(closed, (std::vector<int>{13, 7}));
}

TEST_F(ScopedHandleTest, TheCallersLastErrorSurvivesEveryKindOfClose) {
    struct Case {
        const char* what;
        void (*closeIt)();
    };
    const Case cases[] = {
        {"going out of scope", [] { const Owner owner(7); }},
        {"reset", [] { Owner(7).reset(); }},
        {"reset to another", [] { Owner(7).reset(8); }},
        {"move assignment",
         [] {
             Owner owner(7);
             owner = Owner(8);
         }},
        {"close", [] { (void)Owner(13).close(); }},
    };
    for (const Case& c : cases) {
        closed.clear();
        SetLastError(ERROR_FILE_NOT_FOUND);  // what a failed call left for its caller to read
        c.closeIt();
        EXPECT_FALSE(closed.empty()) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << c.what;
    }
}

// A real kernel handle: a file that is deleted when its last handle closes shows the close.
TEST(ScopedKernelHandle, ClosesTheFileItOwns) {
    wchar_t folder[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, folder), 0u);
    const std::wstring path = std::wstring(folder) + L"vlm-scoped-handle-" + std::to_wstring(GetCurrentProcessId()) +
                              L".tmp";
    win32::ScopedKernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    ASSERT_TRUE(file.valid()) << GetLastError();
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    win32::ScopedKernelHandle moved(std::move(file));
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "a move must not close";
    EXPECT_EQ(moved.close(), os_error::kSuccess);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ScopedKernelHandle, TakesNeitherOfTheTwoFailureValuesForAHandle) {
    EXPECT_FALSE(win32::ScopedKernelHandle(nullptr).valid());
    EXPECT_FALSE(win32::ScopedKernelHandle(INVALID_HANDLE_VALUE).valid());
    EXPECT_FALSE(win32::ScopedKernelHandle().valid());
}

}  // namespace
}  // namespace velmora
