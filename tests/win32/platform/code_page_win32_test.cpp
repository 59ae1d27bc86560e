// The code page 1252 contract on the Win32 adapter, where the system's ANSI code page is 1252.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/code_page.h"
#include "support/code_page_contract.h"

namespace velmora {
namespace {

TEST(AnsiCodePageOnWin32, ConvertsCodePage1252AsTheInMemoryMachineDoes) {
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
    testing::expectCodePage1252(win32::Win32AnsiCodePage());
}

}  // namespace
}  // namespace velmora
