// Authenticode on Windows: WinVerifyTrust checks the digest, the signature and the chain; the
// signer's name comes from the provider data it leaves behind.
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include "common/os_error.h"
#include "platform/win32/text.h"
#include "tools/distcheck/signature.h"

namespace velmora::distcheck {

namespace {

// Closes the state WinVerifyTrust keeps between its verify and close actions.
class TrustState {
public:
    TrustState(WINTRUST_DATA& data, GUID action) : data_(data), action_(action) {}
    ~TrustState() {
        if (!data_.hWVTStateData) return;
        data_.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action_, &data_);
    }
    TrustState(const TrustState&) = delete;
    TrustState& operator=(const TrustState&) = delete;

private:
    WINTRUST_DATA& data_;
    GUID action_;
};

std::string subjectOf(PCCERT_CONTEXT certificate) {
    const DWORD flags = CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG;
    const DWORD length = CertNameToStrW(certificate->dwCertEncodingType, &certificate->pCertInfo->Subject, flags,
                                        nullptr, 0);
    if (length <= 1) return {};
    std::wstring name(length, L'\0');
    CertNameToStrW(certificate->dwCertEncodingType, &certificate->pCertInfo->Subject, flags, name.data(), length);
    name.resize(length - 1);
    return win32::narrow(name);
}

CRYPT_PROVIDER_SGNR* signerData(HANDLE stateData) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
    return provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
}

std::string signerOf(const CRYPT_PROVIDER_SGNR* signer) {
    if (!signer || signer->csCertChain == 0 || !signer->pasCertChain || !signer->pasCertChain[0].pCert) return {};
    return subjectOf(signer->pasCertChain[0].pCert);
}

// Whether the signer's chain ends in a trusted root, asked of the chain itself: Wine's
// WinVerifyTrust passes a self-signed certificate that Windows refuses as an untrusted root,
// and the chain it built says what Windows would.
bool chainTrusted(const CRYPT_PROVIDER_SGNR* signer) {
    if (!signer || !signer->pChainContext) return false;
    if (signer->pChainContext->TrustStatus.dwErrorStatus & (CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN))
        return false;
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_BASE, signer->pChainContext, &policy, &status))
        return false;
    return status.dwError == 0;
}

std::string hresultText(LONG result) {
    char hex[16];
    wsprintfA(hex, "0x%08lX", static_cast<unsigned long>(result));
    return std::string("WinVerifyTrust ") + hex;
}

}  // namespace

SignatureReport verifyAuthenticode(FileSystem& fileSystem, const std::string& programPath) {
    using State = SignatureReport::State;
    if (!fileSystem.isFile(programPath)) return {State::unreadable, {}, false, "no such file"};
    const std::wstring path = win32::widen(programPath);
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    // Revocation needs the network; a release check runs without one.
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG result = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    const TrustState state(data, action);

    SignatureReport report;
    switch (static_cast<HRESULT>(result)) {
        case ERROR_SUCCESS:
            report.state = State::valid;
            report.rootTrusted = chainTrusted(data.hWVTStateData ? signerData(data.hWVTStateData) : nullptr);
            break;
        case TRUST_E_NOSIGNATURE:
        case TRUST_E_SUBJECT_FORM_UNKNOWN:
        case TRUST_E_PROVIDER_UNKNOWN:
            report.state = State::unsigned_;
            return report;
        // The signature matches the file, but its chain does not end in a root this machine
        // trusts (a self-signed test certificate), or its certificate is not for code signing.
        case CERT_E_UNTRUSTEDROOT:
        case CERT_E_CHAINING:
        case CERT_E_UNTRUSTEDTESTROOT:
        case CERT_E_WRONG_USAGE:
        case CERT_E_EXPIRED:
        case TRUST_E_EXPLICIT_DISTRUST:
            report.state = State::valid;
            report.rootTrusted = false;
            report.detail = hresultText(result);
            break;
        case TRUST_E_BAD_DIGEST:
        case CRYPT_E_HASH_VALUE:
        case TRUST_E_CERT_SIGNATURE:
            report.state = State::mismatch;
            report.detail = "the file's digest or its signature does not verify (" + hresultText(result) + ")";
            break;
        default:
            report.state = State::mismatch;
            report.detail = "the signature does not verify (" + hresultText(result) + ")";
            break;
    }
    if (data.hWVTStateData) report.signer = signerOf(signerData(data.hWVTStateData));
    return report;
}

}  // namespace velmora::distcheck
