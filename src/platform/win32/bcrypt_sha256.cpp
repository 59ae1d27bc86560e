// SHA-256 through BCrypt: an algorithm provider and one hash object per digest.
#include "platform/win32/bcrypt_sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/win32/scoped_handle.h"

namespace velmora::win32 {

namespace {

bool succeeded(NTSTATUS status) { return status >= 0; }

// BCrypt's handles close with NTSTATUS; a failed close names no Windows error of its own.
OsError closeStatus(NTSTATUS status) { return succeeded(status) ? os_error::kSuccess : os_error::kInvalidHandle; }

struct AlgorithmTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static OsError close(Handle handle) { return closeStatus(BCryptCloseAlgorithmProvider(handle, 0)); }
};

struct HashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static OsError close(Handle handle) { return closeStatus(BCryptDestroyHash(handle)); }
};

std::string failed(const char* call, NTSTATUS status) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
    return std::string(call) + " failed with NTSTATUS " + code;
}

}  // namespace

// The hash object lives inside the provider's: declared second, destroyed first.
struct BcryptSha256::Handles {
    ScopedHandle<AlgorithmTraits> algorithm;
    ScopedHandle<HashTraits> hash;
};

BcryptSha256::BcryptSha256() : handles_(std::make_unique<Handles>()) {
    NTSTATUS status = BCryptOpenAlgorithmProvider(handles_->algorithm.receive(), BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (!succeeded(status)) {
        failure_ = failed("BCryptOpenAlgorithmProvider(SHA256)", status);
        return;
    }
    // Windows 7 and later keep the hash object themselves when given no buffer for it.
    status = BCryptCreateHash(handles_->algorithm.get(), handles_->hash.receive(), nullptr, 0, nullptr, 0, 0);
    if (!succeeded(status)) failure_ = failed("BCryptCreateHash", status);
}

BcryptSha256::~BcryptSha256() = default;

void BcryptSha256::add(const std::uint8_t* data, std::size_t length) {
    while (failure_.empty() && length > 0) {
        const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(length, std::numeric_limits<ULONG>::max()));
        const NTSTATUS status = BCryptHashData(handles_->hash.get(), const_cast<PUCHAR>(data), chunk, 0);
        if (!succeeded(status)) failure_ = failed("BCryptHashData", status);
        data += chunk;
        length -= chunk;
    }
}

TextResult<Sha256Digest> BcryptSha256::finish() {
    if (!failure_.empty()) return textFailure(failure_);
    Sha256Digest digest{};
    const NTSTATUS status = BCryptFinishHash(handles_->hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0);
    // BCrypt's hash object takes no more data once finished.
    failure_ = "the digest was finished already";
    if (!succeeded(status)) return textFailure(failed("BCryptFinishHash", status));
    return digest;
}

}  // namespace velmora::win32
