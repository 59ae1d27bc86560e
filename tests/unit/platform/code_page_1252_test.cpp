// The code page 1252 contract on the in-memory machine.
#include <gtest/gtest.h>

#include "platform/memory/code_page_1252.h"
#include "support/code_page_contract.h"

namespace velmora {
namespace {

TEST(AnsiCodePageOnMemory, ConvertsCodePage1252AsWindowsDoes) { testing::expectCodePage1252(memory::CodePage1252()); }

}  // namespace
}  // namespace velmora
