// The SHA-256 port on BCrypt, the digest Setup.exe checks its archive with, held to the shared
// contract under Wine.
#include <gtest/gtest.h>

#include "platform/win32/bcrypt_sha256.h"
#include "support/sha256_contract.h"

namespace velmora {
namespace {

testing::MakeSha256 bcrypt() {
    return [] { return std::make_unique<win32::BcryptSha256>(); };
}

TEST(BcryptSha256, GivesTheStandardsDigests) { testing::expectSha256Vectors(bcrypt()); }

TEST(BcryptSha256, DigestsAWholeFileAsItsBytes) { testing::expectWholeFileDigest(bcrypt()); }

}  // namespace
}  // namespace velmora
