// The SHA-256 port on Windows' own cryptography, BCrypt (delay-loaded from the System folder).
#pragma once

#include <memory>
#include <string>

#include "platform/sha256.h"

namespace velmora::win32 {

class BcryptSha256 : public Sha256 {
public:
    BcryptSha256();
    ~BcryptSha256() override;
    BcryptSha256(const BcryptSha256&) = delete;
    BcryptSha256& operator=(const BcryptSha256&) = delete;

    void add(const std::uint8_t* data, std::size_t length) override;
    TextResult<Sha256Digest> finish() override;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string failure_;  // the first call that failed, in words
};

}  // namespace velmora::win32
