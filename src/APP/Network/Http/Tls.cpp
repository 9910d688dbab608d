#include "APP/Network/Http/Tls.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/system/system_error.hpp>

namespace Sys::Http {
namespace {

/// OpenSSL does not always say why it failed, and a server without its identity must not start all the same.
[[noreturn]] void Fail(const char* operation) {
    const unsigned long code = ERR_get_error();
    const boost::system::error_code error =
        code != 0 ? boost::system::error_code(static_cast<int>(code), boost::asio::error::get_ssl_category())
                  : boost::system::errc::make_error_code(boost::system::errc::invalid_argument);
    throw boost::system::system_error(error, operation);
}

}  // namespace

void UseCertificate(TlsContext& context, const std::string& chainFile, const std::string& keyFile,
                    const std::string& password) {
    context.set_options(TlsContext::default_workarounds | TlsContext::no_sslv2);
    // Also when it is empty: without a callback OpenSSL would ask for the pass phrase on the terminal, and wait.
    context.set_password_callback([password](size_t, TlsContext::password_purpose) { return password; });

    SSL_CTX* handle = context.native_handle();
    ERR_clear_error();
    if (SSL_CTX_use_certificate_chain_file(handle, chainFile.c_str()) != 1 ||
        SSL_CTX_get0_certificate(handle) == nullptr) {
        Fail("use_certificate_chain_file");
    }
    ERR_clear_error();
    if (SSL_CTX_use_PrivateKey_file(handle, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(handle) != 1) {
        Fail("use_private_key_file");
    }
}

void RequireClientCertificate(TlsContext& context, const std::string& caFile) {
    SSL_CTX* handle = context.native_handle();
    ERR_clear_error();
    STACK_OF(X509_NAME)* authorities = SSL_load_client_CA_file(caFile.c_str());
    if (authorities == nullptr || SSL_CTX_load_verify_locations(handle, caFile.c_str(), nullptr) != 1) {
        sk_X509_NAME_pop_free(authorities, X509_NAME_free);
        Fail("load_verify_file");
    }
    SSL_CTX_set_client_CA_list(handle, authorities);
    SSL_CTX_set_verify(handle, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
}

}  // namespace Sys::Http
