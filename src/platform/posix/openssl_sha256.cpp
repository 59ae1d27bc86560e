// SHA-256 through OpenSSL's EVP interface: one digest context per digest.
#include "platform/posix/openssl_sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace velmora::posix {

namespace {

std::string failed(const char* call) {
    const unsigned long code = ERR_get_error();
    char reason[256] = "no reason given";
    if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
    return std::string(call) + " failed: " + reason;
}

}  // namespace

void OpenSslSha256::ContextFree::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

OpenSslSha256::OpenSslSha256() : context_(EVP_MD_CTX_new()) {
    if (!context_) failure_ = failed("EVP_MD_CTX_new");
    else if (EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
        failure_ = failed("EVP_DigestInit_ex(SHA-256)");
}

OpenSslSha256::~OpenSslSha256() = default;

void OpenSslSha256::add(const std::uint8_t* data, std::size_t length) {
    if (failure_.empty() && length > 0 && EVP_DigestUpdate(context_.get(), data, length) != 1)
        failure_ = failed("EVP_DigestUpdate");
}

TextResult<Sha256Digest> OpenSslSha256::finish() {
    if (!failure_.empty()) return textFailure(failure_);
    Sha256Digest digest{};
    unsigned int length = 0;
    const bool finished = EVP_DigestFinal_ex(context_.get(), digest.data(), &length) == 1;
    failure_ = "the digest was finished already";
    if (!finished) return textFailure(failed("EVP_DigestFinal_ex"));
    if (length != digest.size()) return textFailure("EVP_DigestFinal_ex gave " + std::to_string(length) + " bytes");
    return digest;
}

}  // namespace velmora::posix
