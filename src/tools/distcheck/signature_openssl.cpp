// Authenticode natively with OpenSSL: the PE image's digest, the PKCS#7 signature over it, each
// certificate of the signer's chain verified by its issuer's key, and the chain against the
// machine's trusted roots.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "common/text_result.h"
#include "platform/whole_file.h"
#include "tools/distcheck/signature.h"

namespace velmora::distcheck {

namespace {

// The free function is a template argument, so the deleter holds no state and each pointer type
// below is tied to its own function.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Pkcs7Ptr = std::unique_ptr<PKCS7, Freer<PKCS7, PKCS7_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using StorePtr = std::unique_ptr<X509_STORE, Freer<X509_STORE, X509_STORE_free>>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Freer<X509_STORE_CTX, X509_STORE_CTX_free>>;
using DigestContextPtr = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;
// Frees the stack but not the certificates in it, which PKCS7_get0_signers leaves owned by the
// PKCS7 object. The wrapper gives Freer a real function to take as its argument.
void freeCertificates(STACK_OF(X509) * certificates) { sk_X509_free(certificates); }
using CertificatesPtr = std::unique_ptr<STACK_OF(X509), Freer<STACK_OF(X509), freeCertificates>>;

constexpr std::uint16_t kCertificateTypePkcs7 = 2;
constexpr const char* kIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";  // SpcIndirectDataContent

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}
std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

// Where the parts that Authenticode leaves out of the digest lie.
struct PeLayout {
    std::size_t checksumAt = 0;
    std::size_t securityEntryAt = 0;  // the data directory entry of the certificate table
    // An offset in the file, not an address in the loaded image. A size of 0 means there is no
    // table.
    std::uint32_t certificatesAt = 0;
    std::uint32_t certificatesSize = 0;
};

TextResult<PeLayout> layoutOf(const std::string& image) {
    if (image.size() < 0x40 || image.compare(0, 2, "MZ") != 0)
        return textFailure("not a Windows program (no MZ header)");
    const std::size_t pe = le32(image, 0x3C);
    if (pe > image.size() || image.size() - pe < 24 + 96 || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return textFailure("not a Windows program (no PE header)");
    const std::size_t optional = pe + 24;
    const std::uint16_t magic = le16(image, optional);
    if (magic != 0x10B && magic != 0x20B) return textFailure("unknown optional header");
    const std::size_t directories = optional + (magic == 0x10B ? 96 : 112);
    const std::uint32_t directoryCount = le32(image, optional + (magic == 0x10B ? 92 : 108));
    PeLayout layout;
    layout.checksumAt = optional + 64;
    layout.securityEntryAt = directories + 4 * 8;
    if (directoryCount <= 4 || layout.securityEntryAt + 8 > image.size()) return layout;  // no certificate table
    layout.certificatesAt = le32(image, layout.securityEntryAt);
    layout.certificatesSize = le32(image, layout.securityEntryAt + 4);
    if (layout.certificatesSize != 0 &&
        (layout.certificatesAt < layout.securityEntryAt + 8 || layout.certificatesAt > image.size() ||
         image.size() - layout.certificatesAt < layout.certificatesSize))
        return textFailure("the certificate table lies outside the file");
    return layout;
}

// The image's digest as Authenticode takes it: every byte but the checksum, the certificate
// table's directory entry and the table itself.
std::string imageDigest(const std::string& image, const PeLayout& layout, const EVP_MD* md) {
    DigestContextPtr context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1) return {};
    const auto add = [&](std::size_t from, std::size_t to) {
        if (to > from) EVP_DigestUpdate(context.get(), image.data() + from, to - from);
    };
    const std::size_t tableStart = layout.certificatesSize ? layout.certificatesAt : image.size();
    add(0, layout.checksumAt);
    add(layout.checksumAt + 4, layout.securityEntryAt);
    add(layout.securityEntryAt + 8, tableStart);
    if (layout.certificatesSize)
        add(static_cast<std::size_t>(layout.certificatesAt) + layout.certificatesSize, image.size());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return {};
    return std::string(reinterpret_cast<char*>(digest), length);
}

// One DER element: its tag and where its content lies.
struct Der {
    int tag = 0;
    const unsigned char* content = nullptr;
    long length = 0;
    // One past the content, which is also where the next sibling element starts. The pointers lead
    // into the buffer given to readDer, which must outlive this.
    const unsigned char* end = nullptr;
};

std::optional<Der> readDer(const unsigned char* at, long available) {
    Der der;
    int objectClass = 0;
    const unsigned char* p = at;
    // Moves p past the tag and length to the content. The 0x80 bit in the result reports an error,
    // including a content length greater than what is available.
    const int result = ASN1_get_object(&p, &der.length, &der.tag, &objectClass, available);
    if (result & 0x80) return std::nullopt;
    der.content = p;
    der.end = p + der.length;
    return der;
}

// The digest a signature signs, and the algorithm that made it.
struct SignedDigest {
    std::string digest;
    const EVP_MD* md = nullptr;
};

// The signed digest and its algorithm from SpcIndirectDataContent:
// SEQUENCE { SpcAttributeTypeAndOptionalValue, DigestInfo { AlgorithmIdentifier, OCTET STRING } }.
std::optional<SignedDigest> signedDigest(const unsigned char* content, long length) {
    const auto outer = readDer(content, length);
    if (!outer || outer->tag != V_ASN1_SEQUENCE) return std::nullopt;
    const auto attribute = readDer(outer->content, outer->length);
    if (!attribute) return std::nullopt;
    const auto digestInfo = readDer(attribute->end, outer->end - attribute->end);
    if (!digestInfo || digestInfo->tag != V_ASN1_SEQUENCE) return std::nullopt;
    const auto algorithm = readDer(digestInfo->content, digestInfo->length);
    if (!algorithm || algorithm->tag != V_ASN1_SEQUENCE) return std::nullopt;
    const unsigned char* oidAt = algorithm->content;
    ASN1_OBJECT* oid = d2i_ASN1_OBJECT(nullptr, &oidAt, algorithm->length);
    if (!oid) return std::nullopt;
    SignedDigest signedOne;
    signedOne.md = EVP_get_digestbyobj(oid);
    ASN1_OBJECT_free(oid);
    const auto octets = readDer(algorithm->end, digestInfo->end - algorithm->end);
    if (!signedOne.md || !octets || octets->tag != V_ASN1_OCTET_STRING) return std::nullopt;
    signedOne.digest.assign(reinterpret_cast<const char*>(octets->content), static_cast<std::size_t>(octets->length));
    return signedOne;
}

std::string subjectOf(X509* certificate) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) return {};
    // Clearing ASN1_STRFLGS_ESC_MSB keeps letters outside ASCII as UTF-8 instead of backslash
    // escapes. The RFC 2253 form lists the attributes in reverse order.
    X509_NAME_print_ex(bio.get(), X509_get_subject_name(certificate), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(length));
}

// The certificate whose key verifies the signer info over `content`, tried one by one: a
// certificate that only carries the signer info's issuer and serial number is not taken for it.
X509* signerCertificate(PKCS7* p7, const unsigned char* content, long length) {
    STACK_OF(X509)* certificates = p7->d.sign->cert;
    for (int i = 0; i < sk_X509_num(certificates); ++i) {
        X509* candidate = sk_X509_value(certificates, i);
        CertificatesPtr only(sk_X509_new_null());
        BioPtr data(BIO_new_mem_buf(content, static_cast<int>(length)));
        if (!only || !data || sk_X509_push(only.get(), candidate) != 1) return nullptr;
        ERR_set_mark();  // a candidate that does not verify leaves errors that are no failure
        const bool verifies = PKCS7_verify(p7, only.get(), nullptr, data.get(), nullptr,
                                           PKCS7_NOVERIFY | PKCS7_NOINTERN) == 1;
        ERR_pop_to_mark();
        if (verifies) return candidate;
    }
    return nullptr;
}

bool sameOctets(const ASN1_OCTET_STRING* a, const ASN1_OCTET_STRING* b) {
    return a && b && ASN1_OCTET_STRING_cmp(a, b) == 0;
}

// Whether `issuer` is the certificate that issued `certificate`: its subject is the issuer name,
// or its key identifier is the one the authority key identifier names (which still finds the
// issuer of a certificate whose names were changed).
bool issued(X509* issuer, X509* certificate) {
    if (X509_NAME_cmp(X509_get_subject_name(issuer), X509_get_issuer_name(certificate)) == 0) return true;
    const ASN1_OCTET_STRING* authority = X509_get0_authority_key_id(certificate);
    return sameOctets(authority, X509_get0_subject_key_id(issuer));
}

// The issuer of `certificate` among those the signature carries: itself when it is self-issued.
X509* issuerOf(X509* certificate, STACK_OF(X509) * certificates) {
    if (issued(certificate, certificate)) return certificate;
    for (int i = 0; i < sk_X509_num(certificates); ++i) {
        X509* candidate = sk_X509_value(certificates, i);
        if (candidate != certificate && issued(candidate, certificate)) return candidate;
    }
    return nullptr;
}

// The first certificate from the signer up whose signature its issuer's key does not verify, or
// nothing. The walk ends at a self-issued certificate or at one whose issuer the signature does
// not carry (the trust check goes on from there with the machine's roots).
X509* forgedCertificate(X509* signer, STACK_OF(X509) * certificates) {
    X509* certificate = signer;
    for (int depth = 0; depth <= sk_X509_num(certificates); ++depth) {
        X509* issuer = issuerOf(certificate, certificates);
        if (!issuer) return nullptr;
        EVP_PKEY* key = X509_get0_pubkey(issuer);
        if (!key || X509_verify(certificate, key) != 1) return certificate;
        if (issuer == certificate) return nullptr;
        certificate = issuer;
    }
    return nullptr;
}

// The intermediates help to build the path but are not trust anchors; those come from OpenSSL's
// default locations. A failure to set up the check gives false, just like an untrusted chain.
bool chainTrusted(X509* signer, STACK_OF(X509) * intermediates) {
    StorePtr store(X509_STORE_new());
    StoreContextPtr context(X509_STORE_CTX_new());
    if (!store || !context || X509_STORE_set_default_paths(store.get()) != 1) return false;
    if (X509_STORE_CTX_init(context.get(), store.get(), signer, intermediates) != 1) return false;
    return X509_verify_cert(context.get()) == 1;
}

}  // namespace

SignatureReport verifyAuthenticode(FileSystem& fileSystem, const std::string& programPath) {
    using State = SignatureReport::State;
    SignatureReport report;
    const OsResult<std::string> image = readWholeFile(fileSystem, programPath);
    if (!image) return {State::unreadable, {}, false, fileSystem.describeError(image.error())};
    const TextResult<PeLayout> layout = layoutOf(*image);
    if (!layout) return {State::unreadable, {}, false, layout.failure()};
    if (layout->certificatesSize < 8) return {State::unsigned_, {}, false, {}};

    const std::size_t at = layout->certificatesAt;
    const std::uint32_t length = le32(*image, at);
    if (le16(*image, at + 6) != kCertificateTypePkcs7 || length < 8 || length > layout->certificatesSize)
        return {State::mismatch, {}, false, "the certificate table holds no PKCS#7 signature"};
    const auto* der = reinterpret_cast<const unsigned char*>(image->data() + at + 8);
    Pkcs7Ptr p7(d2i_PKCS7(nullptr, &der, static_cast<long>(length - 8)));
    if (!p7 || !PKCS7_type_is_signed(p7.get()) || !p7->d.sign->contents ||
        OBJ_obj2nid(p7->d.sign->contents->type) != OBJ_txt2nid(kIndirectDataOid) || !p7->d.sign->contents->d.other ||
        p7->d.sign->contents->d.other->type != V_ASN1_SEQUENCE)
        return {State::mismatch, {}, false, "the signature is not an Authenticode signature that can be read"};

    const ASN1_STRING* content = p7->d.sign->contents->d.other->value.sequence;
    const std::optional<SignedDigest> expected = signedDigest(content->data, content->length);
    if (!expected) {
        report.state = State::mismatch;
        report.detail = "the signed content holds no digest";
        return report;
    }
    if (imageDigest(*image, *layout, expected->md) != expected->digest) {
        report.state = State::mismatch;
        report.detail = "the file's digest differs from the signed one (changed after signing)";
        return report;
    }
    // The signature covers the content's value, without its own tag and length.
    const auto sequence = readDer(content->data, content->length);  // read once already by signedDigest
    X509* signer = sequence ? signerCertificate(p7.get(), sequence->content, sequence->length) : nullptr;
    if (!signer) {
        report.state = State::mismatch;
        report.detail = "the signature over the digest does not verify with any certificate it carries";
        return report;
    }
    report.signer = subjectOf(signer);
    if (X509* forged = forgedCertificate(signer, p7->d.sign->cert)) {
        report.state = State::forgedCertificate;
        report.forged = subjectOf(forged);
        report.detail = "its issuer's key does not verify its signature";
        return report;
    }
    report.state = State::valid;
    report.rootTrusted = chainTrusted(signer, p7->d.sign->cert);
    return report;
}

}  // namespace velmora::distcheck
