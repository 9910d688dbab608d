#include "rig/Certificates/CertificateAuthority.h"

#include <arpa/inet.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <stdexcept>

#include "common/HostFile.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

template <auto Free>
struct Deleter {
    void operator()(auto* object) const { Free(object); }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, Deleter<Free>>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Owned<X509, X509_free>;

struct Extension {
    int id;
    std::string value;
};

void Check(bool succeeded, const std::string& what) {
    if (!succeeded) {
        throw std::runtime_error("Cannot make the certificates: " + what);
    }
}

Key MakeKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "no key");
    return key;
}

Certificate MakeUnsigned(const std::string& commonName, EVP_PKEY& key) {
    Certificate certificate(X509_new());
    uint64_t serial = 0;
    Check(certificate && RAND_bytes(reinterpret_cast<uint8_t*>(&serial), sizeof(serial)) == 1 &&
              X509_set_version(certificate.get(), X509_VERSION_3) &&
              ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate.get()), serial) &&
              ASN1_TIME_set_string_X509(X509_getm_notBefore(certificate.get()), "20000101000000Z") &&
              ASN1_TIME_set_string_X509(X509_getm_notAfter(certificate.get()), "20991231235959Z") &&
              X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_UTF8,
                                         common::AsBytes(commonName).data(), std::ssize(commonName), -1, 0) &&
              X509_set_pubkey(certificate.get(), &key),
          commonName);
    return certificate;
}

void Sign(X509& certificate, X509& issuer, EVP_PKEY& issuerKey, const std::vector<Extension>& extensions) {
    Check(X509_set_issuer_name(&certificate, X509_get_subject_name(&issuer)), "issuer");
    X509V3_CTX context{};
    X509V3_set_ctx(&context, &issuer, &certificate, nullptr, nullptr, 0);
    for (const auto& [id, value] : extensions) {
        const Owned<X509_EXTENSION, X509_EXTENSION_free> made(
            X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str()));
        Check(made && X509_add_ext(&certificate, made.get(), -1), value);
    }
    Check(X509_sign(&certificate, &issuerKey, EVP_sha256()) > 0, "signature");
}

std::string AlternativeNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        in_addr address;
        list += list.empty() ? "" : ",";
        list += (::inet_pton(AF_INET, name.c_str(), &address) == 1 ? "IP:" : "DNS:") + name;
    }
    return list;
}

/// `encode` writes into the buffer that it is given, and answers 1.
void WritePem(const fs::path& file, const auto& encode) {
    const Owned<BIO, BIO_free> buffer(BIO_new(BIO_s_mem()));
    Check(buffer && encode(buffer.get()) == 1, file);
    char* text = nullptr;
    const size_t size = BIO_get_mem_data(buffer.get(), &text);
    Check(common::WriteHostFile(file, common::AsBytes({text, size})), file);
}

void WriteCertificateFile(const fs::path& file, const X509& certificate) {
    WritePem(file, [&](BIO* buffer) { return PEM_write_bio_X509(buffer, &certificate); });
}

void WriteKeyFile(const fs::path& file, const EVP_PKEY& key, const std::string& passPhrase) {
    // The file is closed to others before the key goes into it.
    Check(common::WriteHostFile(file, {}), file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    WritePem(file, [&](BIO* buffer) {
        return PEM_write_bio_PKCS8PrivateKey(buffer, &key, passPhrase.empty() ? nullptr : EVP_aes_256_cbc(),
                                             passPhrase.c_str(), std::ssize(passPhrase), nullptr, nullptr);
    });
}

}  // namespace

struct CertificateAuthority::Credentials {
    std::shared_ptr<EVP_PKEY> key = MakeKey();
    std::shared_ptr<X509> certificate = MakeUnsigned("Shop rig authority", *key);
};

CertificateAuthority::CertificateAuthority() : m_pCredentials(std::make_unique<Credentials>()) {
    X509& own = *m_pCredentials->certificate;
    Sign(own, own, *m_pCredentials->key,
         {{NID_basic_constraints, "critical,CA:TRUE"},
          {NID_key_usage, "critical,keyCertSign"},
          {NID_subject_key_identifier, "hash"}});
}

CertificateAuthority::~CertificateAuthority() = default;

void CertificateAuthority::WriteCertificate(const fs::path& file) const {
    WriteCertificateFile(file, *m_pCredentials->certificate);
}

void CertificateAuthority::Issue(const ServerIdentity& server) const {
    const Key key = MakeKey();
    const Certificate certificate = MakeUnsigned(server.names.at(0), *key);
    Sign(*certificate, *m_pCredentials->certificate, *m_pCredentials->key,
         {{NID_basic_constraints, "critical,CA:FALSE"},
          {NID_key_usage, "critical,digitalSignature"},
          {NID_ext_key_usage, "serverAuth"},
          {NID_authority_key_identifier, "keyid"},
          {NID_subject_alt_name, AlternativeNames(server.names)}});
    WriteCertificateFile(server.certificateFile, *certificate);
    WriteKeyFile(server.keyFile, *key, server.passPhrase);
}

void CertificateAuthority::IssueClient(const std::string& name, const fs::path& certificateFile,
                                       const fs::path& keyFile, const std::string& passPhrase) const {
    const Key key = MakeKey();
    const Certificate certificate = MakeUnsigned(name, *key);
    Sign(*certificate, *m_pCredentials->certificate, *m_pCredentials->key,
         {{NID_basic_constraints, "critical,CA:FALSE"},
          {NID_key_usage, "critical,digitalSignature"},
          {NID_ext_key_usage, "clientAuth"},
          {NID_authority_key_identifier, "keyid"}});
    WriteCertificateFile(certificateFile, *certificate);
    WriteKeyFile(keyFile, *key, passPhrase);
}

void CertificateAuthority::IssueSelfSigned(const std::string& name, const fs::path& certificateFile,
                                           const fs::path& keyFile) {
    const Key key = MakeKey();
    const Certificate certificate = MakeUnsigned(name, *key);
    Sign(*certificate, *certificate, *key,
         {{NID_basic_constraints, "critical,CA:FALSE"},
          {NID_key_usage, "critical,digitalSignature"},
          {NID_ext_key_usage, "clientAuth"}});
    WriteCertificateFile(certificateFile, *certificate);
    WriteKeyFile(keyFile, *key, {});
}

void CertificateAuthority::EquipCabinet(const fs::path& directory, const std::string& passPhrase,
                                        const std::string& serial) const {
    WriteCertificate(directory / kCaCertificateFile);
    // Cabinets reach the relay by number and expect the serial; the other names are for tools run beside it.
    std::vector<std::string> names = {"terminal", "localhost", "127.0.0.1"};
    if (!serial.empty()) {
        names.push_back(serial);
    }
    Issue({.names = std::move(names),
           .certificateFile = directory / kTerminalCertificateFile,
           .keyFile = directory / kTerminalKeyFile,
           .passPhrase = passPhrase});
}

void CertificateAuthority::EquipShopCabinet(const fs::path& directory, const std::string& serial) const {
    constexpr size_t kRoleDigit = 5;
    constexpr char kDriveRole = '0';
    if (serial.size() > kRoleDigit && serial[kRoleDigit] == kDriveRole) {
        WriteCertificate(directory / kCaCertificateFile);
    } else {
        EquipCabinet(directory, {}, serial);
    }
    IssueCabinet(directory, serial);
}

void CertificateAuthority::IssueCabinet(const fs::path& directory, const std::string& serial) const {
    IssueClient(serial, directory / kCabinetCertificateFile, directory / kCabinetKeyFile);
}

}  // namespace rig
