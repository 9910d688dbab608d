/*
 * Signs link frames and checks such signatures with OpenSSL. The sending side loads a certificate
 * and its private key once, then gives each frame a byte block with a counter, the certificate and
 * a signature over the frame and the block's head. The receiving side takes the block apart,
 * verifies its certificate against a loaded authority or finds it among those verified earlier,
 * and checks the signature with that certificate's public key. The kept certificates are shared
 * state, under a mutex that a check holds from the lookup to its end. Whether a counter is fresh
 * is left to the caller.
 */
#include "APP/Network/Link/LinkSeal.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <string_view>
#include <vector>

#include "APP/System/Log/Log.h"
#include "common/ByteWriter.h"

namespace Sys::Net {
namespace {

constexpr char kLogName[] = "local";
// `sizeof` counts the terminating zero: "K5SL" takes 5 bytes, of which 4 go into the seal.
constexpr size_t kMagicBytes = sizeof kLinkSealMagic - 1;

// `Free` is part of the type, so the deleter holds no state. It must return void, which
// `BIO_free_all` does and `BIO_free` does not.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* pointer) const { Free(pointer); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

using Certificate = Owned<X509, X509_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Store = Owned<X509_STORE, X509_STORE_free>;
using StoreContext = Owned<X509_STORE_CTX, X509_STORE_CTX_free>;
using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using File = Owned<BIO, BIO_free_all>;

int GivePassPhrase(char* buffer, int size, int, void* passPhrase) {
    const std::string& text = *static_cast<const std::string*>(passPhrase);
    // A phrase that does not fit is refused, since a truncated one would be a different phrase.
    // OpenSSL goes by the returned length, so no terminating zero is written.
    if (text.size() > static_cast<size_t>(size)) {
        return -1;
    }
    std::memcpy(buffer, text.data(), text.size());
    return static_cast<int>(text.size());
}

std::string CommonName(X509& certificate) {
    const X509_NAME* subject = X509_get_subject_name(&certificate);
    // Searching from -1 starts at the first entry: of several common names the first is taken, and
    // a subject with none gives an empty string.
    const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    const ASN1_STRING* name = index < 0 ? nullptr : X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
    return name ? std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name)),
                              static_cast<size_t>(ASN1_STRING_length(name)))
                : std::string();
}

/// What is signed: the frame, then the seal up to its signature.
common::Bytes SignedBytes(common::ByteSpan frame, common::ByteSpan sealHead) {
    // `Seal` signs in one call and so needs one buffer. `Check` must feed the same two parts in
    // the same order, or no signature would hold.
    common::Bytes bytes(frame.begin(), frame.end());
    bytes.insert(bytes.end(), sealHead.begin(), sealHead.end());
    return bytes;
}

}  // namespace

struct LinkSealer::Keys {
    // Kept encoded, since every seal carries these bytes as they are.
    common::Bytes certificate;  ///< DER.
    Key key;
};

LinkSealer::LinkSealer(std::unique_ptr<Keys> keys) : m_pKeys(std::move(keys)) {}
LinkSealer::~LinkSealer() = default;

std::unique_ptr<LinkSealer> LinkSealer::Load(const std::string& certificateFile, const std::string& keyFile,
                                             const std::string& passPhrase) {
    const File certificateBio(BIO_new_file(certificateFile.c_str(), "r"));
    const Certificate certificate(certificateBio ? PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr)
                                                 : nullptr);
    const File keyBio(BIO_new_file(keyFile.c_str(), "r"));
    // The callback's argument is a non-const `void*`, hence a copy of the const parameter.
    std::string phrase = passPhrase;
    Key key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, GivePassPhrase, &phrase) : nullptr);
    ERR_clear_error();
    // Without the match of key and certificate, sealing would succeed here, yet each receiver
    // would refuse the signature.
    if (!certificate || !key || X509_check_private_key(certificate.get(), key.get()) != 1) {
        ERR_clear_error();
        Printf(kLogError, " %s: no seal: cannot load %s with %s\n", kLogName, certificateFile.c_str(), keyFile.c_str());
        return nullptr;
    }
    auto keys = std::make_unique<Keys>();
    // The first call, with null, only measures. The second writes and moves its pointer past the
    // end, so it gets `out` and not the vector's own pointer.
    const int size = i2d_X509(certificate.get(), nullptr);
    keys->certificate.resize(static_cast<size_t>(std::max(size, 0)));
    uint8_t* out = keys->certificate.data();
    i2d_X509(certificate.get(), &out);
    keys->key = std::move(key);
    // The constructor is private, out of reach of `std::make_unique`.
    return std::unique_ptr<LinkSealer>(new LinkSealer(std::move(keys)));
}

common::Bytes LinkSealer::Seal(common::ByteSpan frame, uint64_t counter) const {
    common::ByteWriter seal;
    seal.WriteBytes(common::AsBytes(std::string_view(kLinkSealMagic, kMagicBytes)));
    seal.Write(counter);
    // The head ends with the certificate. With one of 600 bytes it is 4 + 8 + 2 + 600 = 614 bytes
    // long, and those are signed after the frame.
    seal.Write(static_cast<uint16_t>(m_pKeys->certificate.size()));
    seal.WriteBytes(m_pKeys->certificate);

    const common::Bytes signedBytes = SignedBytes(frame, seal.View());
    const DigestContext context(EVP_MD_CTX_new());
    size_t size = 0;
    // Signing with a null buffer asks for the largest size that the signature can have.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_pKeys->key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, signedBytes.data(), signedBytes.size()) != 1) {
        ERR_clear_error();
        return {};
    }
    common::Bytes signature(size);
    if (EVP_DigestSign(context.get(), signature.data(), &size, signedBytes.data(), signedBytes.size()) != 1) {
        ERR_clear_error();
        return {};
    }
    // The second call sets `size` to the bytes written, which for some keys, such as ECDSA, can be
    // fewer than announced: 72 reserved may become 70. The rest must go, as the length written
    // next has to be exact.
    signature.resize(size);
    seal.Write(static_cast<uint16_t>(signature.size()));
    seal.WriteBytes(signature);
    return seal.Take();
}

namespace {

/// A certificate that held against the authority, kept so that the frames that follow under it need only their
/// signatures checked: a drive hears the terminal's frames many times a second, and reading and checking a
/// certificate takes thousands of allocations and a chain's signatures each time.
struct CheckedCertificate {
    common::Bytes der;
    Certificate certificate;
    std::string signer;
    std::time_t validUntil = 0;  ///< The first end of validity along its chain.
};

/// The end of validity of the first certificate of the chain to expire; 0 when one cannot be read.
std::time_t FirstExpiry(X509_STORE_CTX& verification) {
    // Starting from the largest time, each certificate can only lower the result: a cabinet's that
    // ends in 2030 under an authority's that ends in 2028 gives 2028.
    std::time_t first = std::numeric_limits<std::time_t>::max();
    const STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(&verification);
    for (int index = 0; chain != nullptr && index < sk_X509_num(chain); ++index) {
        std::tm end{};
        if (ASN1_TIME_to_tm(X509_get0_notAfter(sk_X509_value(chain, index)), &end) != 1) {
            return 0;
        }
        // Certificate times are in UTC, so `timegm` converts them and not `mktime`, which would
        // apply the local zone.
        first = std::min(first, timegm(&end));
    }
    return chain != nullptr ? first : 0;
}

}  // namespace

// Behind a pointer, so that the const `Check` can still add to `kept`. What `Find` and `Keep`
// return points into that vector and holds only until the next `Keep`, so the mutex must stay
// locked while it is used.
struct LinkSealChecker::Authority {
    static constexpr std::size_t kKept = 8;  ///< Certificates: more than a shop's cabinets that seal.

    /// The certificate of `der` when it held before and has not expired by `now`.
    const CheckedCertificate* Find(common::ByteSpan der, std::time_t now) {
        const auto found = std::ranges::find_if(kept, [&](const CheckedCertificate& checked) {
            // The whole encoding is compared, so a certificate that differs in one byte is
            // verified anew. An expired entry is passed over and stays until newer ones push it
            // out.
            return std::ranges::equal(checked.der, der) && now < checked.validUntil;
        });
        return found != kept.end() ? &*found : nullptr;
    }

    const CheckedCertificate& Keep(common::ByteSpan der, Certificate certificate, std::time_t validUntil) {
        if (kept.size() == kKept) {
            kept.erase(kept.begin());
        }
        // Read before the move below: the members are initialised in order, and `certificate`
        // would be empty by the time of `signer`.
        std::string signer = CommonName(*certificate);
        return kept.emplace_back(CheckedCertificate{.der = common::Bytes(der.begin(), der.end()),
                                                    .certificate = std::move(certificate),
                                                    .signer = std::move(signer),
                                                    .validUntil = validUntil});
    }

    Store store;
    std::mutex mutex;                      ///< Over `kept`.
    std::vector<CheckedCertificate> kept;  ///< The oldest first.
};

LinkSealChecker::LinkSealChecker(std::unique_ptr<Authority> authority) : m_pAuthority(std::move(authority)) {}
LinkSealChecker::~LinkSealChecker() = default;

std::unique_ptr<LinkSealChecker> LinkSealChecker::Load(const std::string& caFile) {
    Store store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), caFile.c_str()) != 1) {
        ERR_clear_error();
        Printf(kLogError, " %s: no seal can be checked: cannot load %s\n", kLogName, caFile.c_str());
        return nullptr;
    }
    auto authority = std::make_unique<Authority>();
    authority->store = std::move(store);
    return std::unique_ptr<LinkSealChecker>(new LinkSealChecker(std::move(authority)));
}

std::optional<LinkSignature> LinkSealChecker::Check(common::ByteSpan frame, common::ByteSpan seal,
                                                    std::time_t now) const {
    common::ByteReader reader(seal);
    if (common::AsText(reader.ReadBytes(kMagicBytes)) != std::string_view(kLinkSealMagic, kMagicBytes)) {
        return std::nullopt;
    }
    const auto counter = reader.Read<uint64_t>();
    const common::ByteSpan der = reader.ReadBytes(reader.Read<uint16_t>());
    // Taken before the signature's length is read, since that length is not part of what was
    // signed.
    const size_t headBytes = reader.Position();
    const common::ByteSpan signature = reader.ReadBytes(reader.Read<uint16_t>());
    // The reads above are judged together here, before a field is used. Bytes left after the
    // signature refuse the seal as well.
    if (!reader.IsOk() || !reader.IsAtEnd() || der.empty() || signature.empty()) {
        return std::nullopt;
    }

    // Held through the signature check too, because `checked` points into `kept`, which another
    // thread's `Keep` could shift.
    const std::scoped_lock lock(m_pAuthority->mutex);
    const CheckedCertificate* checked = m_pAuthority->Find(der, now);
    if (checked == nullptr) {
        const uint8_t* in = der.data();
        Certificate certificate(d2i_X509(nullptr, &in, static_cast<long>(der.size())));
        const StoreContext verification(X509_STORE_CTX_new());
        // `d2i_X509` moves `in` past what it parsed, so anything but the exact end means stray
        // bytes behind the certificate.
        if (!certificate || in != der.data() + der.size() || !verification ||
            X509_STORE_CTX_init(verification.get(), m_pAuthority->store.get(), certificate.get(), nullptr) != 1) {
            ERR_clear_error();
            return std::nullopt;
        }
        // The chain is judged at the caller's `now`, the same time that `Find` compares with.
        X509_STORE_CTX_set_time(verification.get(), 0, now);
        if (X509_verify_cert(verification.get()) != 1) {
            ERR_clear_error();
            return std::nullopt;
        }
        const std::time_t validUntil = FirstExpiry(*verification);
        // Also catches the 0 of an unreadable expiry, so such a certificate is refused and not
        // kept.
        if (validUntil <= now) {
            return std::nullopt;
        }
        checked = &m_pAuthority->Keep(der, std::move(certificate), validUntil);
    }
    // The frame and the seal's head are signed as one, and taken in turn here, without a copy of them joined.
    const common::ByteSpan sealHead = seal.first(headBytes);
    const DigestContext context(EVP_MD_CTX_new());
    // Done for kept certificates as well: keeping one saves its chain check, not this. The final
    // call gives 1 for a match, and 0 or a negative value otherwise.
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr,
                             X509_get0_pubkey(checked->certificate.get())) != 1 ||
        EVP_DigestVerifyUpdate(context.get(), frame.data(), frame.size()) != 1 ||
        EVP_DigestVerifyUpdate(context.get(), sealHead.data(), sealHead.size()) != 1 ||
        EVP_DigestVerifyFinal(context.get(), signature.data(), signature.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    return LinkSignature{.signer = checked->signer, .counter = counter};
}

}  // namespace Sys::Net
