// Authenticode on Windows: WinVerifyTrust checks the digest, the signature and the chain; the
// signer's name and the chain's certificates, each verified by its issuer's key, come from the
// provider data it leaves behind.
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstring>

#include "common/os_error.h"
#include "platform/win32/scoped_handle.h"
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

// Whether `certificate` names itself as its issuer: by name, or by the key identifier its
// authority key identifier gives (which still holds when its names were changed).
bool selfIssued(PCCERT_CONTEXT certificate) {
    if (CertCompareCertificateName(certificate->dwCertEncodingType, &certificate->pCertInfo->Subject,
                                   &certificate->pCertInfo->Issuer))
        return true;
    const CERT_EXTENSION* extension = CertFindExtension(
        szOID_AUTHORITY_KEY_IDENTIFIER2, certificate->pCertInfo->cExtension, certificate->pCertInfo->rgExtension);
    if (!extension) return false;
    CERT_AUTHORITY_KEY_ID2_INFO* authority = nullptr;
    DWORD size = 0;
    if (!CryptDecodeObjectEx(certificate->dwCertEncodingType, X509_AUTHORITY_KEY_ID2, extension->Value.pbData,
                             extension->Value.cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr, &authority, &size))
        return false;
    const win32::ScopedLocalMemory<CERT_AUTHORITY_KEY_ID2_INFO*> owner(authority);
    BYTE own[64];
    DWORD ownSize = sizeof own;
    return CertGetCertificateContextProperty(certificate, CERT_KEY_IDENTIFIER_PROP_ID, own, &ownSize) &&
           authority->KeyId.cbData == ownSize && std::memcmp(authority->KeyId.pbData, own, ownSize) == 0;
}

bool signedBy(PCCERT_CONTEXT certificate, PCCERT_CONTEXT issuer) {
    return CryptVerifyCertificateSignatureEx(0, certificate->dwCertEncodingType, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
                                             const_cast<CERT_CONTEXT*>(certificate), CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT,
                                             const_cast<CERT_CONTEXT*>(issuer), 0, nullptr) != FALSE;
}

// The first certificate from the signer up that its issuer's key does not verify, as the native
// check walks it: each element of the chain the system built by the next one, the last by its own
// key when it names itself as issuer; a chain that ends at an issuer not at hand ends the walk.
PCCERT_CONTEXT forgedCertificate(const CRYPT_PROVIDER_SGNR* signer) {
    if (!signer || !signer->pChainContext || signer->pChainContext->cChain == 0) return nullptr;
    const CERT_SIMPLE_CHAIN* chain = signer->pChainContext->rgpChain[0];
    for (DWORD i = 0; i < chain->cElement; ++i) {
        PCCERT_CONTEXT certificate = chain->rgpElement[i]->pCertContext;
        if (chain->rgpElement[i]->TrustStatus.dwErrorStatus & CERT_TRUST_IS_NOT_SIGNATURE_VALID) return certificate;
        if (i + 1 < chain->cElement) {
            if (!signedBy(certificate, chain->rgpElement[i + 1]->pCertContext)) return certificate;
        } else if (selfIssued(certificate) && !signedBy(certificate, certificate)) {
            return certificate;
        }
    }
    return nullptr;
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
        case TRUST_E_PROVIDER_UNKNOWN: report.state = State::unsigned_; return report;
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
    if (!data.hWVTStateData) return report;
    const CRYPT_PROVIDER_SGNR* signer = signerData(data.hWVTStateData);
    report.signer = signerOf(signer);
    // A file that matches its signature whose chain holds a certificate changed after it was
    // issued: Windows' verdict (a certificate signature error) and Wine's (an untrusted root)
    // differ, the certificates do not.
    const bool digestMatches = static_cast<HRESULT>(result) != TRUST_E_BAD_DIGEST &&
                               static_cast<HRESULT>(result) != CRYPT_E_HASH_VALUE;
    if (PCCERT_CONTEXT forged = digestMatches ? forgedCertificate(signer) : nullptr) {
        report.state = State::forgedCertificate;
        report.forged = subjectOf(forged);
        report.detail = "its issuer's key does not verify its signature (" + hresultText(result) + ")";
        report.rootTrusted = false;
    }
    return report;
}

}  // namespace velmora::distcheck
