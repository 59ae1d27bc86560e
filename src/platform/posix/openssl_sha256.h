// The SHA-256 port natively, on OpenSSL's EVP digests (the native tools and tests).
#pragma once

#include <memory>
#include <string>

#include "platform/sha256.h"

struct evp_md_ctx_st;

namespace velmora::posix {

class OpenSslSha256 : public Sha256 {
public:
    OpenSslSha256();
    ~OpenSslSha256() override;
    OpenSslSha256(const OpenSslSha256&) = delete;
    OpenSslSha256& operator=(const OpenSslSha256&) = delete;

    void add(const std::uint8_t* data, std::size_t length) override;
    TextResult<Sha256Digest> finish() override;

private:
    struct ContextFree {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextFree> context_;
    std::string failure_;  // the first call that failed, in words
};

}  // namespace velmora::posix
