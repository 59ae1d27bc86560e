// The SHA-256 port on OpenSSL, the native tools' digest, held to the shared contract. Native
// builds only (the Windows builds digest with BCrypt, tested under Wine).
#include <gtest/gtest.h>

#include "platform/posix/openssl_sha256.h"
#include "support/sha256_contract.h"

namespace velmora {
namespace {

testing::MakeSha256 openSsl() {
    return [] { return std::make_unique<posix::OpenSslSha256>(); };
}

TEST(OpenSslSha256, GivesTheStandardsDigests) { testing::expectSha256Vectors(openSsl()); }

TEST(OpenSslSha256, DigestsAWholeFileAsItsBytes) { testing::expectWholeFileDigest(openSsl()); }

}  // namespace
}  // namespace velmora
