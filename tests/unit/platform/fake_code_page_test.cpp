// The code page 1252 contract on the fake.
#include <gtest/gtest.h>

#include "platform/fakes/fake_code_page.h"
#include "support/code_page_contract.h"

namespace velmora {
namespace {

TEST(AnsiCodePageOnFake, ConvertsCodePage1252AsWindowsDoes) { testing::expectCodePage1252(fakes::FakeAnsiCodePage()); }

}  // namespace
}  // namespace velmora
